/*
 * Keeps an ordered list of paths for a list view, in the order added or, once sort has run, in
 * collation order. Entries live in slots reused through a free list. The order is a sequence of
 * leaves of slot numbers, with a Fenwick tree over leaf sizes turning a position into a leaf and
 * an offset. Collation keys are made on first need and packed in a KeyStore, which stores a key
 * sharing enough of its start with the chunk's last whole key as a reference plus the rest.
 * ItemIndex follows its entry across edits, and each edit records a ListChange for takeChanges.
 */
#include "main/results/path_list.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "common/collation.h"
#include "common/paths.h"

namespace zmk {
namespace {

// Leaves are short enough that an insertion moves a few kilobytes of slot
// numbers, and long enough that a million entries make about a thousand of them.
constexpr std::size_t kLeafCapacity = 1024;
// Leaves built in one go leave room for sorted insertions before they split.
constexpr std::size_t kLeafFill = 768;
// Key chunks hold a few thousand keys of paths; places in one fit 16 bits.
constexpr std::size_t kKeyChunkSize = 64 * 1024;
// A shorter head is not worth keeping a key in two pieces.
constexpr std::size_t kLeastSharedHead = 8;

// The first entry of a leaf that after(entry) picks, or the leaf's size when
// none does, searched for outwards from the entry at hint (clamped to the leaf)
// in growing steps: a place near the hint takes few comparisons, all with
// entries added lately.
template <typename After>
std::size_t placeNear(const std::vector<std::uint32_t>& leaf, std::size_t hint, const After& after)
{
    // The leaf must not be empty. Every leaf kept here holds at least one slot, since removeAt
    // drops a leaf that empties and fillLeaves never makes an empty one.
    hint = std::min(hint, leaf.size() - 1);
    // The place is in [low, high].
    std::size_t low = 0;
    std::size_t high = leaf.size();
    // Steps away from the hint by 1, 2, 4 and so on until the answer is bracketed, then
    // binary-searches [low, high). Example: hint 10 where entries 10 and 11 are not after but 12
    // is: low becomes 12, high 12, and the place is 12.
    if (after(leaf[hint])) {
        high = hint;
        for (std::size_t step = 1; step <= hint; step *= 2) {
            if (!after(leaf[hint - step])) {
                low = hint - step + 1;
                break;
            }
            high = hint - step;
        }
    } else {
        low = hint + 1;
        for (std::size_t step = 1; hint + step < leaf.size(); step *= 2) {
            if (after(leaf[hint + step])) {
                high = hint + step;
                break;
            }
            low = hint + step + 1;
        }
    }
    const auto first = leaf.begin() + static_cast<std::ptrdiff_t>(low);
    return low + static_cast<std::size_t>(
                     std::partition_point(first, leaf.begin() + static_cast<std::ptrdiff_t>(high),
                                          [&after](std::uint32_t id) { return !after(id); }) -
                     first);
}

// How many bytes a and b have alike at their start, up to n; eight at a time.
std::size_t commonLength(const char* a, const char* b, std::size_t n)
{
    std::size_t i = 0;
    // Words are read through memcpy, which needs no alignment. When two words differ, the byte
    // loop below finds the exact byte. Example: n 20 with the first difference at byte 11; the
    // word loop stops at 8 and the byte loop at 11.
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x = 0;
        std::uint64_t y = 0;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y)
            break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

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
    // In sorted mode the list order already is the collated order.
    if (m_sorted)
        return paths();

    std::vector<SlotId> added;
    // Entries past m_collatedCount were added since the last call. Unsorted adds only append, and
    // removeAt, keepOnly, sort and clear all empty the cache.
    if (m_collatedCount < m_size) {
        added.reserve(m_size - m_collatedCount);
        auto [leaf, offset] = locate(m_collatedCount);
        for (; leaf < m_leaves.size(); ++leaf, offset = 0)
            added.insert(added.end(), m_leaves[leaf].begin() + static_cast<std::ptrdiff_t>(offset),
                         m_leaves[leaf].end());
    }
    // Ties are broken by the order of adding, since sortByKey is stable.
    sortByKey(added);
    // Each added entry goes after the known ones with an equal key: it came later.
    std::vector<SlotId> merged;
    merged.reserve(m_size);
    auto from = m_collated.begin();
    // Added is in key order, so each upper_bound starts where the last ended and the merge walks
    // m_collated once.
    for (const SlotId id : added) {
        const Key key = keyAt(id);
        const auto to = std::upper_bound(from, m_collated.end(), key, [this](const Key& k, SlotId other) {
            return KeyStore::less(k, keyAt(other));
        });
        merged.insert(merged.end(), from, to);
        merged.push_back(id);
        from = to;
    }
    merged.insert(merged.end(), from, m_collated.end());
    m_collated = std::move(merged);
    // The next call merges only entries added after this one.
    m_collatedCount = m_size;

