/*
 * Maps every entry below a folder, by relative path, to its bytes or "<folder>".
 */
#include "support/folder_snapshot.h"

#include "common/file_io.h"

namespace zmk::test {

std::map<std::string, std::string> folderSnapshot(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> entries;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = utf8Path(entry.path().lexically_relative(folder));
        // A file that cannot be read is recorded as "?".
        entries[name] = entry.is_directory() ? "<folder>" : readWholeFile(utf8Path(entry.path())).value_or("?");
    }
    return entries;
}

}  // namespace zmk::test
