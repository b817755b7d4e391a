#include "main/results/path_list.h"

#include <algorithm>

#include "common/collation.h"
#include "common/paths.h"

namespace zmk {

std::vector<std::string> PathList::paths() const
{
    std::vector<std::string> result;
    result.reserve(m_entries.size());
    for (const Entry& entry : m_entries)
        result.push_back(entry.path);
    return result;
}

bool PathList::contains(std::string_view path) const
{
    return m_counts.count(pathComparisonKey(path)) != 0;
}

void PathList::index(const std::string& path)
{
    ++m_counts[pathComparisonKey(path)];
}

void PathList::unindex(const std::string& path)
{
    auto it = m_counts.find(pathComparisonKey(path));
    if (it != m_counts.end() && --it->second == 0)
        m_counts.erase(it);
}

std::size_t PathList::add(std::string path)
{
    index(path);
    auto place = m_entries.end();
    if (m_sorted)
        place = std::upper_bound(
            m_entries.begin(), m_entries.end(), path,
            [](const std::string& text, const Entry& entry) { return collatesBefore(text, entry.path); });
    const auto position = static_cast<std::size_t>(place - m_entries.begin());
    m_entries.insert(place, Entry{std::move(path)});
    if (ItemIndex >= static_cast<int>(position))
        ++ItemIndex;
    return position;
}

void PathList::removeAt(std::size_t position)
{
    unindex(m_entries[position].path);
    m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    if (ItemIndex > static_cast<int>(position))
        --ItemIndex;
    else if (ItemIndex == static_cast<int>(position))
        ItemIndex = std::min<int>(ItemIndex, static_cast<int>(m_entries.size()) - 1);
}

void PathList::clear()
{
    m_entries.clear();
    m_counts.clear();
    ItemIndex = -1;
}

void PathList::replace(const std::vector<std::string>& newPaths)
{
    clear();
    m_entries.reserve(newPaths.size());
    for (const std::string& path : newPaths) {
        index(path);
        m_entries.push_back(Entry{path});
    }
    if (m_sorted)
        sort();
}

void PathList::sort()
{
    m_sorted = true;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry& a, const Entry& b) { return collatesBefore(a.path, b.path); });
    ItemIndex = -1;
}

void PathList::selectAll()
{
    for (Entry& entry : m_entries)
        entry.selected = true;
}

const std::string* PathList::currentPath() const
{
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(m_entries.size())
               ? &m_entries[static_cast<std::size_t>(ItemIndex)].path
               : nullptr;
}

}  // namespace zmk
