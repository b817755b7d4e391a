#include "main/archive/id_list.h"

#include "main/archive/stored_names.h"

namespace zmk {

namespace {

// The start of the line after the one that ends at end.
std::size_t nextLineStart(std::string_view text, std::size_t end)
{
    if (end < text.size() && text[end] == '\r')
        ++end;
    if (end < text.size() && text[end] == '\n')
        ++end;
    return end;
}

}  // namespace

IdList::IdList(std::string text) : m_text(std::move(text))
{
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
    return archive::fromStoredText(m_text.substr(m_start, lineEnd() - m_start));
}

IdList::const_iterator& IdList::const_iterator::operator++()
{
    m_start = nextLineStart(m_text, lineEnd());
    return *this;
}

}  // namespace zmk
