/*
 * Merges two path-sorted file lists in one pass into added, changed and removed entries. Any file
 * in or below one of the unreadable folders is dropped, whichever list it comes from.
 */
#include "install_monitor/snapshot_compare.h"

#include <algorithm>

#include "install_monitor/folder_walk.h"

namespace zmk::install_monitor {

Difference compareFiles(const std::vector<SnapshotEntry>& before, const std::vector<SnapshotEntry>& after,
                        const std::vector<std::string>& unreadable)
{
    const auto counts = [&unreadable](const SnapshotEntry& entry) {
        return std::none_of(unreadable.begin(), unreadable.end(),
                            [&entry](const std::string& folder) { return isInFolder(entry.path, folder); });
    };
    Difference difference;
    auto old = before.begin();
    auto now = after.begin();
    while (old != before.end() || now != after.end()) {
        // The before entry is taken when after is used up or its path sorts first: that path
        // exists only before, so the file was removed.
        if (now == after.end() || (old != before.end() && snapshotPathLess(*old, *now))) {
            if (counts(*old))
                difference.removed.push_back(*old);
            ++old;
        } else if (old == before.end() || snapshotPathLess(*now, *old)) {
            if (counts(*now))
                difference.added.push_back(*now);
            ++now;
        } else {
            // A path in both lists counts as changed when its size or write time differs; the
            // check uses the after entry and records both sizes.
            if ((old->size != now->size || old->writeTime != now->writeTime) && counts(*now))
                difference.changed.push_back({now->path, old->size, now->size});
            ++old;
            ++now;
        }
    }
    return difference;
}

}  // namespace zmk::install_monitor
