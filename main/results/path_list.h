#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zmk {

// A check list of full paths: the result list and the path ignore list. Each
// entry has an ignored mark (the check box) and a selected flag; one entry is
// current. "Is it on the list" is a hash lookup, so filling a list costs O(1)
// per entry. Paths compare with case on Linux and without it on Windows.
//
// Entries stay put in slots; the list order is kept as short leaves of slot
// numbers with a Fenwick tree of their sizes, so that an entry is found by its
// index, added at its sorted place or removed in logarithmic time. A sorted
// list keeps each path's collation key beside it, which makes finding the
// place a few byte comparisons.
class PathList {
  public:
    struct Entry {
        std::string path;
        bool ignored = false;
        bool selected = false;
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
    std::size_t add(std::string path);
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

    void setIgnored(std::size_t index, bool ignored) { entryAt(index).ignored = ignored; }
    void setSelected(std::size_t index, bool selected) { entryAt(index).selected = selected; }
    void selectAll();

    // The current entry (the focus frame); -1 when none.
    int ItemIndex = -1;
    const std::string* currentPath() const;

  private:
    // Entries stay in their slot while the list order moves slot numbers only;
    // a removed entry's slot takes the next one added.
    struct Slot {
        Entry entry;
        std::string key;  // collation key; empty until needed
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
    SlotId newSlot(std::string path);
    void freeSlot(SlotId id);
    const std::string& keyOf(SlotId id);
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

    std::vector<Slot> m_slots;
    std::vector<SlotId> m_freeSlots;
    std::vector<Leaf> m_leaves;             // the list order, no leaf empty
    std::vector<std::size_t> m_leafTree;    // Fenwick tree of the leaf sizes
    std::size_t m_size = 0;
    std::size_t m_insertLeaf = 0;           // where the last sorted insertion went
    std::unordered_map<std::string, unsigned> m_counts;  // comparison key -> occurrences
    bool m_sorted = false;
    // An unsorted list's collation order of its first m_collatedCount entries.
    std::vector<SlotId> m_collated;
    std::size_t m_collatedCount = 0;
};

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
    for (const Leaf& leaf : m_leaves)
        for (const SlotId id : leaf) {
            if (static_cast<int>(position++) == ItemIndex)
                keptBeforeCurrent = kept.size();
            const Entry& entry = m_slots[id].entry;
            if (remove(entry))
                drop(id);
            else
                kept.push_back(id);
        }
    return keepOnly(kept, keptBeforeCurrent);
}

}  // namespace zmk
