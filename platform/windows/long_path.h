#pragma once

#include <string>

namespace zmk::win {

// A relative path made absolute by its text alone: the current folder, then
// the path ("x.tmp." stays "x.tmp.", "aux.tmp" stays a file's name). A
// drive-relative path ("D:x") goes below that drive's current folder, a
// root-relative one ("\x") below the current folder's drive or share. The
// system's own expansion (GetFullPathNameW) would cut a dot or blank off a
// name's end and turn "aux.tmp" or "nul" into the devices. Absolute, prefixed
// and empty paths stay as they are.
std::wstring absolutePath(std::wstring path);

// The form of a path for the wide file API: the "\\?\" prefix ("\\?\UNC\"
// for network paths) after normalisation by the text alone, so that paths
// are not limited to MAX_PATH and every name stays as it is. A relative path
// is made absolute first (absolutePath); prefixed and empty paths stay as
// they are.
std::wstring extendedPath(const std::string& path);

}  // namespace zmk::win
