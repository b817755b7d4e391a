#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"

namespace zmk {

// One change of a list's rows, as a list model reports it. Applied in order to
// the rows as they were at the last PathList::takeChanges(), the changes give
// the rows as they are now. A Reset stands alone: the rows are read anew.
struct ListChange {
    enum class Kind { Reset, Inserted, Removed, Changed };
    Kind kind = Kind::Reset;
    std::size_t first = 0;  // row
    std::size_t count = 0;  // rows; 0 for Reset
    bool operator==(const ListChange&) const = default;
};

// A check list of full paths: the result list and the path ignore list. Each
// entry has an ignored mark (the check box) and a selected flag; one entry is
// current. "Is it on the list" is a hash lookup, so filling a list costs O(1)
// per entry. Paths compare with case on Linux and without it on Windows.
//
// Entries stay put in slots; the list order is kept as short leaves of slot
// numbers with a Fenwick tree of their sizes, so that an entry is found by its
// index, added at its sorted place or removed in logarithmic time. A sorted
// list keeps each path's collation key, which makes finding the place a few
// byte comparisons.
class PathList {
  public:
    struct Entry {
        std::string path;
        bool ignored = false;
        bool selected = false;
        // The file as the scan saw it; none for entries that came otherwise.
        std::optional<SeenFile> seen = std::nullopt;
    };

    // The entries in list order, to index or to walk. References into it hold
    // until the list changes.
    class Entries {
      public:
        class Iterator {
          public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = const Entry*;
            using reference = const Entry&;

            Iterator() = default;
            reference operator*() const { return m_list->slotEntry(m_list->m_leaves[m_leaf][m_offset]); }
            pointer operator->() const { return &**this; }
            Iterator& operator++();
            Iterator operator++(int);
            bool operator==(const Iterator&) const = default;

          private:
            friend class Entries;
            Iterator(const PathList* list, std::size_t leaf) : m_list(list), m_leaf(leaf) {}

            const PathList* m_list = nullptr;
            std::size_t m_leaf = 0;
            std::size_t m_offset = 0;
        };

        std::size_t size() const { return m_list->size(); }
        bool empty() const { return m_list->empty(); }
        const Entry& operator[](std::size_t index) const { return m_list->entryAt(index); }
        const Entry& front() const { return (*this)[0]; }
        const Entry& back() const { return (*this)[size() - 1]; }
        Iterator begin() const { return Iterator(m_list, 0); }
        Iterator end() const { return Iterator(m_list, m_list->m_leaves.size()); }

      private:
        friend class PathList;
        explicit Entries(const PathList& list) : m_list(&list) {}

        const PathList* m_list;
    };

    Entries entries() const { return Entries(*this); }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const std::string& path(std::size_t index) const { return entryAt(index).path; }
    std::vector<std::string> paths() const;
    // The paths in collation order whether or not the list is sorted. An
    // unsorted list remembers the order it gave, and while entries are only
    // added at its end the next call merges just those in.
    std::vector<std::string> collatedPaths();

    bool contains(std::string_view path) const;
    // Adds at the end, or at the sorted place once the list is sorted; returns the index.
    std::size_t add(std::string path, std::optional<SeenFile> seen = std::nullopt);
    void removeAt(std::size_t index);
    // Removes every entry that remove(entry) picks, in one pass however many
    // go; returns how many. Marks and selection of the others stay. A removed
    // current entry passes the focus to the next remaining one, or to the last.
    // remove must not look at the list: it is half done while remove runs.
    template <typename Predicate>
    std::size_t removeIf(Predicate remove);
    void clear();
    // New content in the given order; marks, selection and the current entry are lost.
    void replace(const std::vector<std::string>& paths);

    bool sorted() const { return m_sorted; }
    // Sorts now and keeps the list sorted from then on.
    void sort();

    // A mark or selection that changes records a Changed row; setting the
    // value an entry already has records nothing.
    void setIgnored(std::size_t index, bool ignored);
    void setSelected(std::size_t index, bool selected);
    void selectAll();
    // Every mark and selection goes, and no entry is current.
    void dropMarks();

    // The changes of the rows since the last call, oldest first; the record
    // starts empty again. Adding at the end of a list or into one block of it
    // makes one Inserted however many rows come. Past kMaxPendingChanges the
    // record is a single Reset until taken, so a list nobody takes changes
    // from stays small.
    std::vector<ListChange> takeChanges();
    static constexpr std::size_t kMaxPendingChanges = 1024;

    // The current entry (the focus frame); -1 when none.
    int ItemIndex = -1;
    const std::string* currentPath() const;

  private:
    // Collation keys side by side in large chunks: a key costs its bytes, not
    // an allocation of its own. A key sharing at least half its bytes with the
    // last key kept whole before it in its chunk keeps only the rest, so the
    // keys of a folder's files, which come together, cost about their names.
    class KeyStore {
      public:
        // Where a key lies; size 0 for none.
        struct Ref {
            std::uint32_t chunk = 0;
            std::uint32_t offset = 0;
            std::uint32_t size = 0;  // bytes taken in the chunk
        };
        // A key is its head followed by its tail.
        struct Key {
            std::string_view head;
            std::string_view tail;
        };

        // Stores the collation key of text.
        Ref add(std::string_view text);
        Ref copy(const Key& key);
        Key at(const Ref& ref) const;
        // Byte order of the keys, as std::string_view orders one text.
        static int compare(const Key& a, const Key& b);
        static bool less(const Key& a, const Key& b) { return compare(a, b) < 0; }

