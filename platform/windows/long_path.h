#pragma once

#include <string>

namespace zmk::win {

// The form of a path for the wide file API: absolute paths get the "\\?\"
// prefix ("\\?\UNC\" for network paths) after normalisation, so that they are
// not limited to MAX_PATH. Relative and already prefixed paths stay as they are.
std::wstring extendedPath(const std::string& path);

}  // namespace zmk::win
