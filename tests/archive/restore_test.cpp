// Restore: the five modes, the target path, dates, volumes and cancelling.
#include <gtest/gtest.h>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/byte_stream.h"
#include "main/archive/stored_names.h"

namespace zmk::test {
namespace {

// Each test starts from an archive at the fixture's archive path holding src/plik.txt; tests that
// need other contents call backUp again with their own list.
class Restore : public ArchiveFixture {
  protected:
    // Stores "stare" in src/plik.txt with the test time as its date.
    void SetUp() override
    {
        // These eight bytes, "archiwum", are what later checks expect back, including stream
        // position 8 and BytesDone 8.
        source = write("src" + sep + "plik.txt", "archiwum");
        backUp({source});
    }
    // The folder cel under the temp folder is where restores with a target path put their files
    // while RestoreFullPath is off.
    std::string target(const std::string& name) const { return path("cel" + sep + name); }

    // The platform separator as a one-character string, so that paths built here compare as text
    // with the names the engine reports.
    const std::string sep = std::string(1, nativeSeparator());
    std::string source;
};

TEST_F(Restore, EachModeDecidesByTheTargetsPresenceAndDate)
{
    enum Target { Missing, Older, Same };
    struct Case {
        TRestoreMode mode;
        Target target;
        bool restored;
    };
    // Every mode meets each of three target states. rmAll always restores, rmNoOverwrite only a
    // missing target, rmNewer a missing or older one, rmExisting any present one, and
    // rmExistingNewer only a present older one.
    const Case cases[] = {
        {rmAll, Missing, true},
        {rmAll, Older, true},
        {rmAll, Same, true},
        {rmNoOverwrite, Missing, true},
        {rmNoOverwrite, Older, false},
        {rmNoOverwrite, Same, false},
        {rmNewer, Missing, true},
        {rmNewer, Older, true},
        {rmNewer, Same, false},
        {rmExisting, Missing, false},
        {rmExisting, Older, true},
        {rmExisting, Same, true},
        {rmExistingNewer, Missing, false},
        {rmExistingNewer, Older, true},
        {rmExistingNewer, Same, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", target " << c.target);
        // Each row starts with no target, or the previous row's restored file would become this
        // row's target.
        std::filesystem::remove_all(temp.path() / "cel");
        const std::string restored = target("plik.txt");
        if (c.target != Missing) {
            temp.write("cel" + sep + "plik.txt", "obecny");
            // An equal date counts as not newer, so rmNewer and rmExistingNewer skip Same but
            // restore Older.
            setDosTime(restored, c.target == Older ? kTestTime - 1 : kTestTime);
        }
        std::vector<bool> decisions;
        // The handler records the engine's proposed decision without changing it. dosTime must be
        // the stored date, not the target's.
        engine.OnRestoreFile = [&](TBackupFile&, std::string&, std::int32_t dosTime, bool& doRestore) {
            EXPECT_EQ(dosTime, kTestTime);
            decisions.push_back(doRestore);
        };
        engine.RestoreMode = c.mode;
        EXPECT_TRUE(engine.Restore(archive, path("cel")));
        // The handler fires exactly once for the one archived file, even when that file is
        // skipped.
        EXPECT_EQ(decisions, std::vector<bool>{c.restored});
        EXPECT_EQ(engine.FilesDone(), c.restored ? 1 : 0);
        // There are three outcomes: the archived content, the untouched "obecny" target, or no
        // file at all when a skipped row had no target.
        if (c.restored)
            EXPECT_EQ(read(restored), "archiwum");
        else if (c.target != Missing)
            EXPECT_EQ(read(restored), "obecny");
        else
            EXPECT_FALSE(exists(restored));
    }
}

TEST_F(Restore, RestoredFilesGetTheStoredDate)
{
    // With the original gone, the restore must recreate it. dosTimeOf then shows the stored date
    // was set, not the time of writing.
    std::filesystem::remove(filesystemPathOf(source));
    EXPECT_TRUE(engine.Restore(archive, ""));  // to the stored path
    EXPECT_EQ(read(source), "archiwum");
    EXPECT_EQ(dosTimeOf(source), kTestTime);
}

TEST_F(Restore, TargetPathsKeepTheFileNameOrTheWholePathWithoutItsRoot)
{
    const std::string other = write("inny" + sep + "plik.txt", "drugi");
    backUp({source, other});

    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    // Two files of one name end in one target file; the later entry wins.
    EXPECT_EQ(read(target("plik.txt")), "drugi");
    // Both entries count as done, though only one target file remains.
    EXPECT_EQ(engine.FilesDone(), 2);

    engine.RestoreFullPath = true;
    std::string seen;
    std::vector<std::int64_t> written;
    // The stream is still open, so its position is the bytes written: 8 for "archiwum", then 5 for
    // "drugi", in archive order.
    engine.OnFileRestored = [&](TBackupFile&, std::string& name, ByteStream& stream) {
        seen = name;
        written.push_back(stream.position());  // the open target, all written
    };
    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(written, (std::vector<std::int64_t>{8, 5}));
#ifdef _WIN32
    const std::string rest = archive::listedName(other).substr(3);  // without "x:\"
#else
    const std::string rest = other.substr(1);  // without the leading "/"
#endif
    // seen holds the last entry's name, the other file's, rebuilt under cel without its root.
    EXPECT_EQ(seen, path("cel") + sep + rest);
    EXPECT_EQ(read(seen), "drugi");
}

TEST_F(Restore, AMissingArchiveGivesFalseWithoutMessageOrEvent)
{
    bool called = false;
    // A missing archive must fail before any progress event.
    engine.OnProgress = [&](TBackupFile&, const std::string&, TPercentage, bool&) { called = true; };
    EXPECT_FALSE(engine.Restore(path("brak.zmb"), path("cel")));
    EXPECT_FALSE(called);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    // Reading info from the missing archive gives an empty string and leaves FileCount at 0.
    EXPECT_EQ(engine.ReadInfo(path("brak.zmb")), "");
    EXPECT_EQ(engine.FileCount(), 0);
}

TEST_F(Restore, AnArchiveOverSeveralVolumesComesBackWhole)
{
    std::string content;
    for (int i = 0; i < 9000; ++i)
        content += std::to_string(i * 7919 % 10007) + (i % 13 == 0 ? "\n" : " ");
    const std::string big = write("duzy.txt", content);
    // This limit forces the backup across volumes. The ASSERT on kopia.003 ensures at least three
    // exist before the restore is checked.
    engine.MaxSize = 16484 + 4000;
    // A handler that does nothing keeps the backup from falling back to the engine's own dialog,
    // which the second half shows happens without one.
    engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
    backUp({source, big});
    ASSERT_TRUE(exists(path("kopia.003")));

    std::vector<int> asked;
    engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool&) { asked.push_back(disk); };
    int restoredParts = 0;
    engine.OnFileRestored = [&](TBackupFile&, std::string&, ByteStream&) { ++restoredParts; };
    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(read(target("duzy.txt")), content);
    EXPECT_EQ(dosTimeOf(target("duzy.txt")), kTestTime);
    EXPECT_EQ(engine.FilesDone(), 2);
    EXPECT_EQ(asked.front(), 2);
    // One event is counted for plik.txt, then one for each volume that duzy.txt was read from: the
    // first, plus each volume asked for.
    EXPECT_EQ(restoredParts, 1 + static_cast<int>(asked.size()) + 1);

