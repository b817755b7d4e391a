/*
 * Parses INI text into a list of sections in file order; each section keeps its entries in file
 * order plus a map from case-folded key to entry index, and the file keeps a map from folded
 * section name to section index. parse walks the lines that splitListText yields, and load only
 * reads the file and decodes it as ANSI text first. Lookups fold the requested name the same way
 * and go through these maps, so names keep their first spelling while matching ignores case. The
 * stored indexes stay valid because sections and entries are only ever appended.
 */
#include "common/ini_file.h"

#include "common/case_fold.h"
#include "common/file_io.h"
#include "common/list_file.h"

namespace zmk {

namespace {

// Means no header has been seen yet, so key lines before the first header are dropped.
constexpr std::size_t kNoSection = static_cast<std::size_t>(-1);

std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Strips one pair only when both ends hold the same quote character: 'a' becomes a, a value
// opening with a double quote and closing with a single one stays whole, and a lone quote stays
// too.
std::string_view withoutMatchingQuotes(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

}  // namespace

IniFile IniFile::parse(std::string_view decodedText)
{
    IniFile ini;
    std::size_t current = kNoSection;
    // Reused for every line so that its buffer is kept between keys.
    std::string foldedKey;
    for (const std::string& rawLine : splitListText(decodedText)) {
        const std::string_view line = trimBlanks(rawLine);
        if (line.empty() || line.front() == ';') {
            continue;
        }
        // A header without ']' changes nothing: the current section stays, and the keys after it
        // keep landing there. Any text after ']' is ignored.
        if (line.front() == '[') {
            const auto close = line.find(']');
            if (close != std::string_view::npos) {
                // The text between the brackets, trimmed: "[ Main ]" gives Main, and "[]" gives a
                // section with an empty name.
                current = ini.sectionForHeader(trimBlanks(line.substr(1, close - 1)));
            }
            continue;
        }
        // Splits at the first '=', so the value may hold more: "a=b=c" gives key a and value b=c.
        const auto equals = line.find('=');
        if (current == kNoSection || equals == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trimBlanks(line.substr(0, equals));
        if (key.empty()) {
            continue;
        }
        foldedKey.clear();
        appendFoldedCase(foldedKey, key);
        Section& section = ini.m_sections[current];
        // try_emplace leaves an existing key's index untouched, so a repeated key is skipped. The
        // index stored is the size before emplace_back, which is the new entry's position.
        if (section.entryByFoldedKey.try_emplace(foldedKey, section.entries.size()).second) {
            section.entries.emplace_back(
                std::string(key), std::string(withoutMatchingQuotes(trimBlanks(line.substr(equals + 1)))));
        }
    }
    return ini;
}

std::optional<IniFile> IniFile::load(const std::string& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    // parse expects decoded text, so the raw bytes go through decodeAnsiText first.
    return parse(decodeAnsiText(*bytes));
}

std::size_t IniFile::sectionForHeader(std::string_view name)
{
    // For a folded name already present, the earlier index comes back and the first spelling is
    // kept: "[Main]" and then "[MAIN]" both feed section 0.
    const auto [position, inserted] = m_sectionByFoldedName.try_emplace(foldCase(name), m_sections.size());
    if (inserted) {
        m_sections.push_back(Section{std::string(name), {}, {}});
    }
    return position->second;
}

const IniFile::Section* IniFile::findSection(std::string_view name) const
{
    const auto found = m_sectionByFoldedName.find(foldCase(name));
    return found == m_sectionByFoldedName.end() ? nullptr : &m_sections[found->second];
}

const std::string* IniFile::findValue(std::string_view section, std::string_view key) const
{
    const Section* found = findSection(section);
    if (found == nullptr) {
        return nullptr;
    }
    const auto entry = found->entryByFoldedKey.find(foldCase(key));
    // The stored value of that key's first occurrence in the section.
    return entry == found->entryByFoldedKey.end() ? nullptr : &found->entries[entry->second].second;
}

std::string IniFile::value(std::string_view section, std::string_view key) const
{
    const std::string* found = findValue(section, key);
    // A missing key and an empty value both give empty text here; hasKey tells them apart.
    return found == nullptr ? std::string() : *found;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const
{
    return findValue(section, key) != nullptr;
}

bool IniFile::hasSection(std::string_view section) const
{
    return findSection(section) != nullptr;
}

std::vector<std::string> IniFile::sectionNames() const
{
    std::vector<std::string> names;
    names.reserve(m_sections.size());
    for (const auto& section : m_sections) {
        names.push_back(section.name);
    }
    return names;
}

std::vector<std::string> IniFile::keys(std::string_view section) const
{
    std::vector<std::string> names;
    if (const Section* found = findSection(section)) {
        names.reserve(found->entries.size());
        for (const auto& entry : found->entries) {
            names.push_back(entry.first);
        }
    }
    return names;
}

}  // namespace zmk
