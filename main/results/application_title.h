#pragma once

namespace zmk {

// The title of plain message boxes and of the taskbar button, and the version
// that the cleaning log and the HTML report quote.
inline constexpr const char* kApplicationTitle = "Zamiatek 9.1 Pro";

}  // namespace zmk
