/*
 * Drives TEasyFileSearch over a small temporary tree and collects every callback into a WalkResult
 * through the fixture. The tree holds hidden entries, nested folders with non-ASCII names and a
 * mixed-case extension. Each test sets the public fields (options, masks, exclusions, filters,
 * root), calls walk(), and checks the reported relative paths, the announced folders, the
 * statistics and the failed folders. Further tests add symbolic links, a FIFO, a sparse file,
 * pseudo file systems and an unreadable folder, and check what the walk enters and what it
 * reports. The fixture's callbacks capture this, so they only work while the fixture lives.
 */
#include "main/scan/easy_file_search.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

// Everything one Execute call produced; walk() resets it before each run so an earlier run leaves
// nothing behind.
struct WalkResult {
    std::vector<std::string> reported;  // full paths, relative to the root, in report order
    std::vector<std::string> folders;   // OnChangeFolder arguments, as given
    std::vector<TFileInformations> records;
    TStatistics statistics;
    // Execute's return value; the missing-root and unreadable-folder tests expect false when a
    // folder could not be read.
    bool complete = false;
    // FailedFolders() read after the run, each entry spelled as the folder was announced.
    std::vector<std::string> failed;
};

class WalkerTest : public ::testing::Test {
  protected:
    WalkerTest()
    {
        // Three root files (one hidden by its leading dot), a subfolder with a nested non-ASCII
        // folder whose file has an upper-case extension, a hidden folder, and a folder whose name
        // holds a dot; a.tmp and dok/stary.tmp are 4 and 2 bytes.
        folder.write("a.tmp", "1234");
        folder.write("README", "x");
        folder.write(".ukryty.tmp", "");
        folder.write("dok/raport.doc", "");
        folder.write("dok/stary.tmp", "12");
        folder.write("dok/głęboki/zażółć.TMP", "");
        folder.write(".cache/x.tmp", "");
        folder.write("pusty.d/nic.txt", "");
        search.RootPath = root();
        search.OnFileFound = [this](TFileInformations found) {
            result.records.push_back(found);
            // Drops the root and the one character after it, so root()/dok/stary.tmp is reported
            // as dok/stary.tmp.
            result.reported.push_back(found.fullPath().substr(root().size() + 1));
        };
        search.OnChangeFolder = [this](std::string path) { result.folders.push_back(path); };
        search.OnStatistics = [this](TStatistics stats) { result.statistics = stats; };
    }

    // Serves both as the walk's root and as the prefix stripped from reported paths.
    std::string root() const { return utf8Path(folder.path()); }
    WalkResult& walk()
    {
        // The callbacks append into result, so without this reset a second walk in one test would
        // mix two runs.
        result = {};
        result.complete = search.Execute();
        result.failed = search.FailedFolders();
        return result;
    }
    // Order-free view for tests that check only which entries came, not in what order.
    std::set<std::string> reportedSet() const { return {result.reported.begin(), result.reported.end()}; }

    test::TempFolder folder;
    TEasyFileSearch search;
    WalkResult result;
};

TEST_F(WalkerTest, DefaultsAreThoseOfTheComponent)
{
    // A fresh instance, so the fixture's RootPath and callbacks do not hide the defaults;
    // setVersion is expected to leave Version unchanged.
    TEasyFileSearch fresh;
    EXPECT_EQ(fresh.Version(), "TEasyFileSearch v1.03");
    fresh.setVersion("other");
    EXPECT_EQ(fresh.Version(), "TEasyFileSearch v1.03");
    EXPECT_EQ(fresh.SearchOptions, kAllOptions);
    EXPECT_EQ(fresh.FilterKind, TFilter{});
    EXPECT_EQ(fresh.DateFilterFileAccess, dfakAnyFiles);
    EXPECT_EQ(fresh.DateFilterKind, dfkSame);
    EXPECT_EQ(fresh.SizeFilterKind, sfkSmallerOrEqualTo);
    EXPECT_EQ(fresh.SizeFilterSize, 0);
    EXPECT_EQ(fresh.FileNames, std::vector<std::string>{"*.*"});
    EXPECT_TRUE(fresh.ExcludedFiles.empty());
    EXPECT_EQ(fresh.RootPath, "./");
}

