#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace zmk {

// A check list of full paths: the result list and the path ignore list. Each
// entry has an ignored mark (the check box) and a selected flag; one entry is
// current. "Is it on the list" is a hash lookup, so filling a list costs O(1)
// per entry. Paths compare with case on Linux and without it on Windows.
class PathList {
  public:
    struct Entry {
        std::string path;
        bool ignored = false;
        bool selected = false;
    };

    const std::vector<Entry>& entries() const { return m_entries; }
    std::size_t size() const { return m_entries.size(); }
    bool empty() const { return m_entries.empty(); }
    const std::string& path(std::size_t index) const { return m_entries[index].path; }
    std::vector<std::string> paths() const;

    bool contains(std::string_view path) const;
    // Adds at the end, or at the sorted place once the list is sorted; returns the index.
    std::size_t add(std::string path);
    void removeAt(std::size_t index);
    void clear();
    // New content in the given order; marks, selection and the current entry are lost.
    void replace(const std::vector<std::string>& paths);

    bool sorted() const { return m_sorted; }
    // Sorts now and keeps the list sorted from then on.
    void sort();

    void setIgnored(std::size_t index, bool ignored) { m_entries[index].ignored = ignored; }
    void setSelected(std::size_t index, bool selected) { m_entries[index].selected = selected; }
    void selectAll();

    // The current entry (the focus frame); -1 when none.
    int ItemIndex = -1;
    const std::string* currentPath() const;

  private:
    void index(const std::string& path);
    void unindex(const std::string& path);

    std::vector<Entry> m_entries;
    std::unordered_map<std::string, unsigned> m_counts;  // comparison key -> occurrences
    bool m_sorted = false;
};

}  // namespace zmk
