#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// The lines of an archive's ID list ("name TAB date=size"), kept as the one
// text they came in, so that memory follows the list's size in bytes however
// many (possibly empty) lines it holds. Lines end with CR LF, LF or CR; each
// is given as native text.
// One line of an ID list, "name TAB dos-date=size", taken apart. The last TAB
// ends the name and the last "=" starts the size, since a name may hold
// either (a Linux name may hold both) and the date and size hold neither.
struct IdListEntry {
    std::string name;
    std::uint32_t dosDateTime = 0;
    std::string size;
};
// nullopt for a line not of that form.
std::optional<IdListEntry> parseIdListLine(std::string_view line);

class IdList {
  public:
    class const_iterator {
      public:
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string;

        std::string operator*() const;
        const_iterator& operator++();
        const_iterator operator++(int)
        {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b)
        {
            return a.m_start == b.m_start;
        }

      private:
        friend class IdList;
        const_iterator(std::string_view text, std::size_t start) : m_text(text), m_start(start) {}
        std::size_t lineEnd() const;

        std::string_view m_text;
        std::size_t m_start = 0;
    };

    IdList() = default;
    // text: the list as the archive stores it (8-bit text).
    explicit IdList(std::string text);

    std::size_t size() const { return m_lineCount; }
    bool empty() const { return m_lineCount == 0; }
    void clear();
    const_iterator begin() const { return {m_text, 0}; }
    const_iterator end() const { return {m_text, m_text.size()}; }

  private:
    std::string m_text;
    std::size_t m_lineCount = 0;
};

}  // namespace zmk
