#pragma once

#include <string_view>

namespace zmk {

// The hint of a main-window control, as the window shows it on hovering;
// empty for a control without one. Whether it shows is the hints switch's
// business (hintShown).
std::string_view controlHint(std::string_view control);

}  // namespace zmk
