/*
 * Reads and writes the settings file's INI-like text as an ordered list of sections, each an
 * ordered list of name and text pairs. parse() trims each line, skips comments, opens or reuses a
 * section at each "[...]" and splits the other lines with splitValueLine(). serialize() writes the
 * list back through encodeName() and encodeValue(), which quote only what plain text would lose. A
 * section named "a\b" counts as below "a", so hasKey() and removeKey() reach whole subtrees.
 */
#include "platform/linux/store_document.h"

#include <algorithm>
#include <utility>

#include "common/case_fold.h"

namespace zmk {
namespace {

constexpr std::string_view kDefaultValueName = "@";

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    // A trailing '\r' is dropped too, so files with CRLF line ends read the same.
    while (!text.empty() && (isBlank(text.back()) || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::string quote(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

// The escapes that quote() writes; a backslash before anything else is kept,
// so that a hand-edited "C:\skins\a.skn" reads back as written.
std::string unquote(std::string_view text)
{
    std::string out;
    // The loop skips the first and last characters, the quotes isQuoted() has checked. A backslash
    // just before the closing quote has nothing after it inside and is kept as it is.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        const char c = text[i];
        const char next = i + 2 < text.size() ? text[i + 1] : '\0';
        if (c != '\\' || next == '\0' || std::string_view("\\\"nrt").find(next) == std::string_view::npos) {
            out += c;
            continue;
        }
        ++i;
        out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
    }
    return out;
}

bool isQuoted(std::string_view text)
{
    return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

bool hasEdgeBlanksOrBreaks(std::string_view text)
{
    return (!text.empty() && (isBlank(text.front()) || isBlank(text.back()))) ||
           text.find_first_of("\r\n") != std::string_view::npos;
}

std::string encodeValue(std::string_view text)
{
    // A value starting with '"' is quoted too, or it would be read back as a quoted value and lose
    // its quotes; the empty value stays plain.
    bool plain = !hasEdgeBlanksOrBreaks(text) && (text.empty() || text.front() != '"');
    return plain ? std::string(text) : quote(text);
}

std::string encodeName(std::string_view name)
{
    if (name.empty())
        return std::string(kDefaultValueName);
    // Quoting is needed for a name holding '=', which would split the line there; for one starting
    // with '[', ';', '#' or '"', which would read as a header, a comment or a quoted name; and for
    // a literal "@", which would read back as the default value. Example: "@" is written as
    // "\"@\"", which splitValueLine() unquotes to "@" without taking it for the default.
    bool plain = !hasEdgeBlanksOrBreaks(name) && name.find('=') == std::string_view::npos &&
                 name != kDefaultValueName &&
                 std::string_view("[;#\"").find(name.front()) == std::string_view::npos;
    return plain ? std::string(name) : quote(name);
}

// Splits "name=value" where a quoted name may itself hold "=".
bool splitValueLine(std::string_view line, std::string& name, std::string& value)
{
    // The line is never empty here, as parse() skips empty lines before calling.
    std::size_t equals;
    if (line.front() == '"') {
        std::size_t close = 1;
        while (close < line.size() && line[close] != '"')
            close += line[close] == '\\' ? 2 : 1;
        equals = line.find('=', close);
    } else {
        equals = line.find('=');
    }
    if (equals == std::string_view::npos)
        return false;
    std::string_view rawName = trimBlanks(line.substr(0, equals));
    std::string_view rawValue = trimBlanks(line.substr(equals + 1));
    name = rawName == kDefaultValueName ? std::string()
           : isQuoted(rawName)          ? unquote(rawName)
                                        : std::string(rawName);
    value = isQuoted(rawValue) ? unquote(rawValue) : std::string(rawValue);
    return true;
}

bool isSameOrBelow(std::string_view foldedName, std::string_view foldedAncestor)
{
    // The names are compared by prefix and then by the separator: "a\b" is below "a", while "ab"
    // is not.
    return foldedName == foldedAncestor || (foldedName.size() > foldedAncestor.size() &&
                                            foldedName.substr(0, foldedAncestor.size()) == foldedAncestor &&
                                            foldedName[foldedAncestor.size()] == '\\');
}

}  // namespace

StoreDocument StoreDocument::parse(std::string_view text)
{
    StoreDocument document;
    Section* current = nullptr;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = trimBlanks(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Lines before the first header, and lines without '=', are dropped.
        if (line.empty() || line.front() == ';' || line.front() == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            // A repeated header, in any case, reopens the first section of that name, so its
            // values merge into it.
            current = &document.ensureSection(line.substr(1, line.size() - 2));
            continue;
        }
        std::string name, value;
        // A name already in the section keeps its first value; later duplicates are dropped.
        if (current != nullptr && splitValueLine(line, name, value) && findValue(*current, name) == nullptr)
            current->values.push_back({std::move(name), std::move(value)});
    }
    return document;
}

std::string StoreDocument::serialize() const
{
    std::string out;
    for (const Section& section : m_sections) {
        // Sections are separated by one blank line, and section names are written unquoted.
        if (!out.empty())
            out += '\n';
        out += '[' + section.name + "]\n";
        for (const Value& value : section.values)
            out += encodeName(value.name) + '=' + encodeValue(value.text) + '\n';
    }
    return out;
}

StoreDocument::Section* StoreDocument::findSection(std::string_view name)
{
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

const StoreDocument::Section* StoreDocument::findSection(std::string_view name) const
{
    auto it = std::find_if(m_sections.begin(), m_sections.end(),
                           [&](const Section& section) { return equalsIgnoreCase(section.name, name); });
    return it == m_sections.end() ? nullptr : &*it;
}

bool StoreDocument::hasKey(std::string_view name) const
{
    const std::string folded = foldCase(name);
    // The empty name stands for the root, which exists as soon as any section does.
    if (folded.empty())
        return !m_sections.empty();
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [&](const Section& section) { return isSameOrBelow(foldCase(section.name), folded); });
}

StoreDocument::Section& StoreDocument::ensureSection(std::string_view name)
{
    if (Section* existing = findSection(name))
        return *existing;
    // The reference points into m_sections and is invalidated by a later ensureSection() or
    // removeKey().
    return m_sections.emplace_back(Section{std::string(name), {}});
}

bool StoreDocument::removeKey(std::string_view name)
{
    const std::string folded = foldCase(name);
    return std::erase_if(m_sections, [&](const Section& section) {
               return isSameOrBelow(foldCase(section.name), folded);
           }) != 0;
}

const StoreDocument::Value* StoreDocument::findValue(const Section& section, std::string_view name)
{
    auto it = std::find_if(section.values.begin(), section.values.end(),
                           [&](const Value& value) { return equalsIgnoreCase(value.name, name); });
    return it == section.values.end() ? nullptr : &*it;
}

void StoreDocument::setValue(Section& section, std::string_view name, std::string_view text)
{
    // An existing value keeps the case of its name as first stored; only its text is replaced.
    if (auto* existing = const_cast<Value*>(findValue(section, name)))
        existing->text = text;
    else
        section.values.push_back({std::string(name), std::string(text)});
}

bool StoreDocument::removeValue(Section& section, std::string_view name)
{
    // Every value that matches without case is removed.
    return std::erase_if(section.values,
                         [&](const Value& value) { return equalsIgnoreCase(value.name, name); }) != 0;
}

}  // namespace zmk
