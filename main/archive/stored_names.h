#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zmk::archive {

// How file names look inside an archive. On Windows they are lower-cased
// (A-Z only) and stored in code page 1250, as the format has always had
// them. Linux names keep their letter case, since lower-casing would restore
// files to paths that do not exist on a case-sensitive system, and are stored
// as the bytes the file system gave (UTF-8 in practice), so that every name
// comes back exactly.

// A full path as the resolved list holds it: lower-cased on Windows.
std::string listedName(std::string_view fullPath);
// Native (UTF-8) text to the archive's 8-bit text, and back.
std::string toStoredText(std::string_view text);
std::string fromStoredText(std::string_view bytes);

// The part of a restored file's path that its stored name gives: below a
// target folder (intoFolder) the name's file name or, with fullPath, its
// folders without the drive (Windows) or the leading "/" (Linux); without a
// target folder the stored path itself. nullopt when the name could leave the
// target or names no file: a ".." component, a zero byte, a separator at its
// end, or on Windows a colon past the drive.
std::optional<std::string> restoreRelativePath(std::string_view storedName, bool intoFolder, bool fullPath);

// The path of volume number (2, 3, ...): the archive path with its extension
// replaced by "." and the number's last three digits.
std::string volumePath(std::string_view archivePath, int volume);
// The three digits of a volume number ("002"; above 999 the last three).
std::string volumeDigits(int volume);

}  // namespace zmk::archive