    // Without a handler the engine asks itself, again while the volume is missing.
    engine.OnNeedDisk = nullptr;
    // Hiding kopia.002 means the request for disk 2 can never be met.
    std::filesystem::rename(filesystemPathOf(path("kopia.002")), filesystemPathOf(path("schowany")));
    // The first prompt is answered Ok; the volume is still missing, so the request comes again and
    // Cancel ends the restore.
    dialogs.answers = {MessageResult::Ok, MessageResult::Cancel};
    EXPECT_FALSE(engine.Restore(archive, path("cel2")));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].text, "Please insert disk 2 and click OK to continue.");
    // Cancelling at the prompt fails the restore without setting an error code.
    EXPECT_EQ(engine.ErrorCode(), 0);
}

TEST_F(Restore, CancelStopsAfterTheCurrentBlockKeepingWhatWasRestoredAndNothingHalfWritten)
{
    std::string content(16384 * 64, 'x');
    write("duzy.txt", content);
    backUp({source, path("duzy.txt")});
    int blocks = 0;
    engine.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage, bool&) {
        // Progress events with an empty name are not counted. plik.txt's block is the first, so
        // Cancel lands on duzy.txt's second block, after plik.txt is whole.
        if (!name.empty() && ++blocks == 3)
            sender.Cancel();
    };
    EXPECT_FALSE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_EQ(read(target("plik.txt")), "archiwum");
    EXPECT_FALSE(exists(target("duzy.txt")));
    // Only plik.txt is in cel: no partial or temporary piece of duzy.txt remains.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path() / "cel"), {}), 1);
    EXPECT_EQ(engine.FilesDone(), 1);
    EXPECT_FALSE(engine.Busy());
}

