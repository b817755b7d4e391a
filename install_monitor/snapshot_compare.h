#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "install_monitor/snapshot.h"

namespace zmk::install_monitor {

struct ChangedFile {
    std::string path;
    std::int64_t sizeBefore = 0;
    std::int64_t sizeAfter = 0;
};

// What differs between two snapshots' files, each list sorted by path.
struct Difference {
    std::vector<SnapshotEntry> added;
    std::vector<ChangedFile> changed;  // size or last-write time differ
    std::vector<SnapshotEntry> removed;
};

// One pass over both sorted lists. Files in or below an unreadable folder are
// left out: a folder that could not be read says nothing of what is in it.
Difference compareFiles(const std::vector<SnapshotEntry>& before, const std::vector<SnapshotEntry>& after,
                        const std::vector<std::string>& unreadable);

}  // namespace zmk::install_monitor
