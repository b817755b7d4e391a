#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

#include "main/scan/file_search_types.h"
#include "main/scan/mask_set.h"
#include "platform/system_owned_files.h"

namespace zmk {

class FolderListing;
class ListingPipeline;
struct FolderEntry;

// The walk engine: breadth first from the root, every entry tested against the
// attribute, date, size, exclusion and name tests, qualifying entries reported
// in walk order. Symbolic links to folders and pseudo file systems are never
// entered, and a folder is never listed twice.
//
// A folder that cannot be listed is recorded and skipped; the walk goes on and
// Run returns false at the end.
class TFileSearch {
  public:
    struct Settings {
        TOptions options = kAllOptions;
        TFilter filter;
        TDateFilterAccessKind dateAccess = dfakAnyFiles;
        TDateFilterKind dateKind = dfkSame;
        std::chrono::system_clock::time_point firstDate;
        std::chrono::system_clock::time_point secondDate;
        TSizeFilterKind sizeKind = sfkSmallerOrEqualTo;
        std::int64_t size = 0;
        std::vector<std::string> fileNames;
        std::vector<std::string> excludedFiles;
        std::string rootPath;
        // Entries it owns are never reported; none: nothing is passed over for that.
        std::shared_ptr<SystemOwnedFiles> ownedFiles = {};
    };
    struct Callbacks {
        std::function<void(const TFileInformations&)> fileFound;
        std::function<bool(const TFileInformations&)> acceptFile;  // unassigned: accept
        std::function<void(const std::string&)> changeFolder;
        std::function<void(const TStatistics&)> statistics;
    };

    TFileSearch(Settings settings, Callbacks callbacks);
    ~TFileSearch();

    // Walks the tree; false when any folder could not be listed (or the walk was stopped).
    bool Run(std::stop_token stop = {});

    // Threads that list folders ahead of the walk; 0 lists each folder when its turn comes.
    void setListingThreads(unsigned threads) { m_listingThreads = threads; }

    // Every folder that could not be listed, in walk order.
    const std::vector<std::string>& failedFolders() const { return m_failedFolders; }
    bool stopped() const { return m_stopped; }

  private:
    struct LocalDay {
        int year, month, day;
        auto operator<=>(const LocalDay&) const = default;
    };

    void walkFolder(const std::string& folder, FolderListing& listing, ListingPipeline& pipeline);
    bool passesNameTests(std::string_view foldedName, bool isFolder);
    bool ownedBySystem(const std::string& folder, std::string_view name);
    bool passesAttributeTest(std::uint32_t attributes, bool isFolder) const;
    bool passesDateTest(const FolderEntry& entry) const;
    bool passesSizeTest(std::int64_t size) const;
    bool dayMatches(const LocalDay& day) const;
    void report(const FolderEntry& entry, const std::string& folderWithSeparator, bool& firstFileOfFolder);

    Settings m_settings;
    Callbacks m_callbacks;
    MaskSet m_names;
    MaskSet m_excluded;
    LocalDay m_firstDay{};
    LocalDay m_secondDay{};
    TStatistics m_statistics;
    std::vector<std::string> m_failedFolders;
    std::string m_foldedName;
    std::vector<std::string> m_subfolders;
    std::string m_ownedPath;  // of the folder being walked, queued together
    bool m_stopped = false;
    unsigned m_listingThreads = 4;  // at most; see ListingPipeline
};

// Local calendar time of a file time.
CalendarTime calendarTimeOf(std::chrono::system_clock::time_point time);

}  // namespace zmk