TEST_F(WalkerTest, WalksBreadthFirstAndAnnouncesFoldersAsGiven)
{
    // Five .tmp files sit in four folders (root, dok, dok/głęboki, .cache); the upper-case .TMP
    // counts too, so matching ignores case, and FoldersFound stays 0 because no folder name ends
    // in .tmp.
    search.FileNames = {"*.tmp"};
    walk();
    EXPECT_TRUE(result.complete);
    ASSERT_FALSE(result.folders.empty());
    EXPECT_EQ(result.folders[0], root());  // no separator added to the announcement
    // The deepest folder is announced last, as breadth-first order requires.
    EXPECT_EQ(result.folders.back(), root() + "/dok/głęboki");
    // Each record's Path ends with a separator, unlike the announced folder names.
    for (const auto& record : result.records)
        EXPECT_EQ(record.Path.back(), '/');
    EXPECT_EQ(reportedSet(), (std::set<std::string>{"a.tmp", ".ukryty.tmp", "dok/stary.tmp",
                                                    "dok/głęboki/zażółć.TMP", ".cache/x.tmp"}));
    // Level by level: the depth of reported entries never decreases.
    auto depth = [](const std::string& path) { return std::count(path.begin(), path.end(), '/'); };
    // With a depth comparison, is_sorted passes only when no entry is followed by a shallower one.
    EXPECT_TRUE(std::is_sorted(result.reported.begin(), result.reported.end(),
                               [&](const auto& a, const auto& b) { return depth(a) < depth(b); }));
    EXPECT_EQ(result.statistics.FilesFound, 5);
    EXPECT_EQ(result.statistics.FoldersWithFiles, 4);
    EXPECT_EQ(result.statistics.FoldersFound, 0);
}

TEST_F(WalkerTest, OptionsDecideWhatIsWalkedAndWhatQualifies)
{
    // Options, masks and exclusions are all set in every case, so nothing carries over on the
    // shared search.
    struct Case {
        const char* what;
        TOptions options;
        std::vector<std::string> names;
        std::vector<std::string> excluded;
        std::set<std::string> expected;
    };
    // The hidden option is left out, and the tree's files carry no read-only or archive attribute,
    // so nothing qualifies.
    const TOptions noHidden{okIncludeSubfolder, okLookForReadOnlyFile, okLookForArchiveFile};
    const std::vector<Case> cases{
        {"without sub-folders only the root is listed",
         {okLookForAnyFile},
         {"*.tmp"},
         {},
         {"a.tmp", ".ukryty.tmp"}},
        {"*.* wants a dot in file names; folders pass through the list holding *.* itself",
         {okIncludeSubfolder, okLookForAnyFile, okLookForDirectory},
         {"*.*"},
         {"*.tmp", "*.doc", "*.txt"},
         {"dok", "dok/głęboki", ".cache", "pusty.d"}},
        {"hidden folders are walked although hidden entries do not qualify; nothing else here has an "
         "attribute",
         noHidden,
         {"*.tmp"},
         {},
         {}},
        {"any-file reports hidden files without the hidden option",
         {okIncludeSubfolder, okLookForAnyFile},
         {"*.tmp"},
         {},
         {"a.tmp", ".ukryty.tmp", "dok/stary.tmp", "dok/głęboki/zażółć.TMP", ".cache/x.tmp"}},
        {"a hidden folder matching a name mask is reported through the hidden option",
         {okIncludeSubfolder, okLookForHiddenFile},
         {".c*"},
         {},
         {".cache"}},
        {"an excluded folder is not reported but still walked",
         {okIncludeSubfolder, okLookForAnyFile, okLookForDirectory},
         {"*"},
         {"dok", "*.doc", ".*", "*.d", "*.txt", "a.*", "readme"},
         {"dok/stary.tmp", "dok/głęboki", "dok/głęboki/zażółć.TMP", ".cache/x.tmp"}},
    };
    for (const Case& c : cases) {
        search.SearchOptions = c.options;
        search.FileNames = c.names;
        search.ExcludedFiles = c.excluded;
        walk();
        EXPECT_TRUE(result.complete) << c.what;
        EXPECT_EQ(reportedSet(), c.expected) << c.what;
    }
}