    std::vector<std::string> result;
    result.reserve(m_size);
    for (const SlotId id : m_collated)
        result.push_back(m_slots[id].entry.path);
    return result;
}

bool PathList::contains(std::string_view path) const
{
    // Counts are kept per pathComparisonKey, so a path added twice stays contained until both
    // copies are gone.
    return m_counts.count(pathComparisonKey(path)) != 0;
}

void PathList::index(const std::string& path)
{
    ++m_counts[pathComparisonKey(path)];
}

void PathList::unindex(const std::string& path)
{
    auto it = m_counts.find(pathComparisonKey(path));
    // An absent key is ignored. A count reaching zero erases its entry, which turns contains
    // false.
    if (it != m_counts.end() && --it->second == 0)
        m_counts.erase(it);
}

PathList::SlotId PathList::newSlot(std::string path, std::optional<SeenFile> seen)
{
    Entry entry{std::move(path), false, false, seen};
    if (m_freeSlots.empty()) {
        m_slots.push_back(Slot{std::move(entry), {}});
        return static_cast<SlotId>(m_slots.size() - 1);
    }
    // freeSlot reset this slot, so its key Ref has size 0 and keyOf makes a fresh key for the new
    // path.
    const SlotId id = m_freeSlots.back();
    m_freeSlots.pop_back();
    m_slots[id].entry = std::move(entry);
    return id;
}

PathList::KeyStore::Ref PathList::KeyStore::add(std::string_view text)
{
    m_scratch.clear();
    // The key is built in the reused scratch buffer and only then stored, so store can compare it
    // with the chunk's last whole key.
    appendCollationKey(m_scratch, text);
    return store();
}

PathList::KeyStore::Ref PathList::KeyStore::copy(const Key& key)
{
    // Rejoins a stored key into one piece, which store may then split against a different whole
    // key; compaction relies on this.
    m_scratch.assign(key.head);
    m_scratch += key.tail;
    return store();
}

PathList::KeyStore::Ref PathList::KeyStore::store()
{
    // A chunk takes records while they fit kKeyChunkSize; a larger one holds one record.
    const std::size_t size = m_scratch.size();
    // A new chunk resets m_wholeSize, so each chunk's first record is a whole key and no reference
    // crosses chunks. Offsets inside a 64 KiB chunk fit the 16-bit header.
    if (m_chunks.empty() || m_chunks.back().size() + sizeof(Header) + size > kKeyChunkSize) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(kKeyChunkSize, sizeof(Header) + size));
        m_wholeSize = 0;
    }
    std::string& chunk = m_chunks.back();
    const std::size_t start = chunk.size();
    std::size_t shared = 0;
    if (m_wholeSize != 0)
        shared = commonLength(m_scratch.data(), chunk.data() + m_whole + sizeof(Header),
                              std::min(size, m_wholeSize));
    Header header{0, 0};
    // A shared start is kept only if it is at least kLeastSharedHead bytes and at least half the
    // key. Example: against a 40-byte whole key, a 50-byte key sharing 30 is stored as header {30,
    // offset} plus 20 bytes. Sharing only 20, it is stored whole and becomes the new whole key.
    if (shared >= kLeastSharedHead && 2 * shared >= size) {
        header = {static_cast<std::uint16_t>(shared), static_cast<std::uint16_t>(m_whole)};
    } else {
        m_whole = start;
        m_wholeSize = size;
    }
    // A record is the header followed by the key from byte header[0] on; a whole key has header
    // {0, 0} and all its bytes.
    chunk.append(reinterpret_cast<const char*>(header.data()), sizeof header);
    chunk.append(m_scratch, header[0]);
    // The size counts the header, so it is never 0 for a stored key, even an empty one; a Ref of
    // size 0 means no key yet.
    return {static_cast<std::uint32_t>(m_chunks.size() - 1), static_cast<std::uint32_t>(start),
            static_cast<std::uint32_t>(chunk.size() - start)};
}

