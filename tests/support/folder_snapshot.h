#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace zmk::test {

// Every entry below the folder by its relative path (UTF-8): a file's bytes,
// or "<folder>". Two snapshots are equal when nothing below was added,
// removed or changed.
std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder);

}  // namespace zmk::test
