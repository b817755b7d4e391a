#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "common/paths.h"
#include "platform/file_system.h"
#include "monitor/file_search/hlc_file_search.h"
#include "monitor/file_search/main_thread_calls.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// The test's thread plays the main thread: it runs the walker's calls as they come.
class HlcFileSearchTest : public ::testing::Test {
  protected:
    HlcFileSearchTest()
    {
        search.OnPathChange = [this](const std::string& path, bool&) { events.push_back("folder " + path); };
        search.OnFileFound = [this](const std::string& file, bool&) { events.push_back("file " + file); };
        search.OnStop = [this] { ++stops; };
    }

    bool runUntilStopped(int expectedStops = 1)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (stops < expectedStops && std::chrono::steady_clock::now() < until) {
            calls.runWaiting();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return stops == expectedStops;
    }
    std::string at(const std::string& relative)
    {
        return (folder.path() / std::filesystem::path(relative).make_preferred()).string();
    }
    std::ptrdiff_t indexOf(const std::string& event)
    {
        const auto found = std::find(events.begin(), events.end(), event);
        return found == events.end() ? -1 : found - events.begin();
    }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    MainThreadCalls calls{nullptr};
    ThlcFileSearch search{platform.fileSystem(), calls};
    std::vector<std::string> events;
    int stops = 0;
};

TEST_F(HlcFileSearchTest, EachFolderGivesItsFilesThenItsSubFoldersAndHiddenFoldersStayClosed)
{
    folder.write("a.tmp", "");
    folder.write(".ukryty.tmp", "");  // a hidden file is found
    folder.write("b.txt", "");
    folder.write("sub/c.tmp", "");
    folder.write("sub/deeper/d.TMP", "");  // the pattern search ignores case
    folder.write(".ukryty/e.tmp", "");     // a hidden folder is never entered
#ifdef _WIN32
    platform.fileSystem().setAttributes(at(".ukryty"), faHidden | faDirectory);
    platform.fileSystem().setAttributes(at(".ukryty.tmp"), faHidden);
#endif
    folder.write("folder.tmp/f.txt", "");  // a folder named like a junk file is no file
    search.AddSearch(at(""), "*.tmp");
    search.Start();
    ASSERT_TRUE(runUntilStopped());
    EXPECT_FALSE(search.Running());

    const std::string root = withTrailingSeparator(at(""));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front(), "folder " + root);  // the pair's start, with its separator
    std::vector<std::string> files;
    for (const std::string& event : events)
        if (event.starts_with("file "))
            files.push_back(event.substr(5));
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{at(".ukryty.tmp"), at("a.tmp"), at("sub/c.tmp"),
                                               at("sub/deeper/d.TMP")}));
    // The root's files come before its first sub-folder; a sub-folder is announced before its files.
    EXPECT_LT(indexOf("file " + at("a.tmp")), indexOf("folder " + at("sub")));
    EXPECT_LT(indexOf("folder " + at("sub")), indexOf("file " + at("sub/c.tmp")));
    EXPECT_LT(indexOf("file " + at("sub/c.tmp")), indexOf("folder " + at("sub/deeper")));
    EXPECT_EQ(indexOf("folder " + at(".ukryty")), -1);
    EXPECT_EQ(stops, 1);
}

TEST_F(HlcFileSearchTest, AFileIsFoundOnceForEveryMaskItMatchesAndAMissingStartGivesNothing)
{
    folder.write("~test.tmp", "");
    search.AddSearch(at(""), "*.tmp");
    search.AddSearch(at(""), "~*.*");
    search.AddSearch(at("brak"), "*.tmp");
    search.Start();
    ASSERT_TRUE(runUntilStopped());
    EXPECT_EQ(std::count(events.begin(), events.end(), "file " + at("~test.tmp")), 2);
    EXPECT_EQ(indexOf("folder " + withTrailingSeparator(at("brak"))), -1);
}

TEST_F(HlcFileSearchTest, AStartWhileRunningIsRefusedAndAStoppedWalkStillEndsOnce)
{
    for (int i = 0; i < 50; ++i)
        folder.write("d" + std::to_string(i) + "/x.tmp", "");
    search.AddSearch(at(""), "*.tmp");
    search.Start();
    try {
        search.Start();
        ADD_FAILURE() << "a second start";
    } catch (const EhlcFileSearch& error) {
        EXPECT_STREQ(error.what(), "ThlcFileSearch already started.");
    }
    // A stop at the third file: the walk ends there, no event follows, and the end comes once.
    int files = 0;
    search.OnFileFound = [&](const std::string& file, bool&) {
        events.push_back("file " + file);
        if (++files == 3) {
            search.Stop();
            search.Stop();
        }
    };
    ASSERT_TRUE(runUntilStopped());
    EXPECT_EQ(files, 3);
    // A new start after the end walks again.
    events.clear();
    search.Start();
    ASSERT_TRUE(runUntilStopped(2));
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.starts_with("file "); }),
              50);
}

TEST_F(HlcFileSearchTest, GoingAwayInTheMiddleOfAWalkWaitsForNothingAndCallsNothing)
{
    for (int i = 0; i < 20; ++i)
        folder.write("d" + std::to_string(i) + "/x.tmp", "");
    {
        ThlcFileSearch going{platform.fileSystem(), calls};
        going.OnFileFound = [this](const std::string& file, bool&) { events.push_back(file); };
        going.AddSearch(at(""), "*.tmp");
        going.Start();
        calls.runWaiting();
    }  // its worker waits for a call the main thread never runs
    const std::size_t seen = events.size();
    calls.runWaiting();  // nothing of it is left to run
    EXPECT_EQ(events.size(), seen);
}

}  // namespace
}  // namespace zmk
