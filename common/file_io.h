#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// A UTF-8 path as the standard library's path type (wide on Windows), and back.
std::filesystem::path filesystemPath(std::string_view utf8Path);
std::string utf8Path(const std::filesystem::path& path);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file with the bytes so that a crash leaves either the old or the
// new content: the bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the target. An existing target keeps its
// permissions. False (and no temporary left behind) when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// Creates a new, empty file that only its user may read and write (0600 on
// Linux; on Windows the folder's permissions decide, as for every file), so
// that a file written over it by writeFileAtomically is private from the
// start. False when something is already there or nothing can be made.
bool createPrivateFile(const std::string& path);

}  // namespace zmk
