#include "support/temp_folder.h"

#include <atomic>
#include <chrono>
#include <fstream>

#include "common/file_io.h"

namespace zmk::test {

TempFolder::TempFolder()
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    m_path = std::filesystem::temp_directory_path() /
             ("zmk-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

std::string TempFolder::operator/(const std::string& name) const
{
    return utf8Path(m_path / filesystemPath(name));
}

std::string TempFolder::write(const std::string& name, const std::string& content) const
{
    const auto full = m_path / filesystemPath(name);
    std::filesystem::create_directories(full.parent_path());
    std::ofstream(full, std::ios::binary) << content;
    return utf8Path(full);
}

}  // namespace zmk::test
