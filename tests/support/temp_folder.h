#pragma once

#include <filesystem>
#include <string>

namespace zmk::test {

// A fresh folder under the system's temporary folder, removed with its content
// when the object goes away.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // The path of name inside the folder, as UTF-8 text.
    std::string operator/(const std::string& name) const;
    // Creates a file (and its parent folders) with the content; returns its path.
    std::string write(const std::string& name, const std::string& content) const;

  private:
    std::filesystem::path m_path;
};

}  // namespace zmk::test
