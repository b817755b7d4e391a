/*
 * Turns decoded text into list entries and back, and reads or writes list files by decoding or
 * encoding ANSI text around these two steps. writeListFile drops each entry that fitsOnOneListLine
 * rejects, so the file splitListText reads back yields the same entries.
 */
#include "common/list_file.h"

#include <algorithm>
#include <iterator>

#include "common/file_io.h"

namespace zmk {

std::vector<std::string> splitListText(std::string_view decodedText)
{
    // find gives npos when there is no NUL, and substr(0, npos) then keeps the whole text.
    decodedText = decodedText.substr(0, decodedText.find('\0'));
    std::vector<std::string> entries;
    std::size_t lineStart = 0;
    // Ends once lineStart reaches the end, so a final break adds no entry: "a\r\n" gives {a},
    // while "a\r\n\r\n" gives {a, ""}.
    while (lineStart < decodedText.size()) {
        const std::size_t lineEnd = decodedText.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) {
            entries.emplace_back(decodedText.substr(lineStart));
            break;
        }
        entries.emplace_back(decodedText.substr(lineStart, lineEnd - lineStart));
        // Only CR directly followed by LF counts as one break; "a\n\rb" gives a, an empty entry
        // and b.
        const bool crLf = decodedText[lineEnd] == '\r' && lineEnd + 1 < decodedText.size() &&
                          decodedText[lineEnd + 1] == '\n';
        lineStart = lineEnd + (crLf ? 2 : 1);
    }
    return entries;
}

std::string joinListText(const std::vector<std::string>& entries)
{
    std::size_t size = 0;
    for (const auto& entry : entries) {
        size += entry.size() + 2;
    }
    std::string text;
    text.reserve(size);
    for (const auto& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

bool fitsOnOneListLine(std::string_view entry)
{
    // The length 3 keeps the NUL inside the set; without it the literal would end at the NUL.
    constexpr std::string_view kListBreaks("\r\n\0", 3);
    return entry.find_first_of(kListBreaks) == std::string_view::npos;
}

std::optional<std::vector<std::string>> readListFile(const std::string& path)
{
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return splitListText(decodeAnsiText(*bytes));
}

bool writeListFile(const std::string& path, const std::vector<std::string>& entries, TextPolicy policy)
{
    // Writes at once when every entry fits; otherwise it recurses once with the fitting entries,
    // which then all pass this test.
    if (std::all_of(entries.begin(), entries.end(), fitsOnOneListLine)) {
        return writeFileAtomically(path, encodeAnsiText(joinListText(entries), policy));
    }
    std::vector<std::string> fitting;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(fitting), fitsOnOneListLine);
    return writeListFile(path, fitting, policy);
}

}  // namespace zmk