TEST_F(WalkerTest, FolderRecordsHaveSizeZeroAndCountAsFolders)
{
    // Only dok can match, and with only the directory option no file qualifies; ElapsedMs is
    // copied into the expected value, so only the counts are compared: one folder and no files.
    search.SearchOptions = {okIncludeSubfolder, okLookForDirectory};
    search.FileNames = {"dok"};
    walk();
    ASSERT_EQ(result.records.size(), 1u);
    EXPECT_EQ(result.records[0].Size, 0);
    EXPECT_NE(result.records[0].Attr & 0x10u, 0u);
    EXPECT_EQ(result.statistics, (TStatistics{0, 0, 1, result.statistics.ElapsedMs}));
}

TEST_F(WalkerTest, AcceptVetoSkipsTheEntryAndItsCount)
{
    search.FileNames = {"*.tmp"};
    // Returning false for a.tmp drops it from the reports and from FilesFound: 5 minus 1 gives 4.
    search.OnAcceptFile = [](TFileInformations found) { return found.Name != "a.tmp"; };
    walk();
    EXPECT_EQ(reportedSet().count("a.tmp"), 0u);
    EXPECT_EQ(result.statistics.FilesFound, 4);
}

TEST_F(WalkerTest, SizeAndDateFiltersUse64BitSizesAndWholeDays)
{
    // The inner scope closes the stream before resize_file changes the size.
    const fs::path big = folder.path() / "duży.tmp";
    {
        std::ofstream(big, std::ios::binary).put('x');
    }
    std::error_code error;
    fs::resize_file(big, 3LL << 30, error);  // sparse: 3 GiB without the disk space
    if (error)
        GTEST_SKIP() << "no sparse files here";

    // 3 GiB is above the 2 GiB bound and every other .tmp file is at most 4 bytes, so only the big
    // file passes; 3 << 30 does not fit in 32 bits, which the exact Size check depends on.
    search.FileNames = {"*.tmp"};
    search.FilterKind = {fkFilterOnSize};
    search.SizeFilterKind = sfkBiggerOrEqualTo;
    search.SizeFilterSize = 2LL << 30;
    walk();
    ASSERT_EQ(result.reported, std::vector<std::string>{"duży.tmp"});
    EXPECT_EQ(result.records[0].Size, 3LL << 30);

    // dfkSame on the modification date: any time of that day matches.
    const auto day = std::chrono::sys_days{std::chrono::year{2005} / 4 / 5};
    const auto lateThatDay =
        std::chrono::system_clock::time_point(day) + std::chrono::hours{12} + std::chrono::minutes{34};
    // a.tmp is set to 12:34 while the filter date is 12:00, so dfkSame has to compare whole days;
    // the other files keep the time they were written.
    fs::last_write_time(folder.path() / "a.tmp", fs::file_time_type::clock::from_sys(lateThatDay));
    search.FilterKind = {fkFilterOnDate};
    search.DateFilterFileAccess = dfakModifiedFiles;
    search.DateFilterKind = dfkSame;
    search.DateFilterFirstDate = std::chrono::system_clock::time_point(day) + std::chrono::hours{12};
    walk();
    EXPECT_EQ(result.reported, std::vector<std::string>{"a.tmp"});
    EXPECT_EQ(result.records[0].LastWriteTime.year, 2005);
    // dfkBefore reports nothing: a.tmp falls on the filter day itself and the other files were
    // written now.
    search.DateFilterKind = dfkBefore;
    walk();
    EXPECT_TRUE(result.reported.empty());
    // dfkAfter leaves out a.tmp, which is on the filter day, and takes the other .tmp files
    // written now.
    search.DateFilterKind = dfkAfter;
    walk();
    EXPECT_EQ(reportedSet().count("a.tmp"), 0u);
    EXPECT_GE(result.reported.size(), 4u);
}

TEST_F(WalkerTest, AMissingRootFailsWithOneAnnouncementAndZeroCounts)
{
    // A root that does not exist is still announced once and recorded as failed, and Execute
    // returns false.
    search.RootPath = root() + "/brak";
    walk();
    EXPECT_FALSE(result.complete);
    EXPECT_EQ(result.folders, std::vector<std::string>{root() + "/brak"});
    EXPECT_EQ(result.failed, std::vector<std::string>{root() + "/brak"});
    EXPECT_EQ(
        result.statistics.FilesFound + result.statistics.FoldersFound + result.statistics.FoldersWithFiles,
        0);
}

