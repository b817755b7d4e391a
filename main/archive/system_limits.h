#pragma once

#include <cstddef>
#include <string_view>

#ifdef _WIN32
#include "common/wide_text.h"
#else
#include <climits>
#endif

namespace zmk::archive {

// Is a path (UTF-8) longer than the system can open as a whole? Such a file
// could be neither stored nor restored where every other program finds it.
inline bool pathTooLong(std::string_view path)
{
#ifdef _WIN32
    return path.size() > 32000;  // "\\?\" paths reach 32767 UTF-16 units, never more than the UTF-8 bytes
#else
    return path.size() >= PATH_MAX;
#endif
}

// Is the name of one file or folder (UTF-8) longer than the system allows?
// Both allow 255 units, counted as the system counts them: Windows in UTF-16
// units (a character beyond U+FFFF takes two), Linux in bytes. A name of 100
// Chinese characters is 300 bytes and 100 units: it fits on Windows only.
inline bool nameTooLong(std::string_view name)
{
    constexpr std::size_t kMaxNameUnits = 255;
#ifdef _WIN32
    // Never more UTF-16 units than UTF-8 bytes.
    return name.size() > kMaxNameUnits && widen(name).size() > kMaxNameUnits;
#else
    return name.size() > kMaxNameUnits;
#endif
}

}  // namespace zmk::archive