int PathList::KeyStore::compare(const Key& a, const Key& b)
{
    std::string_view a0 = a.head, a1 = a.tail, b0 = b.head, b1 = b.tail;
    for (;;) {
        // Each key is read as head, then tail; when its current piece runs out, the tail takes its
        // place.
        if (a0.empty() && !a1.empty())
            a0 = std::exchange(a1, {});
        if (b0.empty() && !b1.empty())
            b0 = std::exchange(b1, {});
        // When one side runs out, the shorter key sorts first; equal keys give 0.
        if (a0.empty() || b0.empty())
            return a0.empty() ? (b0.empty() ? 0 : -1) : 1;
        // Pieces are compared in runs of the shorter length. Two pieces starting at one address
        // hold the same bytes, so memcmp is skipped for them. Only the sign of the result means
        // anything.
        const std::size_t n = std::min(a0.size(), b0.size());
        // Keys of one folder mostly share their head with the same whole key.
        if (a0.data() != b0.data())
            if (const int c = std::memcmp(a0.data(), b0.data(), n); c != 0)
                return c;
        a0.remove_prefix(n);
        b0.remove_prefix(n);
    }
}

PathList::Key PathList::keyOf(SlotId id)
{
    KeyStore::Ref& key = m_slots[id].key;
    // m_keyBytes counts the bytes of live keys, for compactKeysIfSparse.
    if (key.size == 0) {
        key = m_keys.add(m_slots[id].entry.path);
        m_keyBytes += key.size;
    }
    return keyAt(id);
}

void PathList::compactKeysIfSparse()
{
    // Compaction runs only when at least kKeyChunkSize bytes are dead and the dead bytes are at
    // least the live ones. Example: 100 KiB live and 120 KiB dead compacts.
    if (m_removedKeyBytes < kKeyChunkSize || m_removedKeyBytes < m_keyBytes)
        return;
    // In list order, which for a sorted list puts keys sharing most side by side.
    KeyStore keys;
    m_keyBytes = 0;
    for (const Leaf& leaf : m_leaves)
        for (const SlotId id : leaf) {
            KeyStore::Ref& key = m_slots[id].key;
            // Slots without a key stay without one; freed slots are in no leaf and are not copied.
            if (key.size != 0) {
                key = keys.copy(m_keys.at(key));
                m_keyBytes += key.size;
            }
        }
    m_keys = std::move(keys);
    m_removedKeyBytes = 0;
}

