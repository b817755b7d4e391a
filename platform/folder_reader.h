#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace zmk {

// One folder's listing for tree walks: names and kinds straight from the
// system's listing; the full description of an entry is fetched only when
// asked for. The listing keeps the folder open until it is destroyed.
class FolderListing {
  public:
    enum class Status {
        Listed,
        Failed,   // the folder cannot be listed
        Skipped,  // a pseudo file system or a folder already walked: not listed, not an error
    };
    struct Entry {
        std::uint32_t nameOffset = 0;
        std::uint32_t nameLength = 0;
        EntryKind kind = EntryKind::File;
        bool isLink = false;  // never entered when it is a folder
    };

    virtual ~FolderListing() = default;

    Status status() const { return m_status; }
    // True when the listing broke off before its end; the entries read so far stay.
    bool brokeOff() const { return m_brokeOff; }
    const std::vector<Entry>& entries() const { return m_entries; }
    std::string_view name(const Entry& entry) const
    {
        return {m_names.data() + entry.nameOffset, entry.nameLength};
    }
    // Size, attributes and times of the entry; nullopt when it vanished since the listing.
    virtual std::optional<FolderEntry> describe(const Entry& entry) = 0;

    // A folder the walk has listed already: its listing is dropped.
    void skipAsWalked()
    {
        m_status = Status::Skipped;
        m_entries.clear();
        m_names.clear();
    }

  protected:
    void addEntry(std::string_view name, EntryKind kind, bool isLink)
    {
        m_entries.push_back({static_cast<std::uint32_t>(m_names.size()),
                             static_cast<std::uint32_t>(name.size()), kind, isLink});
        m_names.append(name);
    }

    Status m_status = Status::Failed;
    bool m_brokeOff = false;
    std::vector<Entry> m_entries;
    std::string m_names;
};

// Lists folders for one walk. It remembers the folders the walk took, so that
// a walk never walks a folder twice (no loops through bind mounts or links).
// list() may be called from several threads at once, ahead of the walk;
// takeForWalk() is called in walk order, so the first of two ways to one
// folder is the one walked, however the listing threads raced.
class FolderLister {
  public:
    virtual ~FolderLister() = default;
    // folder ends with the native separator. Entries "." and ".." are left out.
    virtual std::unique_ptr<FolderListing> list(const std::string& folder) = 0;
    // Records a listed folder as walked; one walked before becomes Skipped.
    virtual void takeForWalk(FolderListing& listing) = 0;
};

// root: the folder the walk starts at. It is the only folder that may be
// opened through a symbolic link; any other folder that turns out to be a link
// when it is opened (swapped for one after its parent was listed) fails.
std::unique_ptr<FolderLister> createFolderLister(const std::string& root);
// Makes the lister of one tree walk: createFolderLister, or a test's own.
using FolderListerFactory = std::function<std::unique_ptr<FolderLister>(const std::string& root)>;

}  // namespace zmk
