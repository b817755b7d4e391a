#pragma once

#include <filesystem>
#include <system_error>

namespace zmk::test {

// The process's current folder for the length of a scope.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder()
    {
        std::error_code ignored;
        std::filesystem::current_path(m_before, ignored);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path m_before;
};

}  // namespace zmk::test
