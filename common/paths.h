#pragma once

#include <string>
#include <string_view>

namespace zmk {

// Path texts with native separators. On Windows both '\' and '/' are read as
// separators and a drive ("C:") ends a folder part; on Linux only '/' is.

char nativeSeparator();
bool isPathSeparator(char c);

// The path with one separator at its end; empty text stays empty (it must
// never turn into the root).
std::string withTrailingSeparator(std::string path);
// a, one separator, b (without the separators b starts with); a when b is
// empty, b when a is empty.
std::string joinPath(std::string_view a, std::string_view b);

// Everything before the last separator of path, without that separator unless
// it is the root's ("/", "C:\"); empty text when path has no folder part.
std::string parentFolder(std::string_view path);
// Everything after the last separator (empty when path ends with one).
std::string fileNameOf(std::string_view path);
// The text after the last dot of the file name, without the dot; empty when
// the name has no dot or ends with one.
std::string extensionOf(std::string_view name);

// Paths compare exactly on Linux; on Windows without case and with either
// separator.
bool pathsEqual(std::string_view a, std::string_view b);
// A form of the path under which equal paths are equal texts (folded on
// Windows), for hash sets of paths.
std::string pathComparisonKey(std::string_view path);

}  // namespace zmk
