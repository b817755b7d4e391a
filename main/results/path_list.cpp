#include "main/results/path_list.h"

#include <algorithm>
#include <bit>

#include "common/collation.h"
#include "common/paths.h"

namespace zmk {
namespace {

// Leaves are short enough that an insertion moves a few kilobytes of slot
// numbers, and long enough that a million entries make about a thousand of them.
constexpr std::size_t kLeafCapacity = 1024;
// Leaves built in one go leave room for sorted insertions before they split.
constexpr std::size_t kLeafFill = 768;

}  // namespace

std::vector<std::string> PathList::paths() const
{
    std::vector<std::string> result;
    result.reserve(m_size);
    for (const Entry& entry : entries())
        result.push_back(entry.path);
    return result;
}

std::vector<std::string> PathList::collatedPaths()
{
    if (m_sorted)
        return paths();

    std::vector<SlotId> added;
    if (m_collatedCount < m_size) {
        added.reserve(m_size - m_collatedCount);
        auto [leaf, offset] = locate(m_collatedCount);
        for (; leaf < m_leaves.size(); ++leaf, offset = 0)
            added.insert(added.end(), m_leaves[leaf].begin() + static_cast<std::ptrdiff_t>(offset),
                         m_leaves[leaf].end());
    }
    sortByKey(added);
    // Each added entry goes after the known ones with an equal key: it came later.
    std::vector<SlotId> merged;
    merged.reserve(m_size);
    auto from = m_collated.begin();
    for (const SlotId id : added) {
        const std::string& key = m_slots[id].key;
        const auto to = std::upper_bound(from, m_collated.end(), key,
                                         [this](const std::string& k, SlotId other) { return k < m_slots[other].key; });
        merged.insert(merged.end(), from, to);
        merged.push_back(id);
        from = to;
    }
    merged.insert(merged.end(), from, m_collated.end());
    m_collated = std::move(merged);
    m_collatedCount = m_size;

    std::vector<std::string> result;
    result.reserve(m_size);
    for (const SlotId id : m_collated)
        result.push_back(m_slots[id].entry.path);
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

PathList::SlotId PathList::newSlot(std::string path)
{
    if (m_freeSlots.empty()) {
        m_slots.push_back(Slot{Entry{std::move(path)}, {}});
        return static_cast<SlotId>(m_slots.size() - 1);
    }
    const SlotId id = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_slots[id].entry.path = std::move(path);
    return id;
}

const std::string& PathList::keyOf(SlotId id)
{
    Slot& slot = m_slots[id];
    if (slot.key.empty())
        slot.key = collationKey(slot.entry.path);
    return slot.key;
}

std::size_t PathList::add(std::string path)
{
    index(path);
    const SlotId id = newSlot(std::move(path));
    if (m_sorted)
        keyOf(id);
    std::size_t position = m_size;
    if (m_leaves.empty() || (!m_sorted && m_leaves.back().size() >= kLeafCapacity)) {
        m_leaves.push_back(Leaf{id});
        rebuildLeafTree();
    } else if (!m_sorted) {
        m_leaves.back().push_back(id);
        changeLeafSize(m_leaves.size() - 1, 1);
    } else {
        // The place is after the entries with an equal key.
        const std::string& key = m_slots[id].key;
        const auto after = [this, &key](SlotId other) { return key < m_slots[other].key; };
        const auto placeIn = [&](std::size_t leaf) {
            return std::upper_bound(m_leaves[leaf].begin(), m_leaves[leaf].end(), id,
                                    [&after](SlotId, SlotId other) { return after(other); });
        };
        const std::size_t last = m_leaves.size() - 1;
        // A scan lists a folder's files together and they sort side by side: the
        // leaf that took the last path mostly takes the next one too. A place
        // inside a leaf is right; one at its edge may belong to the neighbour.
        std::size_t leaf = std::min(m_insertLeaf, last);
        auto place = placeIn(leaf);
        const bool right = (place != m_leaves[leaf].begin() || leaf == 0 || !after(m_leaves[leaf - 1].back())) &&
                           (place != m_leaves[leaf].end() || leaf == last || after(m_leaves[leaf + 1].front()));
        if (!right) {
            // The first leaf whose last key is greater, else the last leaf.
            std::size_t low = 0, high = m_leaves.size();
            while (low < high) {
                const std::size_t middle = low + (high - low) / 2;
                if (after(m_leaves[middle].back()))
                    high = middle;
                else
                    low = middle + 1;
            }
            leaf = std::min(low, last);
            place = placeIn(leaf);
        }
        m_insertLeaf = leaf;
        Leaf& entries = m_leaves[leaf];
        position = leafStart(leaf) + static_cast<std::size_t>(place - entries.begin());
        entries.insert(place, id);
        changeLeafSize(leaf, 1);
        if (entries.size() > kLeafCapacity) {
            Leaf upper(entries.begin() + kLeafCapacity / 2, entries.end());
            entries.resize(kLeafCapacity / 2);
            m_leaves.insert(m_leaves.begin() + static_cast<std::ptrdiff_t>(leaf) + 1, std::move(upper));
            rebuildLeafTree();
        }
    }
    ++m_size;
    if (ItemIndex >= static_cast<int>(position))
        ++ItemIndex;
    return position;
}

void PathList::removeAt(std::size_t position)
{
    const auto [leaf, offset] = locate(position);
    const SlotId id = m_leaves[leaf][offset];
    unindex(m_slots[id].entry.path);
    m_leaves[leaf].erase(m_leaves[leaf].begin() + static_cast<std::ptrdiff_t>(offset));
    if (m_leaves[leaf].empty()) {
        m_leaves.erase(m_leaves.begin() + static_cast<std::ptrdiff_t>(leaf));
        rebuildLeafTree();
    } else {
        changeLeafSize(leaf, -1);
    }
    freeSlot(id);
    --m_size;
    forgetCollatedOrder();

    if (ItemIndex > static_cast<int>(position))
        --ItemIndex;
    else if (ItemIndex == static_cast<int>(position))
        ItemIndex = std::min<int>(ItemIndex, static_cast<int>(m_size) - 1);
}

void PathList::drop(SlotId id)
{
    unindex(m_slots[id].entry.path);
    freeSlot(id);
}

std::size_t PathList::keepOnly(const std::vector<SlotId>& kept, std::size_t keptBeforeCurrent)
{
    const std::size_t removed = m_size - kept.size();
    if (removed == 0)
        return 0;
    if (ItemIndex >= static_cast<int>(m_size))
        ItemIndex -= static_cast<int>(removed);
    else if (ItemIndex >= 0)
        ItemIndex = std::min(static_cast<int>(keptBeforeCurrent), static_cast<int>(kept.size()) - 1);
    fillLeaves(kept);
    forgetCollatedOrder();
    return removed;
}

void PathList::clear()
{
    m_slots.clear();
    m_freeSlots.clear();
    m_leaves.clear();
    m_leafTree.clear();
    m_size = 0;
    m_counts.clear();
    ItemIndex = -1;
    forgetCollatedOrder();
}

void PathList::replace(const std::vector<std::string>& newPaths)
{
    clear();
    m_slots.reserve(newPaths.size());
    std::vector<SlotId> order;
    order.reserve(newPaths.size());
    for (const std::string& path : newPaths) {
        index(path);
        order.push_back(static_cast<SlotId>(m_slots.size()));
        m_slots.push_back(Slot{Entry{path}, {}});
    }
    // Callers filtering a sorted list pass it in order: then nothing moves.
    if (m_sorted)
        sortByKey(order);
    fillLeaves(order);
}

void PathList::sort()
{
    m_sorted = true;
    std::vector<SlotId> order = slotsInListOrder();
    sortByKey(order);
    fillLeaves(order);
    forgetCollatedOrder();
    ItemIndex = -1;
}

void PathList::sortByKey(std::vector<SlotId>& order)
{
    for (const SlotId id : order)
        keyOf(id);
    const auto keyLess = [this](SlotId a, SlotId b) { return m_slots[a].key < m_slots[b].key; };
    if (std::is_sorted(order.begin(), order.end(), keyLess))
        return;

    struct Keyed {
        std::string_view key;
        std::uint32_t rank;  // the place before sorting, for stability
        SlotId id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        keyed.push_back({m_slots[order[i]].key, static_cast<std::uint32_t>(i), order[i]});
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = a.key.compare(b.key);
        return c < 0 || (c == 0 && a.rank < b.rank);
    });
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = keyed[i].id;
}

std::vector<PathList::SlotId> PathList::slotsInListOrder() const
{
    std::vector<SlotId> order;
    order.reserve(m_size);
    for (const Leaf& leaf : m_leaves)
        order.insert(order.end(), leaf.begin(), leaf.end());
    return order;
}

void PathList::fillLeaves(const std::vector<SlotId>& order)
{
    m_size = order.size();
    m_leaves.clear();
    m_leaves.reserve(m_size / kLeafFill + 1);
    for (std::size_t start = 0; start < m_size; start += kLeafFill)
        m_leaves.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(start),
                              order.begin() + static_cast<std::ptrdiff_t>(std::min(start + kLeafFill, m_size)));
    rebuildLeafTree();
}

