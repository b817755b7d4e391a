#pragma once

#include <string_view>

namespace zmk {

// The order of two database versions (the mode of sygn.dll): plain text
// compared character by character by its code in code page 1250, a text that
// begins the other being the smaller. Texts are UTF-8; a character the code
// page lacks comes after all of its characters.
enum class VersionOrder { Older, Same, Newer };
VersionOrder compareVersions(std::string_view version, std::string_view other);

}  // namespace zmk
