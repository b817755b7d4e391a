/*
 * Keeps the records a clean leaves besides its deletions. It reserves a uniquely named, empty
 * cleaning log before anything is removed. It merges this run into the all-time statistics and
 * stores them, appends paths to the path ignore list without duplicates, and deletes the volumes
 * of an archive whose backup failed. Each function reports its own failure on standard error and
 * returns a result for the caller to check. lifetimeStatistics builds the figures that
 * storeStatistics later writes.
 */
#include "cli/clean_bookkeeping.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "common/console_text.h"
#include "cli/output_escaping.h"
#include "common/date_time.h"
#include "common/file_io.h"
#include "common/list_file.h"
#include "common/locale_formats.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "main/archive/stored_names.h"
#include "main/filters/filter_database.h"
#include "main/results/cleaning_log.h"
#include "platform/platform.h"
#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "settings/settings_statistics.h"

namespace zmk::cli {

std::optional<ReservedLog> reserveCleaningLog(const std::string& folder, Platform& platform)
{
    FileSystem& files = platform.fileSystem();
    ReservedLog log;
    log.stamp = dateTimeStampNow(platform.locale().localeFormats());
    log.path = cleaningLogPath(folder, log.stamp);
    constexpr std::string_view kExtension = ".zmk";
    // The stem is the path without its last four characters, the ".zmk" extension. If "X.zmk" is
    // taken, the loop tries "X (2).zmk", then "X (3).zmk", and so on, until describe finds no such
    // file.
    const std::string stem = log.path.substr(0, log.path.size() - kExtension.size());
    for (int number = 2; files.describe(log.path); ++number)
        log.path = stem + " (" + std::to_string(number) + ")" + std::string(kExtension);
    // The very write that fills it at the end: a file beside it, renamed over it.
    if (!writeListFile(log.path, {})) {
        printText(stderr, "zamiatek-cli clean: cannot write the cleaning log %s: nothing was deleted\n",
                  escapedForLine(log.path).c_str());
        return std::nullopt;
    }
#ifndef _WIN32
    // The filled log keeps the permissions of this file: the user's alone.
    std::error_code ignored;
    // Any error is ignored: the reserved log is kept even when its permissions cannot be narrowed.
    std::filesystem::permissions(filesystemPath(log.path),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ignored);
#endif
    return log;
}

LifetimeStatistics lifetimeStatistics(Platform& platform, std::chrono::system_clock::time_point scanStarted,
                                      std::int64_t filesDeleted, std::int64_t bytesDeleted)
{
    SettingsStore& store = platform.settingsStore();
    const LocaleFormats formats = platform.locale().localeFormats();
    LifetimeStatistics statistics;
    // Read again now, not at start: a window or another clean may have stored theirs meanwhile.
    statistics.filesDeleted =
        listSum({readStoreValue(store, StoreKey::Usunieto, "ListBox"), std::to_string(filesDeleted)});
    // A missing or unreadable count starts from 0, so the first stored scan becomes 1. At
    // LLONG_MAX the count stays where it is rather than overflowing.
    long long scans = parseStoredNumber(readStoreValue(store, StoreKey::Skanowan, "Liczba")).value_or(0);
    if (scans < LLONG_MAX)
        ++scans;
    statistics.scans = std::to_string(scans);
    // The byte total is summed the same way as the file count, and the size text is then made from
    // that sum, so the two figures always agree.
    statistics.bytesDeleted =
        listSum({readStoreValue(store, StoreKey::Skanowan, "Skasowano"), std::to_string(bytesDeleted)});
    statistics.sizeDeleted = kilobyteMegabyteText(decimalValue(statistics.bytesDeleted), formats);
    const std::tm started = localTimeOf(scanStarted).value_or(std::tm{});
    const std::string date = formatShortDate(started, formats);
    const std::string time = formatLongTime(started, formats);
    statistics.lastScan = date + ", " + time;
    // These are two forms of one moment: the comma form is for display and the log, the
    // blank-separated form is for the store.
    statistics.lastScanStored = date + " " + time;
    return statistics;
}

bool storeStatistics(const LifetimeStatistics& statistics, SettingsStore& store)
{
    // These are positional: the values must follow the member order of StoredStatistics, or
    // figures land under the wrong keys.
    const StoredStatistics stored{statistics.scans,
                                  statistics.bytesDeleted,
                                  statistics.lastScanStored,
                                  statistics.sizeDeleted,
                                  true,
                                  statistics.filesDeleted};
    if (writeStatistics(store, stored))
        return true;
    printText(stderr, "zamiatek-cli clean: cannot store the usage statistics\n");
    return false;
}

bool addToPathIgnoreList(const std::vector<std::string>& paths, Platform& platform)
{
    const std::string list = joinPath(filterFolder(platform.systemFolders()), kPathIgnoreFile);
    std::vector<std::string> entries;
    if (platform.fileSystem().fileExists(list)) {
        auto read = readListFile(list);
        if (!read) {
            printText(stderr, "zamiatek-cli clean: cannot read the path ignore list '%s'\n", list.c_str());
            return false;
        }
        entries = std::move(*read);
    }
    // Entries are compared by key, not by raw text, so two spellings that pathComparisonKey maps
    // alike count as one. A path repeated within `paths` is added only once.
    std::unordered_set<std::string> listed;
    for (const std::string& entry : entries)
        listed.insert(pathComparisonKey(entry));
    const std::size_t before = entries.size();
    for (const std::string& path : paths) {
        if (listed.insert(pathComparisonKey(path)).second)
            entries.push_back(path);
    }
    // When nothing new was added, the list is not rewritten at all, so this step cannot fail.
    if (entries.size() == before || writeListFile(list, entries))
        return true;
    printText(stderr, "zamiatek-cli clean: cannot write the path ignore list '%s'\n", list.c_str());
    return false;
}

void removeFailedBackup(const std::string& archivePath, FileSystem& files)
{
    constexpr int kVolumeNames = 1000;  // .zmb, then .002 to .999
    for (int volume = 1; volume < kVolumeNames; ++volume) {
        const std::string path = volume == 1 ? archivePath : archive::volumePath(archivePath, volume);
        // The first missing volume ends the search, since volumes follow the archive in unbroken
        // order. A volume that cannot be deleted does not stop the loop; the next one is still
        // tried.
        if (!files.describe(path))
            return;
        if (files.deleteFile(path))
            printText(stderr, "zamiatek-cli clean: removed the failed backup's archive %s\n",
                      escapedForLine(path).c_str());
        else
            printText(stderr, "zamiatek-cli clean: cannot remove the failed backup's archive %s\n",
                      escapedForLine(path).c_str());
    }
}

}  // namespace zmk::cli
