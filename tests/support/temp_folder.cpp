/*
 * Creates a uniquely named folder under the system's temporary folder and deletes it, contents
 * included, when the object is destroyed. On Windows the deletion goes through extended paths;
 * elsewhere it goes through std::filesystem with errors ignored. Paths inside the folder come back
 * as UTF-8 text.
 */
#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>

#include "common/file_io.h"

#ifdef _WIN32
#include <windows.h>

#include <string_view>

#include "platform/windows/long_path.h"
#endif

namespace zmk::test {

TempFolder::TempFolder()
{
    // The tick count can repeat between two folders in one process; the shared counter keeps their
    // names apart.
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("zmk-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

#ifdef _WIN32
namespace {

// Through "\\?\" paths, which reach names ending in a dot or blank and
// names of devices ("aux.tmp"); the standard library's Windows paths reach
// neither, and its remove_all never ends over them. A link is removed, never
// what it points to.
void removeTree(const std::wstring& path)
{
    // A path that cannot be found ends this branch quietly.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return;
    // DeleteFileW and RemoveDirectoryW refuse entries marked read-only.
    SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        DeleteFileW(path.c_str());
        return;
    }
    // A reparse point is removed as an entry, without descending into it.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        WIN32_FIND_DATAW entry;
        const HANDLE find = FindFirstFileW((path + L"\\*").c_str(), &entry);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring_view name = entry.cFileName;
                if (name != L"." && name != L"..")
                    removeTree(path + L"\\" + entry.cFileName);
            } while (FindNextFileW(find, &entry));
            FindClose(find);
        }
    }
    RemoveDirectoryW(path.c_str());
}

}  // namespace
#endif

TempFolder::~TempFolder()
{
#ifdef _WIN32
    removeTree(win::extendedPath(utf8Path(m_path)));
#else
    std::error_code ignored;
    // Gives the owner full rights on the top folder, so that remove_all can list and empty it even
    // after a test has taken those rights away.
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
#endif
}

std::string TempFolder::operator/(const std::string& name) const
{
    return utf8Path(m_path / filesystemPath(name));
}

std::string TempFolder::write(const std::string& name, const std::string& content) const
{
    const auto full = m_path / filesystemPath(name);
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream is closed at the end of this statement, so the file is complete by the
    // time its path is returned.
    std::ofstream(full, std::ios::binary) << content;
    return utf8Path(full);
}

}  // namespace zmk::test
