/*
 * Walks the chosen folders into a sorted list of files, each path once, with size and last-write
 * time in 100 ns ticks. rootsToWalk first drops chosen folders that lie inside other chosen ones.
 * Nesting is tested by isInFolder, which compares comparison keys after trailing separators are
 * stripped. On each folder change the search records whether that folder is excluded and which
 * file names in it are excluded, and the file callback reads that state, so the exclusions are
 * worked out once per folder.
 */
#include "install_monitor/folder_walk.h"

#include <algorithm>
#include <chrono>

#include "common/paths.h"
#include "main/scan/easy_file_search.h"

namespace zmk::install_monitor {
namespace {

std::string withoutTrailingSeparator(std::string path)
{
    // The root ("/", "C:\") keeps its separator.
    while (path.size() > 1 && isPathSeparator(path.back()) && !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    return path;
}

std::int64_t hundredNanoseconds(FileTime time)
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // floor, unlike a plain cast, rounds a time before the epoch down rather than toward zero.
    return std::chrono::floor<Ticks>(time.time_since_epoch()).count();
}

}  // namespace

bool isInFolder(std::string_view path, std::string_view folder)
{
    const std::string pathKey = pathComparisonKey(withoutTrailingSeparator(std::string(path)));
    const std::string folderKey = pathComparisonKey(withoutTrailingSeparator(std::string(folder)));
    // An empty folder contains nothing, not even an empty path.
    if (folderKey.empty())
        return false;
    if (pathKey == folderKey)
        return true;
    const std::string below = withTrailingSeparator(folderKey);
    // The added separator keeps siblings out: with folder C:\a, C:\a\b is inside but C:\ab is not.
    return pathKey.size() > below.size() && pathKey.starts_with(below);
}

std::vector<std::string> rootsToWalk(const std::vector<std::string>& chosen)
{
    std::vector<std::string> roots;
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (chosen[i].empty())
            continue;
        // Example: for C:\a, C:\a\b, C:\a only the first stays; the second lies below it, and the
        // third equals it and comes later.
        bool covered = false;
        for (std::size_t j = 0; j < chosen.size() && !covered; ++j) {
            if (i == j || chosen[j].empty())
                continue;
            // Of two equal folders the first stays.
            covered = isInFolder(chosen[i], chosen[j]) && (!isInFolder(chosen[j], chosen[i]) || j < i);
        }
        if (!covered)
            roots.push_back(chosen[i]);
    }
    return roots;
}

WalkResult walkFolders(const std::vector<std::string>& roots, const WalkExclusions& excluded, std::stop_token stop,
                       const WalkProgress& progress)
{
    WalkResult result;
    const auto excludedFolder = [&excluded](const std::string& path) {
        return std::any_of(excluded.folders.begin(), excluded.folders.end(),
                           [&path](const std::string& folder) { return isInFolder(path, folder); });
    };
    // The names of the excluded files in the folder being reported, found once per folder.
    const auto excludedNamesIn = [&excluded](const std::string& folder) {
        std::vector<std::string> names;
        for (const std::string& file : excluded.files) {
            const std::string holder = parentFolder(file);
            // Inclusion both ways means both paths have the same comparison key.
            if (isInFolder(holder, folder) && isInFolder(folder, holder))  // the same folder
                names.push_back(pathComparisonKey(fileNameOf(file)));
        }
        return names;
    };
    for (const std::string& root : rootsToWalk(roots)) {
        if (stop.stop_requested())
            break;
        // A root inside an excluded folder is skipped whole, without a search.
        if (excludedFolder(root))
            continue;
        TEasyFileSearch search;
        search.RootPath = withTrailingSeparator(root);
        search.FileNames = {"*"};
        search.SearchOptions = kAllOptions;
        // The folder whose entries are being reported; one test per folder, not per file.
        bool inExcluded = false;
        std::vector<std::string> excludedNames;
        search.OnChangeFolder = [&](const std::string& folder) {
            // The file callback reads this state for the files that follow, until the next folder
            // change.
            inExcluded = excludedFolder(folder);
            excludedNames = inExcluded ? std::vector<std::string>{} : excludedNamesIn(folder);
            if (inExcluded)
                return;
            // Excluded folders are neither counted nor passed to progress.
            ++result.folderCount;
            if (progress)
                progress(static_cast<std::int64_t>(result.files.size()), folder);
        };
        const auto isExcludedName = [&excludedNames](const std::string& name) {
            return !excludedNames.empty() && std::find(excludedNames.begin(), excludedNames.end(),
                                                       pathComparisonKey(name)) != excludedNames.end();
        };
        search.OnAcceptFile = [&](const TFileInformations& found) {
            if (!found.isFolder() && !inExcluded && !isExcludedName(found.Name))
                result.files.push_back(
                    {found.fullPath(), found.Size, hundredNanoseconds(found.Seen.lastWriteTime)});
            return false;  // taken here; nothing more to report
        };
        search.Execute(stop);
        for (const std::string& failed : search.FailedFolders())
            if (!excludedFolder(failed))
                result.failedFolders.push_back(failed);
    }
    result.stopped = stop.stop_requested();
    // Sorting first lets unique drop every repeat of a path and keep one entry for it.
    std::sort(result.files.begin(), result.files.end(), snapshotPathLess);
    result.files.erase(
        std::unique(result.files.begin(), result.files.end(),
                    [](const SnapshotEntry& a, const SnapshotEntry& b) { return a.path == b.path; }),
        result.files.end());
    return result;
}

}  // namespace zmk::install_monitor
