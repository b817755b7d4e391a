#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>


namespace zmk {

// An INI file read the way the Windows private-profile functions read it:
// sections and keys match without case; values lose surrounding blanks and
// tabs, and then one pair of matching double or single quotes; the first
// occurrence of a key in a section wins; a repeated section header continues
// that section; lines starting with ';' and lines without '=' are ignored, and
// so is everything before the first section header.
class IniFile {
  public:
    static IniFile parse(std::string_view decodedText);
    // nullopt when the file cannot be read.
    static std::optional<IniFile> load(const std::string& path);

    // Empty text when the section or the key does not exist.
    std::string value(std::string_view section, std::string_view key) const;
    bool hasKey(std::string_view section, std::string_view key) const;
    bool hasSection(std::string_view section) const;
    // Names as first written, in file order.
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keys(std::string_view section) const;

  private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;  // key, value
        std::unordered_map<std::string, std::size_t> entryByFoldedKey;
    };

    // The index of the section, added when new.
    std::size_t sectionForHeader(std::string_view name);
    const Section* findSection(std::string_view name) const;
    const std::string* findValue(std::string_view section, std::string_view key) const;

    std::vector<Section> m_sections;
    std::unordered_map<std::string, std::size_t> m_sectionByFoldedName;
};

}  // namespace zmk
