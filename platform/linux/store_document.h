#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zmk {

// The text form of the per-user settings file:
//
//   [Ustawienia]
//   Kompresja=0
//   @=default value of the key
//   Note="  text with edge blanks or a\nline break  "
//
// Names and values are written plainly unless that would change their meaning;
// then they are quoted with C escapes. Section and value names match without case.
class StoreDocument {
  public:
    struct Value {
        std::string name;
        std::string text;
    };
    struct Section {
        std::string name;
        std::vector<Value> values;
    };

    static StoreDocument parse(std::string_view text);
    std::string serialize() const;

    Section* findSection(std::string_view name);
    const Section* findSection(std::string_view name) const;
    // True when the section or any section below it ("name\...") exists.
    bool hasKey(std::string_view name) const;
    Section& ensureSection(std::string_view name);
    // Removes the section and every section below it; false when none existed.
    bool removeKey(std::string_view name);

    static const Value* findValue(const Section& section, std::string_view name);
    static void setValue(Section& section, std::string_view name, std::string_view text);
    static bool removeValue(Section& section, std::string_view name);

  private:
    std::vector<Section> m_sections;
};

}  // namespace zmk
