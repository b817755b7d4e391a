#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zmk {
class FileSystem;
}

namespace zmk::install_monitor {

// One file as a snapshot saw it. The write time is in 100 ns steps since
// 1970-01-01 (the finest the Windows file system keeps).
struct SnapshotEntry {
    std::string path;
    std::int64_t size = 0;
    std::int64_t writeTime = 0;
    bool operator==(const SnapshotEntry&) const = default;
};

// What was below the watched folders at one moment. The files are sorted by
// path (snapshotPathLess) with no path twice.
struct Snapshot {
    std::int64_t takenAt = 0;                // seconds since 1970-01-01
    std::vector<std::string> roots;          // the watched folders, as chosen
    std::vector<std::string> failedFolders;  // folders that could not be read
    std::int64_t folderCount = 0;            // folders walked
    std::vector<SnapshotEntry> files;
    bool operator==(const Snapshot&) const = default;
};

// The order of a snapshot's files: bytewise, so that it is the same on every run.
inline bool snapshotPathLess(const SnapshotEntry& a, const SnapshotEntry& b)
{
    return a.path < b.path;
}

// A path as one line of the store: '\' and every control byte escaped, so that
// any byte of a name but NUL survives.
std::string escapePath(std::string_view path);
// nullopt for an escape that escapePath never writes.
std::optional<std::string> unescapePath(std::string_view text);

// The store's text: a header line with the format's version, the fields, one
// line per file and an end line with the count, so that a cut file is seen.
std::string serializeSnapshot(const Snapshot& snapshot);
// nullopt when the text is not a whole snapshot of a known version.
std::optional<Snapshot> parseSnapshot(std::string_view text);

enum class StoreState { Missing, Loaded, Damaged };
struct StoredSnapshot {
    StoreState state = StoreState::Missing;
    Snapshot snapshot;
};
// Reads the store file: Missing when there is none, Damaged when it is there but unreadable or not a
// snapshot.
StoredSnapshot loadSnapshot(FileSystem& files, const std::string& path);
// Replaces the store file atomically; false when it could not be written.
bool storeSnapshot(const std::string& path, const Snapshot& snapshot);

}  // namespace zmk::install_monitor