std::size_t PathList::add(std::string path, std::optional<SeenFile> seen)
{
    index(path);
    const SlotId id = newSlot(std::move(path), seen);
    // In unsorted mode the key waits until it is needed; sorted insertion needs it now.
    if (m_sorted)
        keyOf(id);
    std::size_t position = m_size;
    // Unsorted mode appends, opening a new leaf when the last holds kLeafCapacity. In sorted mode
    // a new leaf is made here only for the first entry.
    if (m_leaves.empty() || (!m_sorted && m_leaves.back().size() >= kLeafCapacity)) {
        m_leaves.push_back(Leaf{id});
        rebuildLeafTree();
    } else if (!m_sorted) {
        m_leaves.back().push_back(id);
        changeLeafSize(m_leaves.size() - 1, 1);
    } else {
        // The place is after the entries with an equal key.
        const Key key = keyAt(id);
        const auto after = [this, &key](SlotId other) { return KeyStore::less(key, keyAt(other)); };
        const auto placeIn = [&](std::size_t leaf) {
            return std::upper_bound(m_leaves[leaf].begin(), m_leaves[leaf].end(), id,
                                    [&after](SlotId, SlotId other) { return after(other); });
        };
        const std::size_t last = m_leaves.size() - 1;
        // A scan lists a folder's files together and they sort side by side: the
        // leaf that took the last path mostly takes the next one too, near it.
        // A place inside a leaf is right; one at its edge may belong to the neighbour.
        std::size_t leaf = std::min(m_insertLeaf, last);
        auto place = m_leaves[leaf].begin() +
                     static_cast<std::ptrdiff_t>(placeNear(m_leaves[leaf], m_insertOffset, after));
        // The place found in the hinted leaf is right unless it is at the leaf's start while the
        // previous leaf's last key is greater, or at its end while the next leaf's first key is
        // not.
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
        Leaf& entries = m_leaves[leaf];
        m_insertLeaf = leaf;
        m_insertOffset = static_cast<std::size_t>(place - entries.begin());
        // The position is the sum of the earlier leaves' sizes plus the offset, taken before the
        // insert.
        position = leafStart(leaf) + m_insertOffset;
        entries.insert(place, id);
        changeLeafSize(leaf, 1);
        // A leaf past kLeafCapacity splits into halves of 512 and 513 entries. The hint follows
        // the new entry into the upper half when it went there.
        if (entries.size() > kLeafCapacity) {
            Leaf upper(entries.begin() + kLeafCapacity / 2, entries.end());
            entries.resize(kLeafCapacity / 2);
            m_leaves.insert(m_leaves.begin() + static_cast<std::ptrdiff_t>(leaf) + 1, std::move(upper));
            rebuildLeafTree();
            if (m_insertOffset >= kLeafCapacity / 2) {
                ++m_insertLeaf;
                m_insertOffset -= kLeafCapacity / 2;
            }
        }
    }
    ++m_size;
    // Keeps ItemIndex on the same entry. Example: current row 4 and an insert at 4 make the
    // current row 5.
    if (ItemIndex >= static_cast<int>(position))
        ++ItemIndex;
    record({ListChange::Kind::Inserted, position, 1});
    return position;
}

void PathList::removeAt(std::size_t position)
{
    // position must be below the size; locate does no range check.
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
    // Positions after the removed row shift, so the cached collated order is dropped.
    forgetCollatedOrder();
    compactKeysIfSparse();
    record({ListChange::Kind::Removed, position, 1});

    // Removing the current row makes the next row current, or the new last row when the removed
    // one was last, or -1 when the list empties. Example: size 3, current row 2 removed, gives
    // min(2, 1) = 1.
    if (ItemIndex > static_cast<int>(position))
        --ItemIndex;
    else if (ItemIndex == static_cast<int>(position))
        ItemIndex = std::min<int>(ItemIndex, static_cast<int>(m_size) - 1);
}

void PathList::drop(SlotId id)
{
    // Only releases the slot and its count; the leaves are rebuilt later from the kept slots by
    // keepOnly.
    unindex(m_slots[id].entry.path);
    freeSlot(id);
}

std::size_t PathList::keepOnly(const std::vector<SlotId>& kept, std::size_t keptBeforeCurrent)
{
    const std::size_t removed = m_size - kept.size();
    // Nothing removed means nothing changes, ItemIndex included.
    if (removed == 0)
        return 0;
    if (ItemIndex >= static_cast<int>(m_size))
        ItemIndex -= static_cast<int>(removed);
    else if (ItemIndex >= 0)
        ItemIndex = std::min(static_cast<int>(keptBeforeCurrent), static_cast<int>(kept.size()) - 1);
    // keepOnly itself releases no slot and records no change.
    fillLeaves(kept);
    forgetCollatedOrder();
    compactKeysIfSparse();
    return removed;
}

void PathList::clear()
{
    m_slots.clear();
    m_freeSlots.clear();
    m_keys = KeyStore{};
    m_keyBytes = 0;
    m_removedKeyBytes = 0;
    m_leaves.clear();
    m_leafTree.clear();
    m_size = 0;
    m_counts.clear();
    ItemIndex = -1;
    // m_sorted is left as it was, so a cleared sorted list stays sorted.
    forgetCollatedOrder();
    recordReset();
}

