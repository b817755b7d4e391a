/*
 * Walks an ID list's one text line by line without splitting it up. The constructor counts the
 * lines once by running the iterator to the end. Each iterator holds a view of the text and the
 * offset where its line starts, so it is valid only while that IdList's text is unchanged.
 * parseIdListLine takes a single line apart by its last TAB and its last "=".
 */
#include "main/archive/id_list.h"

#include <charconv>

#include "main/archive/stored_names.h"

namespace zmk {

namespace {

// The start of the line after the one that ends at end.
std::size_t nextLineStart(std::string_view text, std::size_t end)
{
    // A CR LF pair counts as one ending, and a lone CR or lone LF as one too, so "a\r\nb" gives
    // the lines "a" and "b" with no empty line between.
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

}  // namespace

IdList::IdList(std::string text) : m_text(std::move(text))
{
    // An empty text counts zero lines, since begin equals end; a final ending adds no empty line,
    // so "a\n" counts 1 and "\n\n" counts 2.
    for (auto line = begin(); line != end(); ++line)
        ++m_lineCount;
}

void IdList::clear()
{
    m_text.clear();
    m_lineCount = 0;
}

std::size_t IdList::const_iterator::lineEnd() const
{
    const std::size_t end = m_text.find_first_of("\r\n", m_start);
    return end == std::string_view::npos ? m_text.size() : end;
}

std::string IdList::const_iterator::operator*() const
{
    // Read as the names themselves are, so that a list shows what a restore writes.
    return archive::readStoredName(m_text.substr(m_start, lineEnd() - m_start)).text;
}

IdList::const_iterator& IdList::const_iterator::operator++()
{
    m_start = nextLineStart(m_text, lineEnd());
    return *this;
}

std::optional<IdListEntry> parseIdListLine(std::string_view line)
{
    const std::size_t tab = line.rfind('\t');
    const std::size_t equals = line.rfind('=');
    // equals < tab means the last "=" is inside the name, so nothing after the date gives a size.
    if (tab == std::string_view::npos || equals == std::string_view::npos || equals < tab)
        return std::nullopt;
    const std::string_view date = line.substr(tab + 1, equals - tab - 1);
    std::uint32_t dosDateTime = 0;
    // from_chars must use up the whole date, so an empty date, a sign, trailing text or a value
    // above 32 bits are each refused.
    const auto [end, error] = std::from_chars(date.data(), date.data() + date.size(), dosDateTime);
    if (error != std::errc() || end != date.data() + date.size())
        return std::nullopt;
    return IdListEntry{std::string(line.substr(0, tab)), dosDateTime, std::string(line.substr(equals + 1))};
}

}  // namespace zmk
