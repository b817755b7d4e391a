/*
 * Parses filtr_opisy.dat rows and keeps the state of the description list: its rows, whether they
 * stay sorted, the selected row and the row a search wants scrolled into view. load, SortedClick,
 * Button11Click and selectRow each rewrite part of that state. The selection is an index into
 * m_rows, so sortRows carries it through the permutation it builds, while the scroll target is
 * dropped whenever rows are replaced or reordered.
 */
#include "main/filters/description_table.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "common/collation.h"
#include "common/list_file.h"

namespace zmk {
namespace {

// A text of blanks only gives an empty view, which iconIndexOf then rejects.
std::string_view trimBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// " 3 " gives 3; "3x", "9", "-1" and an empty text give 0.
int iconIndexOf(std::string_view text)
{
    text = trimBlanks(text);
    int icon = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), icon);
    const bool whole = error == std::errc() && end == text.data() + text.size() && !text.empty();
    const bool inRange = icon >= 0 && icon < static_cast<int>(kDescriptionIconLegend.size());
    return whole && inRange ? icon : 0;
}

}  // namespace

std::optional<DescriptionRow> parseDescriptionRow(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    DescriptionRow row;
    // With no tab the whole line is the type: "tmp" gives type "tmp", an empty description and
    // icon 0.
    const auto firstTab = line.find('\t');
    row.type = line.substr(0, firstTab);
    if (firstTab == std::string_view::npos)
        return row;
    const auto lastTab = line.rfind('\t');
    // One tab only: everything after it is the description, and the icon stays 0.
    if (lastTab == firstTab) {
        row.description = line.substr(firstTab + 1);
        return row;
    }
    // "a\tb\tc\t5" gives description "b\tc" and icon 5.
    row.description = line.substr(firstTab + 1, lastTab - firstTab - 1);
    row.icon = iconIndexOf(line.substr(lastTab + 1));
    return row;
}

std::vector<DescriptionRow> parseDescriptionRows(const std::vector<std::string>& lines)
{
    std::vector<DescriptionRow> rows;
    rows.reserve(lines.size());
    for (const std::string& line : lines) {
        if (auto row = parseDescriptionRow(line))
            rows.push_back(std::move(*row));
    }
    return rows;
}

std::optional<std::vector<DescriptionRow>> readDescriptionTable(const std::string& path)
{
    // An unreadable file passes on as nullopt; a readable file without rows gives an empty vector.
    const auto lines = readListFile(path);
    if (!lines)
        return std::nullopt;
    return parseDescriptionRows(*lines);
}

void DescriptionTable::load(std::vector<DescriptionRow> rows)
{
    m_rows = std::move(rows);
    m_selected.reset();
    m_scrollTarget.reset();
    // New rows arrive in file order, so a sorted list must sort them again.
    if (m_sorted)
        sortRows();
}

void DescriptionTable::SortedClick(bool checked)
{
    m_sorted = checked;
    if (m_sorted)
        sortRows();
}

void DescriptionTable::sortRows()
{
    // Sorting moves rows, not the selection: the selected row stays selected.
    std::vector<std::size_t> order(m_rows.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // stable_sort keeps rows whose types collate as equal in their previous order.
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return collatesBefore(m_rows[a].type, m_rows[b].type);
    });
    std::vector<DescriptionRow> sorted;
    sorted.reserve(m_rows.size());
    std::optional<std::size_t> selected;
    for (std::size_t place = 0; place < order.size(); ++place) {
        // order[place] is the old index now at place: a selected row 0 that sorts to place 2
        // leaves 2 selected.
        if (m_selected == order[place])
            selected = place;
        sorted.push_back(std::move(m_rows[order[place]]));
    }
    m_rows = std::move(sorted);
    m_selected = selected;
    // The old target index would now name a different row.
    m_scrollTarget.reset();
}

void DescriptionTable::Button11Click()
{
    m_selected.reset();
    m_scrollTarget.reset();
    if (EditWyszukaj.empty())
        return;
    // The loop does not stop at a match, so the last matching row is selected and targeted.
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row].type.find(EditWyszukaj) != std::string::npos) {
            m_selected = row;
            m_scrollTarget = row;
        }
    }
}

void DescriptionTable::selectRow(std::optional<std::size_t> row)
{
    // An index past the last row clears the selection, just like nullopt.
    m_selected = row && *row < m_rows.size() ? row : std::nullopt;
}

}  // namespace zmk
