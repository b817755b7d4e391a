#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zmk::archive {

// How file names look inside an archive. On Windows they are lower-cased
// (A-Z only) and stored in code page 1250, as the format has always had
// them, or in UTF-8 when the code page cannot hold them (or its bytes would
// read as other UTF-8), so that every name comes back. Linux names keep their letter case, since lower-casing
// would restore files to paths that do not exist on a case-sensitive system, and are stored as the bytes the
// file system gave (UTF-8 in practice), so that every name comes back exactly.
//
// Archives travel: a Linux build reads archives made on Windows and the other
// way round. A name is recognised by its form: a Linux name starts with "/";
// a Windows name starts with a drive ("c:") or "\\", or holds a backslash.
// A Windows build chose one code for a whole name; Linux names are bytes, one
// folder at a time, so a Windows build reads each of their components on its
// own, as UTF-8 when it is valid UTF-8 and as code page 1250 otherwise.

// A full path as the resolved list holds it: lower-cased on Windows.
std::string listedName(std::string_view fullPath);
// Native (UTF-8) text to the archive's 8-bit text: on Windows code page 1250
// where that holds it and reads back as it, else UTF-8.
std::string toStoredText(std::string_view text);
// An archive's 8-bit text (a title) to UTF-8: as it is when it is valid
// UTF-8, otherwise as code page 1250. Texts of both systems read. An old
// Windows name whose code page 1250 bytes happen to form valid UTF-8 (rare:
// "Óż" is such a pair) reads as that UTF-8; Windows builds now write such
// names in UTF-8.
std::string fromStoredText(std::string_view bytes);

// The system reading an archive; the build's own unless a test asks for the
// other one's rules.
enum class NameSystem { Linux, Windows };
NameSystem thisSystem();

// A stored file name as a system reads it.
struct StoredName {
    std::string text;      // UTF-8; a native Linux name keeps its bytes exactly
    bool foreign = false;  // made on the other system (Windows on Linux, Linux on Windows)
};
StoredName readStoredName(std::string_view bytes, NameSystem reader = thisSystem());

// The part of a restored file's path that its stored name gives: below a
// target folder (intoFolder) the name's file name or, with fullPath, its
// folders without the root. A native name drops its drive (Windows) or its
// leading separators (Linux and UNC names); a foreign one is turned into this
// system's form: separators become native, a Windows drive becomes a first
// folder ("z:\a\b.txt" is "z/a/b.txt"), a UNC name starts with its server,
// and on Windows a line break becomes "\n" or "\r", as the ID list has it,
// then the characters a Windows name cannot hold (:*?"<>|\ and control
// characters, dots and blanks at a name's end) become "_". Without a
// target folder the stored path itself, which for a foreign name is only its
// text (it names no place here). nullopt when the name could leave the target
// or names no file: a "." or ".." component, a zero byte, a separator at its
// end, or in a native Windows name a colon past the drive.
std::optional<std::string> restoreRelativePath(const StoredName& name, bool intoFolder, bool fullPath,
                                               NameSystem reader = thisSystem());

// The bytes of a foreign stored name that its restore below a folder keeps:
// all of them with the folders (fullPath), else those of its file name. Two
// names that keep the same bytes are one file (one file name from two
// folders replaces the other, as it always has); two that keep different
// bytes are two files, even where they land on one path here.
std::string_view keptForeignBytes(std::string_view stored, bool fullPath, NameSystem reader = thisSystem());

// A name as an ID list line holds it: the list is one file a line, so a line
// break inside a name (Linux allows it) is written as "\n" or "\r".
std::string idListText(std::string_view name);

// A file name of an ID list (already read as UTF-8) as it is shown: a
// foreign name in the form it is restored in below a folder with its paths
// kept ("z:\a\b.txt" as "z/a/b.txt"), a native one as it is. A Linux name
// shown on Windows is the name a restore writes (its line breaks, which the
// list has as "\n", are renamed alike).
std::string shownName(std::string_view idListName, NameSystem reader = thisSystem());

// The path of volume number (2, 3, ...): the archive path with its extension
// replaced by "." and the number's last three digits.
std::string volumePath(std::string_view archivePath, int volume);
// The three digits of a volume number ("002"; above 999 the last three).
std::string volumeDigits(int volume);

}  // namespace zmk::archive
