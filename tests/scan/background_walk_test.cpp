/*
 * Tests BackgroundWalk, which runs a TEasyFileSearch, signals progress through an optional
 * callback, and hands out the records it finds as batches from take or finish. The fixture writes
 * 41 empty .tmp files, one in each of 40 subfolders and one at the root. The tests compare its
 * output with a direct Execute, stop it from inside the callback, and pause and resume it.
 */
#include "main/scan/background_walk.h"

#include <atomic>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class BackgroundWalkTest : public ::testing::Test {
  protected:
    BackgroundWalkTest()
    {
        for (int i = 0; i < 40; ++i)
            folder.write("f" + std::to_string(i) + "/x" + std::to_string(i) + ".tmp", "");
        folder.write("root.tmp", "");
        search.RootPath = utf8Path(folder.path());
        search.FileNames = {"*.tmp"};
    }

    test::TempFolder folder;
    TEasyFileSearch search;
};

TEST_F(BackgroundWalkTest, DeliversTheSameRecordsInTheSameOrderAsAWalkInPlace)
{
    std::vector<std::string> inPlace;
    TEasyFileSearch direct = search;
    direct.OnFileFound = [&](TFileInformations found) { inPlace.push_back(found.fullPath()); };
    ASSERT_TRUE(direct.Execute());

    std::atomic<int> notifications{0};
    BackgroundWalk walk;
    walk.start(search, [&] { ++notifications; });
    std::vector<std::string> delivered;
    BackgroundWalk::Batch batch;
    // Takes batches until one says the walk finished; the records across all batches must match
    // the in-place walk, in order.
    do {
        batch = walk.take();
        for (const auto& found : batch.found)
            delivered.push_back(found.fullPath());
    } while (!batch.finished);
    EXPECT_EQ(delivered, inPlace);
    EXPECT_TRUE(batch.complete);
    // 40 subfolder files plus the one at the root.
    EXPECT_EQ(batch.statistics.FilesFound, 41);
    EXPECT_GE(notifications.load(), 1);
    EXPECT_FALSE(walk.running());
}

TEST_F(BackgroundWalkTest, StoppingEndsTheWalkEarlyAndSaysSo)
{
    BackgroundWalk walk;
    // stop is called from inside the callback, and the walk must then end before all 41 files are
    // found.
    walk.start(search, [&] { walk.stop(); });  // stop at the first sign of life
    const auto batch = walk.finish();
    EXPECT_TRUE(batch.finished);
    EXPECT_FALSE(batch.complete);
    EXPECT_LT(batch.statistics.FilesFound, 41);
}

TEST_F(BackgroundWalkTest, APausedWalkResumesAndFinishes)
{
    BackgroundWalk walk;
    walk.start(search);
    walk.pause();
    walk.resume();
    const auto batch = walk.finish();
    EXPECT_TRUE(batch.complete);
}

}  // namespace
}  // namespace zmk
