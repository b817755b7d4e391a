/*
 * Breadth-first walk engine. Run queues the root in a ListingPipeline and takes the listings back
 * in queue order. walkFolder announces each folder, then tests every entry: name masks first on
 * the case-folded name, then attributes, date, size and system ownership. Entries that pass go to
 * report, and the folder's subfolders are queued after its last entry. report lets acceptFile veto
 * a record before it is counted in the statistics, which are delivered once at the end.
 * calendarTimeOf turns file times into local calendar fields for the records.
 */
#include "main/scan/file_search.h"

#include <ctime>

#include "common/case_fold.h"
#include "common/date_time.h"
#include "common/paths.h"
#include "main/scan/listing_pipeline.h"
#include "platform/folder_reader.h"

namespace zmk {
namespace {

// Each row pairs an attribute bit with the option that selects entries carrying it.
constexpr std::uint32_t kSelectableAttributes[][2] = {
    {faReadOnly, okLookForReadOnlyFile}, {faHidden, okLookForHiddenFile},   {faSysFile, okLookForSystemFile},
    {faDirectory, okLookForDirectory},   {faArchive, okLookForArchiveFile},
};

bool isSeparator(char c)
{
    // A forward slash counts as a separator beside the native one.
    return c == '/' || c == nativeSeparator();
}

}  // namespace

CalendarTime calendarTimeOf(std::chrono::system_clock::time_point time)
{
    CalendarTime calendar;
    const auto local = localTimeOf(time);
    // When the local conversion fails, every field stays zero.
    if (!local)
        return calendar;
    const auto sinceEpoch = time.time_since_epoch();
    // floor keeps the remainder between 0 and 999 even before the epoch; for example, -1250 ms
    // gives -2 s and a remainder of 750 ms.
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
        sinceEpoch - std::chrono::floor<std::chrono::seconds>(sinceEpoch));
    calendar.year = static_cast<std::uint16_t>(local->tm_year + 1900);
    calendar.month = static_cast<std::uint16_t>(local->tm_mon + 1);
    calendar.dayOfWeek = static_cast<std::uint16_t>(local->tm_wday);
    calendar.day = static_cast<std::uint16_t>(local->tm_mday);
    calendar.hour = static_cast<std::uint16_t>(local->tm_hour);
    calendar.minute = static_cast<std::uint16_t>(local->tm_min);
    // tm_sec may be 60 on a leap second, so it is clamped to 59.
    calendar.second = static_cast<std::uint16_t>(std::min(local->tm_sec, 59));
    calendar.millisecond = static_cast<std::uint16_t>(milliseconds.count());
    return calendar;
}

TFileSearch::TFileSearch(Settings settings, Callbacks callbacks)
    : m_settings(std::move(settings)),
      m_callbacks(std::move(callbacks)),
      m_names(m_settings.fileNames),
      m_excluded(m_settings.excludedFiles)
{
    // Dates are compared by local calendar day only. A failed conversion yields the day of an
    // all-zero tm.
    auto dayOf = [](std::chrono::system_clock::time_point time) {
        const auto local = localTimeOf(time).value_or(std::tm{});
        return LocalDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
    };
    m_firstDay = dayOf(m_settings.firstDate);
    m_secondDay = dayOf(m_settings.secondDate);
}

TFileSearch::~TFileSearch() = default;

bool TFileSearch::Run(std::stop_token stop)
{
    const auto started = std::chrono::steady_clock::now();
    m_statistics = {};
    m_failedFolders.clear();
    // Resetting here lets Run be called again on the same engine.
    m_stopped = false;

    if (m_settings.ownedFiles)
        m_settings.ownedFiles->scanStarts(m_settings.rootPath);
    auto lister = createFolderLister(m_settings.rootPath);
    ListingPipeline pipeline(*lister, m_listingThreads);
    pipeline.push(m_settings.rootPath);
    while (auto listed = pipeline.next()) {
        // Stop is checked between folders: a listing already taken is dropped unwalked, and the
        // statistics are still delivered.
        if (stop.stop_requested()) {
            m_stopped = true;
            break;
        }
        walkFolder(listed->folder, *listed->listing, pipeline);
    }

    m_statistics.ElapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count();
    if (m_callbacks.statistics)
        m_callbacks.statistics(m_statistics);
    return m_failedFolders.empty() && !m_stopped;
}

