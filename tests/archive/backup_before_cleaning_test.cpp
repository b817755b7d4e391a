// A backup before a cleaning: what it stores is what the scan saw, and its
// record of what it stored is what the cleaning may delete.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "archive/archive_fixture.h"
#include "common/file_io.h"

namespace zmk::test {
namespace {

using namespace std::chrono_literals;

class BackupBeforeCleaning : public ArchiveFixture {
  protected:
    SeenFile seenNow(const std::string& path) { return seenFileOf(*files.describe(path)); }
    bool skippedAsChanged(const std::string& path) const
    {
        for (const SkippedFile& skipped : engine.Skipped())
            if (skipped.path == path && skipped.reason == SkipReason::ChangedSinceSeen)
                return true;
        return false;
    }
};

#ifndef _WIN32
// (A Windows scan's listing tells no change time, so there the backup holds a
// file to the size and date the scan saw, and the deletion to what it stored.)
TEST_F(BackupBeforeCleaning, StoresAndRecordsOnlyTheFilesAsTheScanSawThem)
{
    const std::string kept = write("kept.tmp", "as the scan saw it");
    const std::string rewritten = write("rewritten.tmp", "old content");
    const std::string swapped = write("swapped.tmp", "junk");
    const std::string unseen = write("unseen.tmp", "came from a saved list");
    const std::string secret = write("secret.key", "TOP SECRET KEY BYTES");
    for (const std::string& path : {kept, rewritten, swapped})
        engine.SeenFiles.add(path, seenNow(path));

    // After the scan: one file rewritten with its old size and date (its
    // change time moves on at the next tick of the system's clock), one
    // swapped for a link to a file its owner keeps to himself.
    std::this_thread::sleep_for(20ms);
    write("rewritten.tmp", "new content");
    ASSERT_EQ(seenNow(rewritten).size, engine.SeenFiles.find(rewritten)->size);
    ASSERT_EQ(seenNow(rewritten).lastWriteTime, engine.SeenFiles.find(rewritten)->lastWriteTime);
    std::filesystem::remove(swapped);
    if (!makeSymbolicLink(secret, swapped, false))
        GTEST_SKIP() << "no symbolic links here";

    engine.CompressionLevel = clNone;  // so that stored bytes would show in the archive as they are
    EXPECT_TRUE(engine.Backup({kept, rewritten, swapped, unseen}, archive));

    EXPECT_TRUE(skippedAsChanged(rewritten));
    EXPECT_TRUE(skippedAsChanged(swapped));
    EXPECT_EQ(engine.FileCount(), 2);
    EXPECT_EQ(read(archive).find("TOP SECRET KEY"), std::string::npos);
    EXPECT_EQ(read(archive).find("new content"), std::string::npos);

    const FileStamps& stored = engine.Stored();
    EXPECT_EQ(stored.size(), 2u);
    ASSERT_NE(stored.find(kept), nullptr);
    EXPECT_EQ(*stored.find(kept), seenNow(kept));
    ASSERT_NE(stored.find(unseen), nullptr);
    EXPECT_EQ(*stored.find(unseen), seenNow(unseen));
    EXPECT_EQ(stored.find(rewritten), nullptr);
    EXPECT_EQ(stored.find(swapped), nullptr);
}
#endif

// A file the backup could not take (gone when its turn came) is not on its
// record, whatever is at its path later.
TEST_F(BackupBeforeCleaning, RecordsNothingOfAFileItPassedOver)
{
    const std::string stays = write("stays.tmp", "1");
    const std::string away = write("away.tmp", "2");
    engine.SeenFiles.add(away, seenNow(away));
    std::filesystem::rename(away, path("elsewhere.tmp"));
    EXPECT_TRUE(engine.Backup({stays, away}, archive));
    std::filesystem::rename(path("elsewhere.tmp"), away);
    EXPECT_NE(engine.Stored().find(stays), nullptr);
    EXPECT_EQ(engine.Stored().find(away), nullptr);
}

}  // namespace
}  // namespace zmk::test