TEST_F(WalkerTest, LinksAreNotFollowedNothingLoopsAndSpecialFilesAreNeverReported)
{
    // A link from dok back to the root would loop if followed, and the /proc link would leave the
    // tree; link.tmp is still reported as an entry, and the FIFO kolejka.tmp matches the mask yet
    // is absent from the expected set.
    fs::create_directory_symlink(folder.path(), folder.path() / "dok" / "pętla");
    fs::create_directory_symlink("/proc", folder.path() / "proc-link");
    fs::create_symlink(folder.path() / "a.tmp", folder.path() / "link.tmp");
    ASSERT_EQ(mkfifo((folder / "kolejka.tmp").c_str(), 0600), 0);
    search.FileNames = {"*.tmp"};
    walk();
    EXPECT_TRUE(result.complete);
    EXPECT_EQ(reportedSet(), (std::set<std::string>{"a.tmp", ".ukryty.tmp", "dok/stary.tmp",
                                                    "dok/głęboki/zażółć.TMP", ".cache/x.tmp", "link.tmp"}));
}

// The mount points of the file systems of a type, as mounted now.
std::vector<std::string> mountedAs(const std::string& type)
{
    std::vector<std::string> points;
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string field, point, mountType;
        // The fifth whitespace-separated field of a mountinfo line is the mount point; a shorter
        // line leaves its last field read.
        for (int i = 0; i < 5 && fields >> field; ++i)
            point = field;
        // Skips the optional fields, which end at a lone "-".
        while (fields >> field && field != "-") {
        }
        // The field after the separator is the file system type.
        if (fields >> mountType && mountType == type)
            points.push_back(point);
    }
    return points;
}

// proc and sysfs are known by their type and by their magic number alike;
// devtmpfs (the usual /dev) only by its type as mounted.
TEST_F(WalkerTest, PseudoFileSystemsAreNeverEntered)
{
    // /proc and /sys are fixed, while devtmpfs mount points come from the live mount table.
    std::vector<std::string> roots = {"/proc", "/sys"};
    for (const std::string& dev : mountedAs("devtmpfs"))
        roots.push_back(dev);
    for (const std::string& pseudo : roots) {
        search.RootPath = pseudo;
        search.FileNames = {"*"};
        walk();
        // Not even the root is announced, unlike the missing-root case, so these roots are refused
        // before any listing.
        EXPECT_TRUE(result.reported.empty()) << pseudo;
        EXPECT_TRUE(result.folders.empty()) << pseudo;
    }
}

// Root reads every folder, so the walk runs in a child that drops to the
// unprivileged "nobody" user first; the child reports through its exit code.
TEST_F(WalkerTest, AnUnreadableFolderIsRecordedAndTheWalkGoesOn)
{
    // A file in a second folder next to the closed one shows that the walk went on.
    folder.write("zamknięty/tajny.tmp", "");
    folder.write("zzz/po.tmp", "");
    // With no permissions the folder can only be read by root, which the child below gives up.
    fs::permissions(folder.path() / "zamknięty", fs::perms::none);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child works on its own copy of the fixture, and its gtest failures would not reach the
    // parent, so every check folds into the exit status: 10 when it cannot drop privileges, 1 for
    // a wrong result, 0 when all is well.
    if (pid == 0) {
        // The group is changed first because once the user id is dropped the group can no longer
        // be changed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        search.FileNames = {"*.tmp"};
        walk();
        const bool failedRight = result.failed == std::vector<std::string>{root() + "/zamknięty"};
        const bool wentOn =
            reportedSet().count("zzz/po.tmp") == 1 && reportedSet().count("dok/głęboki/zażółć.TMP") == 1;
        const bool announced =
            std::count(result.folders.begin(), result.folders.end(), root() + "/zamknięty") == 1;
        // All four must hold: the walk reports incomplete, only the closed folder failed, files
        // past it were found, and it was announced exactly once.
        _exit(!result.complete && failedRight && wentOn && announced ? 0 : 1);
    }
    int status = 0;
    // The parent only checks that the child exited normally with status 0.
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zmk