void PathList::replace(const std::vector<std::string>& newPaths)
{
    clear();
    m_slots.reserve(newPaths.size());
    std::vector<SlotId> order;
    order.reserve(newPaths.size());
    for (const std::string& path : newPaths) {
        index(path);
        // Slot numbers start from zero, since clear emptied the free list.
        order.push_back(static_cast<SlotId>(m_slots.size()));
        m_slots.push_back(Slot{Entry{path}, {}});
    }
    // Callers filtering a sorted list pass it in order: then nothing moves.
    if (m_sorted)
        sortByKey(order);
    // Leaves get kLeafFill entries each, so later sorted insertions find room.
    fillLeaves(order);
}

void PathList::sort()
{
    // Nothing here turns sorted mode off again; from now on add inserts in key order.
    m_sorted = true;
    std::vector<SlotId> order = slotsInListOrder();
    sortByKey(order);
    fillLeaves(order);
    forgetCollatedOrder();
    // Rows moved, so the current row is dropped and a reset replaces the pending changes.
    ItemIndex = -1;
    recordReset();
}

void PathList::sortByKey(std::vector<SlotId>& order)
{
    // Every key is made before any is read, so each comparison sees finished keys.
    for (const SlotId id : order)
        keyOf(id);
    const auto keyLess = [this](SlotId a, SlotId b) { return KeyStore::less(keyAt(a), keyAt(b)); };
    // Input already in order, as replace mostly gets for a sorted list, costs one pass.
    if (std::is_sorted(order.begin(), order.end(), keyLess))
        return;

    struct Keyed {
        Key key;
        std::uint32_t rank;  // the place before sorting, for stability
        SlotId id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        keyed.push_back({keyAt(order[i]), static_cast<std::uint32_t>(i), order[i]});
    // Each element holds its key views, so comparing needs no slot lookup. Rank makes std::sort
    // give a stable order.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = KeyStore::compare(a.key, b.key);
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
    // Example: 2000 entries fill leaves of 768, 768 and 464.
    m_leaves.reserve(m_size / kLeafFill + 1);
    for (std::size_t start = 0; start < m_size; start += kLeafFill)
        m_leaves.emplace_back(order.begin() + static_cast<std::ptrdiff_t>(start),
                              order.begin() + static_cast<std::ptrdiff_t>(std::min(start + kLeafFill, m_size)));
    rebuildLeafTree();
}

void PathList::freeSlot(SlotId id)
{
    // The key's bytes move from live to dead, and the reset slot is left with a key of size 0.
    m_keyBytes -= m_slots[id].key.size;
    m_removedKeyBytes += m_slots[id].key.size;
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
    // A Fenwick tree over leaf sizes, indexed from 1; ~i + 1 is -i, so i & (~i + 1) is i's lowest
    // set bit. It is built in one pass, each node adding its total to its parent. Example: sizes
    // 768, 768, 464 give tree[1] 768, tree[2] 1536, tree[3] 464.
    m_leafTree.assign(count + 1, 0);
    for (std::size_t i = 1; i <= count; ++i) {
        m_leafTree[i] += m_leaves[i - 1].size();
        if (const std::size_t parent = i + (i & (~i + 1)); parent <= count)
            m_leafTree[parent] += m_leafTree[i];
    }
}

void PathList::changeLeafSize(std::size_t leaf, std::ptrdiff_t change)
{
    // A negative change wraps in unsigned arithmetic and still subtracts correctly.
    for (std::size_t i = leaf + 1; i < m_leafTree.size(); i += i & (~i + 1))
        m_leafTree[i] += static_cast<std::size_t>(change);
}

std::size_t PathList::leafStart(std::size_t leaf) const
{
    std::size_t start = 0;
    // Sums the sizes of the leaves before this one, giving the position of its first entry. With
    // the sizes above, leafStart(2) is tree[2] = 1536.
    for (std::size_t i = leaf; i > 0; i -= i & (~i + 1))
        start += m_leafTree[i];
    return start;
}

std::pair<std::size_t, std::size_t> PathList::locate(std::size_t index) const
{
    const std::size_t count = m_leaves.size();
    std::size_t leaf = 0;
    // Descends by powers of two, taking each step whose total does not pass index. Example, same
    // sizes: index 1600 takes tree[2] (1536), leaving 64; tree[3] (464) is too large, so the
    // result is leaf 2, offset 64.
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

void PathList::setIgnored(std::size_t index, bool ignored)
{
    Entry& entry = entryAt(index);
    // Only real changes are recorded, so the view is not told about rows that stayed as they were.
    if (entry.ignored != ignored) {
        entry.ignored = ignored;
        record({ListChange::Kind::Changed, index, 1});
    }
}

void PathList::setSelected(std::size_t index, bool selected)
{
    Entry& entry = entryAt(index);
    if (entry.selected != selected) {
        entry.selected = selected;
        record({ListChange::Kind::Changed, index, 1});
    }
}

template <typename Change>
void PathList::changeEveryEntry(Change change)
{
    // One Changed from the first entry that changed to the last.
    std::size_t position = 0;
    // Example: if only entries 2 and 7 change, one Changed with first 2 and count 6 is recorded,
    // covering the rows between.
    std::size_t first = m_size;
    std::size_t end = 0;
    for (const Leaf& leaf : m_leaves)
        for (const SlotId id : leaf) {
            if (change(m_slots[id].entry)) {
                first = std::min(first, position);
                end = position + 1;
            }
            ++position;
        }
    if (first < end)
        record({ListChange::Kind::Changed, first, end - first});
}

void PathList::selectAll()
{
    // exchange returns the old mark, so only entries not yet selected count as changed.
    changeEveryEntry([](Entry& entry) { return !std::exchange(entry.selected, true); });
}

void PathList::dropMarks()
{
    changeEveryEntry([](Entry& entry) {
        const bool had = entry.ignored || entry.selected;
        entry.ignored = false;
        entry.selected = false;
        return had;
    });
    ItemIndex = -1;
}

std::vector<ListChange> PathList::takeChanges()
{
    // Hands over the pending changes and leaves none.
    return std::exchange(m_changes, {});
}

void PathList::recordReset()
{
    // Every pending change gives way to one default ListChange, the reset that makes the view
    // reread all rows.
    m_changes.assign(1, ListChange{});
}

void PathList::record(const ListChange& change)
{
    using Kind = ListChange::Kind;
    if (!m_changes.empty()) {
        ListChange& last = m_changes.back();
        // After a Reset the rows are read anew: later changes are in them already.
        if (last.kind == Kind::Reset)
            return;
        if (last.kind == change.kind) {
            const std::size_t lastEnd = last.first + last.count;
            const std::size_t end = change.first + change.count;
            switch (change.kind) {
                // Example: pending Inserted {5, 3} and a row inserted at 8 give {5, 4}; one
                // inserted at 20 starts a new entry.
                case Kind::Inserted:
                    // New rows within or at an edge of the last inserted block grow it.
                    if (last.first <= change.first && change.first <= lastEnd) {
                        last.count += change.count;
                        return;
                    }
                    break;
                // Example: pending Removed {5, 2} and a removal at 4 give {4, 3}; a removal at 5,
                // where the run was, gives {5, 3}.
                case Kind::Removed:
                    // Rows taken where the last run was, or just before it, make
                    // one run of the rows as they were.
                    if (change.first <= last.first && last.first <= end) {
                        last.first = change.first;
                        last.count += change.count;
                        return;
                    }
                    break;
                // Overlapping or touching ranges merge into their union: {2, 3} and {5, 2} give
                // {2, 5}.
                case Kind::Changed:
                    if (change.first <= lastEnd && last.first <= end) {
                        last.first = std::min(last.first, change.first);
                        last.count = std::max(lastEnd, end) - last.first;
                        return;
                    }
                    break;
                case Kind::Reset: break;
            }
        }
        // Once kMaxPendingChanges are pending, a change that merges with nothing turns them all
        // into one reset.
        if (m_changes.size() >= kMaxPendingChanges) {
            recordReset();
            return;
        }
    }
    m_changes.push_back(change);
}

const std::string* PathList::currentPath() const
{
    // Null when no row is current or ItemIndex lies outside the list.
    return ItemIndex >= 0 && ItemIndex < static_cast<int>(m_size) ? &path(static_cast<std::size_t>(ItemIndex))
                                                                   : nullptr;
}

}  // namespace zmk
