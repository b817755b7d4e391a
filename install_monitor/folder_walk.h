#pragma once

#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "install_monitor/snapshot.h"

namespace zmk::install_monitor {

// True when path is folder itself or lies below it (native case and separator rules).
bool isInFolder(std::string_view path, std::string_view folder);

// The folders to walk for the chosen ones: each once, none that lies inside
// another chosen one (it is walked with that one), in the chosen order.
std::vector<std::string> rootsToWalk(const std::vector<std::string>& chosen);

// Called on the walking thread as each folder is entered: the files seen so far and the folder.
using WalkProgress = std::function<void(std::int64_t files, const std::string& folder)>;

struct WalkResult {
    std::vector<SnapshotEntry> files;        // sorted by path, each once
    std::vector<std::string> failedFolders;  // could not be read
    std::int64_t folderCount = 0;
    bool stopped = false;
};

// What a walk leaves out: whole folders, and single files (full paths).
struct WalkExclusions {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// Every file below the roots (existing folders), hidden ones too, with its size
// and last-write time. Nothing in or below an excluded folder is taken, nor an
// excluded file.
WalkResult walkFolders(const std::vector<std::string>& roots, const WalkExclusions& excluded, std::stop_token stop,
                       const WalkProgress& progress);

}  // namespace zmk::install_monitor