      private:
        // A record starts with the length of the head it shares (0 for a whole
        // key) and where in the chunk the whole key it shares it with starts,
        // 16 bits each; chunks are small enough for that.
        using Header = std::array<std::uint16_t, 2>;

        // Stores the key in m_scratch: only the rest when it shares enough with
        // the last chunk's last whole key, else whole, to be that key.
        Ref store();

        std::vector<std::string> m_chunks;
        std::string m_scratch;        // the key being stored
        std::size_t m_whole = 0;      // the last whole key in the last chunk: where
        std::size_t m_wholeSize = 0;  // and its size; 0 for none
    };
    using Key = KeyStore::Key;

    // Entries stay in their slot while the list order moves slot numbers only;
    // a removed entry's slot takes the next one added.
    struct Slot {
        Entry entry;
        KeyStore::Ref key;  // collation key; none until needed
    };
    using SlotId = std::uint32_t;
    using Leaf = std::vector<SlotId>;

    const Entry& slotEntry(SlotId id) const { return m_slots[id].entry; }
    const Entry& entryAt(std::size_t index) const;
    Entry& entryAt(std::size_t index);
    // The leaf holding the index and the offset within it.
    std::pair<std::size_t, std::size_t> locate(std::size_t index) const;
    std::size_t leafStart(std::size_t leaf) const;
    void changeLeafSize(std::size_t leaf, std::ptrdiff_t change);
    void rebuildLeafTree();

    void index(const std::string& path);
    void unindex(const std::string& path);
    SlotId newSlot(std::string path, std::optional<SeenFile> seen);
    void freeSlot(SlotId id);
    // The slot's collation key, made if it has none.
    Key keyOf(SlotId id);
    // The key of a slot that has one.
    Key keyAt(SlotId id) const { return m_keys.at(m_slots[id].key); }
    // Packs the keys anew once those of removed entries outweigh the rest.
    void compactKeysIfSparse();
    // The list in the given order of slots, the leaves filled anew.
    void fillLeaves(const std::vector<SlotId>& order);
    std::vector<SlotId> slotsInListOrder() const;
    // Orders slots by key, equal keys keeping their order.
    void sortByKey(std::vector<SlotId>& order);
    // Takes a removed entry's path out of the index and frees its slot.
    void drop(SlotId id);
    // The list after a removal pass: the kept slots in order, and how many of
    // them came before the current entry.
    std::size_t keepOnly(const std::vector<SlotId>& kept, std::size_t keptBeforeCurrent);
    void forgetCollatedOrder();
    // Runs change(entry) on every entry, in list order; it returns whether the entry's row changed.
    template <typename Change>
    void changeEveryEntry(Change change);
    // Adds a change to the record, joined to the last one where the two make one.
    void record(const ListChange& change);
    void recordReset();

    std::vector<Slot> m_slots;
    KeyStore m_keys;
    std::size_t m_keyBytes = 0;         // of the keys of the entries
    std::size_t m_removedKeyBytes = 0;  // of removed entries' keys, still in the chunks
    std::vector<SlotId> m_freeSlots;
    std::vector<Leaf> m_leaves;             // the list order, no leaf empty
    std::vector<std::size_t> m_leafTree;    // Fenwick tree of the leaf sizes
    std::size_t m_size = 0;
    std::size_t m_insertLeaf = 0;           // where the last sorted insertion went
    std::size_t m_insertOffset = 0;         // and where in that leaf
    std::unordered_map<std::string, unsigned> m_counts;  // comparison key -> occurrences
    bool m_sorted = false;
    // An unsorted list's collation order of its first m_collatedCount entries.
    std::vector<SlotId> m_collated;
    std::size_t m_collatedCount = 0;
    std::vector<ListChange> m_changes;  // since the last takeChanges(); a Reset only alone
};

inline PathList::KeyStore::Key PathList::KeyStore::at(const Ref& ref) const
{
    const std::string& chunk = m_chunks[ref.chunk];
    Header header;
    std::memcpy(header.data(), chunk.data() + ref.offset, sizeof header);
    const std::string_view rest(chunk.data() + ref.offset + sizeof header, ref.size - sizeof header);
    if (header[0] == 0)
        return {rest, {}};
    return {std::string_view(chunk.data() + header[1] + sizeof header, header[0]), rest};
}

inline PathList::Entries::Iterator& PathList::Entries::Iterator::operator++()
{
    if (++m_offset == m_list->m_leaves[m_leaf].size()) {
        ++m_leaf;
        m_offset = 0;
    }
    return *this;
}

inline PathList::Entries::Iterator PathList::Entries::Iterator::operator++(int)
{
    Iterator before = *this;
    ++*this;
    return before;
}

template <typename Predicate>
std::size_t PathList::removeIf(Predicate remove)
{
    std::vector<SlotId> kept;
    kept.reserve(m_size);
    std::size_t position = 0;
    std::size_t keptBeforeCurrent = 0;
    // A run of removed entries is recorded as the rows are once the runs
    // before it are gone: it starts after the entries kept so far.
    std::size_t runLength = 0;
    for (const Leaf& leaf : m_leaves)
        for (const SlotId id : leaf) {
            if (static_cast<int>(position++) == ItemIndex)
                keptBeforeCurrent = kept.size();
            const Entry& entry = m_slots[id].entry;
            if (remove(entry)) {
                drop(id);
                ++runLength;
            } else {
                if (runLength != 0) {
                    record({ListChange::Kind::Removed, kept.size(), runLength});
                    runLength = 0;
                }
                kept.push_back(id);
            }
        }
    if (runLength != 0)
        record({ListChange::Kind::Removed, kept.size(), runLength});
    return keepOnly(kept, keptBeforeCurrent);
}

}  // namespace zmk