// A file is put in place after a Cancel only when the Cancel came with its
// last block: then it is whole. Cut anywhere before, the old file stays.
TEST_F(Restore, ACancelledFileIsPutInPlaceOnlyWhenItsLastBlockWasWritten)
{
    struct Case {
        int blocks;
        int cancelAt;
    };
    // blocks counts the 16384-byte blocks; cancelAt is the named progress event that calls Cancel.
    // The rows cancel at the first, a middle, the next-to-last and the last block.
    const Case cases[] = {{1, 1}, {5, 1}, {5, 4}, {5, 5}, {64, 1}, {64, 63}, {64, 64}};
    for (const std::size_t threads : {std::size_t{0}, std::size_t{2}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.blocks) + " blocks, Cancel at " + std::to_string(c.cancelAt) +
                         ", threads " + std::to_string(threads));
            std::string content;
            for (int block = 0; block < c.blocks; ++block)
                content += std::string(16384, static_cast<char>('a' + block % 26));
            const std::string file = write("duzy.txt", content);
            // The backup always runs with no worker threads, so both thread settings restore the
            // same archive.
            engine.WorkerThreads = 0;
            backUp({file});
            write("cel" + sep + "duzy.txt", "stary");
            engine.WorkerThreads = threads;
            int seen = 0;
            int restoredEvents = 0;
            engine.OnFileRestored = [&](TBackupFile&, std::string&, ByteStream&) { ++restoredEvents; };
            engine.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage, bool&) {
                if (!name.empty() && ++seen == c.cancelAt)
                    sender.Cancel();
            };
            EXPECT_FALSE(engine.Restore(archive, path("cel")));
            EXPECT_EQ(engine.ErrorCode(), 0);
            // For example, {5, 5} puts the file in place, while {5, 4} leaves "stary".
            const bool whole = c.cancelAt == c.blocks;
            EXPECT_TRUE(sameBytes(read(target("duzy.txt")), whole ? content : "stary"));
            EXPECT_EQ(engine.FilesDone(), whole ? 1 : 0);
            EXPECT_EQ(restoredEvents, whole ? 1 : 0);
            if (whole) {
                EXPECT_EQ(dosTimeOf(target("duzy.txt")), kTestTime);
            }
            // The handlers capture this row's locals by reference. Clearing them keeps the next
            // row's backUp from calling a lambda whose locals are gone.
            engine.OnProgress = nullptr;
            engine.OnFileRestored = nullptr;
        }
    }
}

TEST_F(Restore, AStreamArchiveRestoresAndVerifiesLikeAFile)
{
    // ":STREAM" makes the engine read these in-memory archive bytes through InputStream instead of
    // a file.
    MemoryStream bytes(read(archive));
    engine.InputStream = &bytes;
    EXPECT_TRUE(engine.Verify(":STREAM"));
    EXPECT_EQ(engine.FilesDone(), 1);
    EXPECT_EQ(engine.BytesDone(), 8);
    // Verify reads the archive without writing any target.
    EXPECT_FALSE(exists(target("plik.txt")));
    // Verify left the stream past the data it read, so Restore must start again from the
    // beginning.
    bytes.seek(0);
    EXPECT_TRUE(engine.Restore(":STREAM", path("cel")));
    EXPECT_EQ(read(target("plik.txt")), "archiwum");
}

}  // namespace
}  // namespace zmk::test