void PathList::freeSlot(SlotId id)
{
    m_slots[id] = Slot{};
    m_freeSlots.push_back(id);
}

void PathList::forgetCollatedOrder()
{
    m_collated.clear();
    m_collatedCount = 0;
}

void PathList::rebuildLeafTree()
{
    const std::size_t count = m_leaves.size();
    m_leafTree.assign(count + 1, 0);
    for (std::size_t i = 1; i <= count; ++i) {
        m_leafTree[i] += m_leaves[i - 1].size();
        if (const std::size_t parent = i + (i & (~i + 1)); parent <= count)
            m_leafTree[parent] += m_leafTree[i];
    }
}

void PathList::changeLeafSize(std::size_t leaf, std::ptrdiff_t change)
{
    for (std::size_t i = leaf + 1; i < m_leafTree.size(); i += i & (~i + 1))
        m_leafTree[i] += static_cast<std::size_t>(change);
}

std::size_t PathList::leafStart(std::size_t leaf) const
{
    std::size_t start = 0;
    for (std::size_t i = leaf; i > 0; i -= i & (~i + 1))
        start += m_leafTree[i];
    return start;
}

std::pair<std::size_t, std::size_t> PathList::locate(std::size_t index) const
{
    const std::size_t count = m_leaves.size();
    std::size_t leaf = 0;
    for (std::size_t step = std::bit_floor(count); step > 0; step /= 2)
        if (leaf + step <= count && m_leafTree[leaf + step] <= index) {
            leaf += step;
            index -= m_leafTree[leaf];
        }
    return {leaf, index};
}

const PathList::Entry& PathList::entryAt(std::size_t index) const
{
    const auto [leaf, offset] = locate(index);
    return m_slots[m_leaves[leaf][offset]].entry;
}

PathList::Entry& PathList::entryAt(std::size_t index)
{
    const auto [leaf, offset] = locate(index);
    return m_slots[m_leaves[leaf][offset]].entry;
}

void PathList::selectAll()
{
    for (const Leaf& leaf : m_leaves)
        for (const SlotId id : leaf)
            m_slots[id].entry.selected = true;
}

const std::string* PathList::currentPath() const
{
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(m_size) ? &path(static_cast<std::size_t>(ItemIndex))
                                                                   : nullptr;
}

}  // namespace zmk
