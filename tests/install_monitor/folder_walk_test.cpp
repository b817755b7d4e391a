/*
 * Tests the install monitor's folder walk and its snapshot comparison. rootsToWalk reduces the
 * chosen folders to a set with no repeats and no nested folders. walkFolders lists every file
 * under those roots with its size and write time, leaving out excluded folders and files,
 * reporting progress and honouring a stop token. compareFiles then sorts two such lists into
 * added, changed and removed entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/paths.h"
#include "install_monitor/folder_walk.h"
#include "install_monitor/snapshot_compare.h"
#include "support/temp_folder.h"

namespace zmk::install_monitor {
namespace {

// "a/b" with the system's separators.
std::string native(std::string path)
{
    // Tests write paths with slashes and convert them here, so the same expectations hold with
    // either separator.
    std::replace(path.begin(), path.end(), '/', nativeSeparator());
    return path;
}

std::vector<std::string> pathsOf(const std::vector<SnapshotEntry>& files)
{
    std::vector<std::string> paths;
    for (const SnapshotEntry& file : files)
        paths.push_back(file.path);
    return paths;
}

TEST(InstallMonitorWalkTest, NestedAndRepeatedFoldersAreWalkedOnce)
{
    // A folder inside another chosen one is dropped and the outer one kept, so "/a/b" goes once
    // "/a" is chosen. "/a/" and "/a" count as one folder, and the first spelling is kept.
    // Sub-folders are matched on whole names, the root covers everything, and an empty entry is
    // dropped.
    const struct {
        std::vector<std::string> chosen;
        std::vector<std::string> walked;
    } cases[] = {
        {{"/a/b", "/a", "/c"}, {"/a", "/c"}},   {{"/a/", "/a", "/a/b/c"}, {"/a/"}},
        {{"/a/b", "/a/bc"}, {"/a/b", "/a/bc"}},  // a name that begins like another is no sub-folder
        {{"/", "/usr/local"}, {"/"}},           {{"", "/x"}, {"/x"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> chosen, walked;
        for (const std::string& p : c.chosen)
            chosen.push_back(native(p));
        for (const std::string& p : c.walked)
            walked.push_back(native(p));
        EXPECT_EQ(rootsToWalk(chosen), walked) << ::testing::PrintToString(c.chosen);
    }
#ifdef _WIN32
    // On Windows, paths compare regardless of case and separator, so the lower-case outer folder,
    // given second, replaces the inner one and is kept as written.
    EXPECT_EQ(rootsToWalk({"C:\\Program Files\\App", "c:/program files"}),
              std::vector<std::string>{"c:/program files"});
#endif
}

TEST(InstallMonitorWalkTest, EveryFileOnceWithSizeHiddenOnesTooAndNothingExcluded)
{
    // The tree holds hidden files and folders, an empty file, a deep file under a non-ASCII folder
    // name, an excluded folder, and an excluded file with its lock. It also holds a file with the
    // excluded name in another folder, which must still count.
    test::TempFolder temp;
    temp.write("root/.ukryty", "12345");
    temp.write("root/bez kropki", "");
    temp.write("root/sub/głęboko/plik.txt", std::string(2048, 'x'));
    temp.write("root/sub/.ukryty folder/x", "1");
    temp.write("root/dane/Zamiatek/log.txt", "nie liczy się");
    temp.write("root/sub/Ustawienia.ini", "[nie liczy się]");      // an excluded file...
    temp.write("root/sub/Ustawienia.ini.lock", "");                // ...and its lock
    temp.write("root/sub/głęboko/Ustawienia.ini", "x");           // the same name elsewhere counts
    const std::string root = native(temp / "root");

    std::int64_t lastCount = -1;
    std::vector<std::string> announced;
    // The root is given twice and its sub-folder once more, yet each must be walked only once.
    // Excluded folders are given with a trailing separator and excluded files by full path. The
    // stop token is empty, and the callback checks that the running file count never goes down.
    const WalkResult walk =
        walkFolders({root, native(root + "/sub"), root},
                    {.folders = {native(root + "/dane/Zamiatek/")},
                     .files = {native(root + "/sub/Ustawienia.ini"), native(root + "/sub/Ustawienia.ini.lock")}},
                    {},
                    [&](std::int64_t files, const std::string& folder) {
                        EXPECT_GE(files, lastCount);
                        lastCount = files;
                        announced.push_back(folder);
                    });
    // Paths come back in byte order, so hidden names starting with a dot lead, and
    // "Ustawienia.ini" comes before "plik.txt" because capitals sort first.
    const std::vector<std::string> expected = {native(root + "/.ukryty"), native(root + "/bez kropki"),
                                               native(root + "/sub/.ukryty folder/x"),
                                               native(root + "/sub/głęboko/Ustawienia.ini"),
                                               native(root + "/sub/głęboko/plik.txt")};
    EXPECT_EQ(pathsOf(walk.files), expected);
    EXPECT_EQ(walk.files[0].size, 5);
    EXPECT_EQ(walk.files[4].size, 2048);
    EXPECT_NE(walk.files[4].writeTime, 0);
    EXPECT_TRUE(walk.failedFolders.empty());
    EXPECT_FALSE(walk.stopped);
    // root, dane, sub, sub/głęboko, sub/.ukryty folder; the excluded folder is not counted.
    EXPECT_EQ(walk.folderCount, 5);
    // There is one progress call per walked folder, matching folderCount.
    EXPECT_EQ(announced.size(), 5u);

    std::stop_source stop;
    // A stop requested before the walk begins ends it at once with no files, and an empty callback
    // is accepted.
    stop.request_stop();
    const WalkResult stopped = walkFolders({root}, {}, stop.get_token(), {});
    EXPECT_TRUE(stopped.stopped);
    EXPECT_TRUE(stopped.files.empty());
}

TEST(InstallMonitorWalkTest, TheComparisonSortsFilesIntoAddedChangedAndRemoved)
{
    // Entries are path, size and write time, and both lists are in path order. "/a/data" differs
    // only in time and "/a/rozmiar" only in size, and both count as changes. "/n/niedostępny" is
    // passed as the third argument, and its old file is not reported removed. "/n/niedostępny2"
    // only shares the start of that name, so its file counts as added. "/z/ostatni" and "/zz" sit
    // at the ends, where one list runs out before the other.
    const std::vector<SnapshotEntry> before = {
        {"/a/bez zmian", 1, 10},        {"/a/data", 1, 10},   {"/a/rozmiar", 1, 10}, {"/a/usunięty", 7, 10},
        {"/n/niedostępny/stary", 1, 1}, {"/z/ostatni", 3, 3},
    };
    const std::vector<SnapshotEntry> after = {
        {"/a/bez zmian", 1, 10}, {"/a/data", 1, 11},        {"/a/nowy", 4, 4},
        {"/a/rozmiar", 2, 10},   {"/b/nowy/głęboko", 5, 5}, {"/n/niedostępny2/nowy", 1, 1},
        {"/zz", 6, 6},
    };
    const Difference difference = compareFiles(before, after, {"/n/niedostępny"});
    EXPECT_EQ(pathsOf(difference.added),
              (std::vector<std::string>{"/a/nowy", "/b/nowy/głęboko", "/n/niedostępny2/nowy", "/zz"}));
    EXPECT_EQ(pathsOf(difference.removed), (std::vector<std::string>{"/a/usunięty", "/z/ostatni"}));
    ASSERT_EQ(difference.changed.size(), 2u);
    EXPECT_EQ(difference.changed[0].path, "/a/data");
    EXPECT_EQ(difference.changed[1].path, "/a/rozmiar");
    EXPECT_EQ(difference.changed[1].sizeBefore, 1);
    EXPECT_EQ(difference.changed[1].sizeAfter, 2);

    // Against an empty list, every entry is added, or every entry is removed.
    EXPECT_EQ(compareFiles({}, after, {}).added.size(), after.size());
    EXPECT_EQ(compareFiles(before, {}, {}).removed.size(), before.size());
}

}  // namespace
}  // namespace zmk::install_monitor
