#pragma once

#include <cstddef>
#include <string_view>

#ifndef _WIN32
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

// The longest name of one file or folder.
constexpr std::size_t kMaxNameBytes = 255;

}  // namespace zmk::archive