void TFileSearch::walkFolder(const std::string& folder, FolderListing& listing, ListingPipeline& pipeline)
{
    // A Skipped listing is neither announced nor recorded as failed.
    if (listing.status() == FolderListing::Status::Skipped)
        return;
    // The folder is announced as given: the root as set, a sub-folder without a trailing separator.
    if (m_callbacks.changeFolder)
        m_callbacks.changeFolder(folder);
    if (listing.status() == FolderListing::Status::Failed) {
        m_failedFolders.push_back(folder);
        return;
    }

    // The path ends with exactly one separator, so "a/b" becomes "a/b/" and "./" stays as it is.
    const std::string listed =
        !folder.empty() && isSeparator(folder.back()) ? folder : folder + nativeSeparator();
    const bool walkSubfolders = m_settings.options.contains(okIncludeSubfolder);
    bool firstFileOfFolder = true;
    for (const FolderListing::Entry& entry : listing.entries()) {
        const bool isFolder = entry.kind == EntryKind::Folder;
        if (entry.kind == EntryKind::Other)
            continue;  // sockets, devices, FIFOs and dangling links are never reported
        const std::string_view name = listing.name(entry);
        // Subfolders are queued before the name tests, so a mask that rejects a folder's name does
        // not keep the walk out of it. Links to folders are never queued.
        if (isFolder && walkSubfolders && !entry.isLink)
            m_subfolders.push_back(listed + std::string(name));

        // The reused buffer avoids an allocation per entry. The name tests run before describe, so
        // rejected names never cost a describe call.
        m_foldedName.clear();
        appendFoldedCase(m_foldedName, name);
        if (!passesNameTests(m_foldedName, isFolder))
            continue;
        const auto described = listing.describe(entry);
        if (!described || described->kind == EntryKind::Other)
            continue;  // vanished, or replaced by something else, since the listing
        if (passesAttributeTest(described->attributes, isFolder) && passesDateTest(*described) &&
            passesSizeTest(static_cast<std::int64_t>(described->size)) && !ownedBySystem(listed, name))
            report(*described, listed, firstFileOfFolder);
    }
    // Children are queued after all entries, in listing order, and push leaves m_subfolders empty
    // for the next folder.
    pipeline.push(m_subfolders);
    // A listing that broke off keeps what it reported and queued, yet its folder also counts as
    // failed.
    if (listing.brokeOff())
        m_failedFolders.push_back(folder);
}

bool TFileSearch::ownedBySystem(const std::string& folder, std::string_view name)
{
    if (!m_settings.ownedFiles)
        return false;
    // folder already ends with a separator.
    m_ownedPath.assign(folder).append(name);
    return m_settings.ownedFiles->owns(m_ownedPath);
}

bool TFileSearch::passesNameTests(std::string_view foldedName, bool isFolder)
{
    // Exclusion wins over every name mask.
    if (m_excluded.matchesFolded(foldedName))
        return false;
    // A folder also passes whenever the name list holds "*.*", whatever matchesFolded says.
    return m_names.matchesFolded(foldedName) || (isFolder && m_names.holdsStarDotStar());
}

bool TFileSearch::passesAttributeTest(std::uint32_t attributes, bool isFolder) const
{
    const TOptions& options = m_settings.options;
    // Only files pass through okLookForAnyFile. A folder needs one of its attribute bits to be
    // selected; for example, a folder marked only faArchive passes only with okLookForArchiveFile.
    if (!isFolder && options.contains(okLookForAnyFile))
        return true;
    for (const auto& [bit, option] : kSelectableAttributes)
        if ((attributes & bit) != 0 && options.contains(static_cast<TOptionsKind>(option)))
            return true;
    return false;
}

bool TFileSearch::dayMatches(const LocalDay& day) const
{
    switch (m_settings.dateKind) {
        // Between includes both ends, and the second day is used only here. Before and after are
        // strict.
        case dfkBetween: return m_firstDay <= day && day <= m_secondDay;
        case dfkBefore: return day < m_firstDay;
        case dfkAfter: return day > m_firstDay;
        case dfkSame: return day == m_firstDay;
    }
    return false;
}

bool TFileSearch::passesDateTest(const FolderEntry& entry) const
{
    if (!m_settings.filter.contains(fkFilterOnDate))
        return true;
    auto matches = [this](FileTime time) {
        const auto local = localTimeOf(time).value_or(std::tm{});
        return dayMatches(LocalDay{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday});
    };
    switch (m_settings.dateAccess) {
        case dfakCreatedFiles: return matches(entry.creationTime);
        case dfakModifiedFiles: return matches(entry.lastWriteTime);
        case dfakOpenedFiles: return matches(entry.lastAccessTime);
        case dfakAnyFiles:
            // Any passes if the creation, write or access day matches.
            return matches(entry.creationTime) || matches(entry.lastWriteTime) ||
                   matches(entry.lastAccessTime);
    }
    return false;
}

bool TFileSearch::passesSizeTest(std::int64_t size) const
{
    if (!m_settings.filter.contains(fkFilterOnSize))
        return true;
    // Both kinds include the limit: a size of 100 with a limit of 100 passes either way.
    return m_settings.sizeKind == sfkSmallerOrEqualTo ? size <= m_settings.size : size >= m_settings.size;
}

void TFileSearch::report(const FolderEntry& entry, const std::string& folderWithSeparator,
                         bool& firstFileOfFolder)
{
    TFileInformations record;
    record.Name = entry.name;
    record.Path = folderWithSeparator;
    record.Attr = entry.attributes;
    // Folders are reported with size 0.
    record.Size = entry.kind == EntryKind::Folder ? 0 : static_cast<std::int64_t>(entry.size);
    record.CreationTime = calendarTimeOf(entry.creationTime);
    record.LastAccessTime = calendarTimeOf(entry.lastAccessTime);
    record.LastWriteTime = calendarTimeOf(entry.lastWriteTime);
    record.Seen = seenFileOf(entry);
    record.IsSymbolicLink = entry.isSymbolicLink;
    // A vetoed entry is neither counted nor reported.
    if (m_callbacks.acceptFile && !m_callbacks.acceptFile(record))
        return;
    if (entry.kind == EntryKind::Folder) {
        ++m_statistics.FoldersFound;
    } else {
        ++m_statistics.FilesFound;
        // A folder counts once, at its first accepted file; subfolders never mark it.
        if (firstFileOfFolder) {
            ++m_statistics.FoldersWithFiles;
            firstFileOfFolder = false;
        }
    }
    if (m_callbacks.fileFound)
        m_callbacks.fileFound(record);
}

}  // namespace zmk
