#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zmk {
class FileSystem;
class Platform;
class SettingsStore;
}  // namespace zmk

// What a clean keeps besides the files: its log, the usage statistics, the
// path ignore list, and what a failed backup left.
namespace zmk::cli {

// The cleaning log's file, made before anything is backed up or deleted, so
// that a folder that takes no file stops the clean while nothing is lost.
struct ReservedLog {
    std::string path;
    std::string stamp;  // when it was made, as the log says
};

// Makes an empty log file in the folder, under a name no other log has (a log
// of the same second gets " (2)" before its extension). nullopt after saying
// on standard error that the folder takes none.
std::optional<ReservedLog> reserveCleaningLog(const std::string& folder, Platform& platform);

// The all-time statistics with this run in them, as the window shows them:
// the stored figures as they are now, the scan counted and the deletions added.
struct LifetimeStatistics {
    std::string filesDeleted;    // Label15
    std::string scans;           // Label16
    std::string bytesDeleted;    // Label20
    std::string sizeDeleted;     // Label26: kilobyte-and-megabyte text
    std::string lastScan;        // Label22: date, comma, time
    std::string lastScanStored;  // as the store holds it: date, blank, time
};
LifetimeStatistics lifetimeStatistics(Platform& platform, std::chrono::system_clock::time_point scanStarted,
                                      std::int64_t filesDeleted, std::int64_t bytesDeleted);
// Stores them under the window's keys with the settings layer's write; false
// after saying on standard error that the store refused them.
bool storeStatistics(const LifetimeStatistics& statistics, SettingsStore& store);

// Appends the paths that are not on it yet to the path ignore list beside the
// filter database, as the window's scan does with the files its size limit
// takes. False after saying on standard error that the list could not be
// read or written.
bool addToPathIgnoreList(const std::vector<std::string>& paths, Platform& platform);

// Removes the archive of a backup that failed, and the volumes it went on
// to: its name was free when the backup began, and its volumes follow it in
// order. Says on standard error what it removed or could not remove.
void removeFailedBackup(const std::string& archivePath, FileSystem& files);

}  // namespace zmk::cli
