// Backup: which files are stored, in what order, and how a run reports itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/backup_source_resolver.h"
#include "main/archive/byte_stream.h"
#include "main/archive/stored_names.h"

namespace zmk::test {
namespace {

using archive::FileSpecResolver;

// Builds repeatable content that switches every 4096 bytes between stretches drawn from only the
// four letters a to d, which compress well, and full-range bytes, which barely compress. The same
// size and seed always give the same bytes, because std::mt19937 is fully specified by the
// standard. For example, i = 5000 gives (5000 / 4096) % 2 = 1, a random byte, and i = 9000 gives 2
// % 2 = 0, a letter.
std::string mixedContent(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] =
            (i / 4096) % 2 == 0 ? static_cast<char>('a' + generator() % 4) : static_cast<char>(generator());
    return bytes;
}

// Adds resolve, which runs FileSpecResolver against the fixture's fake file system alone, so a
// test can check which names a backup would take without writing an archive.
class Backup : public ArchiveFixture {
  protected:
    std::vector<std::string> resolve(const std::vector<std::string>& specs, bool incremental = false,
                                     const std::string& archivePath = {})
    {
        FileSpecResolver resolver(files, archivePath, incremental);
        // The specs are added one by one and names() gives the merged result, so a name reached by
        // several specs is the resolver's to list once, as the first test checks.
        for (const auto& spec : specs)
            resolver.add(spec);
        return resolver.names();
    }
};

// Within one folder the order is the file system's; only the folder order is fixed.
std::vector<std::string> sortedWithinFolders(std::vector<std::string> names)
{
    // Works through runs of consecutive names that share a parent folder and sorts each run on its
    // own. For example, [x/b, x/a, y/c] becomes [x/a, x/b, y/c]. Only neighbouring names are
    // grouped, so a folder that appears twice with another folder between them is sorted as two
    // separate runs.
    for (std::size_t start = 0; start < names.size();) {
        std::size_t end = start + 1;
        while (end < names.size() && parentFolder(names[end]) == parentFolder(names[start]))
            ++end;
        std::sort(names.begin() + static_cast<std::ptrdiff_t>(start),
                  names.begin() + static_cast<std::ptrdiff_t>(end));
        start = end;
    }
    return names;
}

// kopia.txt is given as the archive path in every case, which is why "*.txt" yields a.txt but
// never kopia.txt, even though that name matches the mask.
TEST_F(Backup, SpecsResolveToFilesSubfoldersFirstEachOnceNeverTheArchive)
{
    write("a.txt", "1");
    write("b.log", "2");
    write("sub/c.txt", "3");
    write("sub/deeper/d.txt", "4");
    write("kopia.txt", "");  // stands for the archive being written

    struct Case {
        const char* what;
        std::vector<std::string> specs;
        std::vector<std::string> expected;
    };
    const std::string sep(1, nativeSeparator());
    const std::string d = "sub" + sep + "deeper" + sep + "d.txt";
    const Case cases[] = {
        {"mask in one folder", {path("*.txt")}, {path("a.txt")}},
        {"subfolders come before the folder's own files, at every depth",
         {path("*.txt") + " /s"},
         {path(d), path("sub" + sep + "c.txt"), path("a.txt")}},
        {"a file named twice and again by a mask is listed once",
         {path("b.log"), path("b.log"), path("*.log")},
         {path("b.log")}},
        {"a missing file and an empty name part give nothing", {path("brak.txt"), path("sub") + sep}, {}},
        {"*.* matches every name", {path("sub" + sep + "deeper" + sep + "*.*")}, {path(d)}},
        {"? stands for one character, case does not matter", {path("?.TXT")}, {path("a.txt")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh resolver through resolve, so names from one case never carry
        // over into the next.
        EXPECT_EQ(sortedWithinFolders(resolve(c.specs, false, path("kopia.txt"))), c.expected);
    }
}

// The file is opened by its own name; the archive stores the name lower-cased
// on Windows (A-Z only), as it is on Linux.
TEST_F(Backup, StoredNamesKeepTheirCaseOnLinuxAndAreLowerCasedOnWindows)
{
    // The name mixes letter cases and has letters outside A to Z. The resolver must return it
    // unchanged on every platform; only the name stored in the archive differs.
    const std::string file = write("Raport ZAŻÓŁĆ.TXT", "x");
    EXPECT_EQ(resolve({file}), std::vector<std::string>{file});
    engine.SaveFileID = true;
    backUp({file});
    IdList list;
    engine.ReadInfo(archive, &list);
    ASSERT_EQ(list.size(), 1u);
    const std::string stored = parseIdListLine(*list.begin())->name;
#ifdef _WIN32
    // Only A to Z are lowered: "RAPORT" and ".TXT" become lower case, while Ż, Ó, Ł and Ć keep
    // their case.
    EXPECT_EQ(fileNameOf(stored), "raport zaŻÓŁĆ.txt");
#else
    EXPECT_EQ(stored, file);
#endif
}

TEST_F(Backup, IncrementalTakesOnlyFlaggedFilesAndClearsTheFlagOfEveryStoredFile)
{
    const std::string flagged = write("nowy.txt", "nowy");
    write("stary.txt", "stary");
    // The fake file system reports only nowy.txt as flagged, so stary.txt must be passed over, and
    // only the flag of the stored file may be cleared, as flagCleared records.
    files.archiveFlagged = {flagged};
    engine.setBackupMode(bmIncremental);
    EXPECT_TRUE(engine.SetArchiveFlag);
    backUp({path("*.txt")});
    EXPECT_EQ(engine.FileCount(), 1);
    EXPECT_EQ(files.flagCleared, std::vector<std::string>{flagged});
    engine.setBackupMode(bmAll);
    EXPECT_TRUE(engine.SetArchiveFlag);  // bmAll leaves it alone
}

TEST_F(Backup, ProgressRunsFromZeroToHundredAndCountsEveryByte)
{
    // 100000 bytes make six full blocks of 16384 bytes and one of 1696, seven in all. The empty
    // pusty.bin adds no bytes, so BytesDone and TotalSize are both 100000, yet it still counts as
    // one of the two files done.
    const std::string file = write("plik.bin", mixedContent(100000, 1));
    write("pusty.bin", "");
    std::vector<std::pair<std::string, int>> calls;
    engine.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage percent, bool&) {
        calls.emplace_back(name, percent);
    };
    backUp({path("*.bin")});
    ASSERT_GE(calls.size(), 9u);  // start, seven blocks, end
    EXPECT_EQ(calls.front(), std::make_pair(std::string(), 0));
    EXPECT_EQ(calls.back(), std::make_pair(std::string(), 100));
    EXPECT_EQ(calls[1].first, file);  // as found; only the stored name is lower-cased on Windows
    // Progress may stay level between calls but must never go back.
    for (std::size_t i = 1; i < calls.size(); ++i)
        EXPECT_LE(calls[i - 1].second, calls[i].second);
    EXPECT_EQ(engine.BytesDone(), 100000);
    EXPECT_EQ(engine.TotalSize(), 100000);
    EXPECT_EQ(engine.FilesDone(), 2);
    EXPECT_FALSE(engine.Busy());
}

TEST_F(Backup, WorkerThreadsNeverChangeTheArchiveBytes)
{
    // The files run from 0 bytes to 351000 bytes, each with its own seed, so the set ranges from
    // an empty file to files of many blocks.
    for (int i = 0; i < 40; ++i)
        write("f" + std::to_string(i) + ".bin", mixedContent(static_cast<std::size_t>(i * 9000), i));
    std::string reference;
    for (std::size_t threads : {0, 1, 2, 5}) {
        for (TCompressionLevel level : {clFastest, clDefault}) {
            engine.WorkerThreads = threads;
            engine.CompressionLevel = level;
            MemoryStream out;
            engine.OutputStream = &out;
            // ":STREAM" sends the archive to the in-memory stream, so each run's bytes can be
            // compared without reading files back.
            ASSERT_TRUE(engine.Backup({path("*.bin")}, ":STREAM"));
            // Only the clFastest runs are compared: the first, with no worker threads, sets the
            // reference, and the runs with 1, 2 and 5 threads must match it byte for byte. The
            // clDefault runs are only required to succeed.
            if (level == clFastest) {
                if (reference.empty())
                    reference = out.bytes();
                EXPECT_TRUE(sameBytes(out.bytes(), reference)) << threads << " threads";
            }
        }
    }
}

TEST_F(Backup, CancelStopsBeforeTheNextBlockAndLeavesNoEndMarker)
{
    write("a.bin", mixedContent(200000, 3));
    write("b.bin", mixedContent(200000, 4));
    int blocks = 0;
    engine.OnProgress = [&](TBackupFile& sender, const std::string& name, TPercentage, bool&) {
        // Calls with an empty name are the start and end reports, so the counter counts blocks
        // only. Cancel in the third block's report leaves exactly three blocks done.
        if (!name.empty() && ++blocks == 3)
            sender.Cancel();
    };
    EXPECT_FALSE(engine.Backup({path("*.bin")}, archive));
    EXPECT_EQ(engine.ErrorCode(), 0);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(engine.BytesDone(), 3 * 16384);
    EXPECT_EQ(engine.FilesDone(), 1);  // the file cut short counts, as the format's engine counts it
    // The archive ends right after the third block: no terminator, no end marker.
    const std::string bytes = read(archive);
    EXPECT_NE(bytes.substr(bytes.size() - 8), std::string(8, '\0'));

    // The Continue argument of OnProgress stops it the same way.
    blocks = 0;
    // blocks is reset because both lambdas share the same counter by reference. Setting goOn to
    // false in the second block's report leaves two blocks done.
    engine.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage, bool& goOn) {
        if (!name.empty() && ++blocks == 2)
            goOn = false;
    };
    EXPECT_FALSE(engine.Backup({path("*.bin")}, archive));
    EXPECT_EQ(engine.BytesDone(), 2 * 16384);
}

TEST_F(Backup, DeclinedDiskPromptEndsTheBackupWithoutEndMarker)
{
    write("duzy.bin", mixedContent(16384 * 8, 5));
    engine.MaxSize = 20000;
    // clNone with a MaxSize of 20000 spreads 131072 bytes over several volumes. The fake dialogs
    // answer OK to the prompt for disk 2 and Cancel to the prompt for disk 3, so kopia.002 is
    // written and kopia.003 never is.
    engine.CompressionLevel = clNone;
    dialogs.answers = {MessageResult::Ok, MessageResult::Cancel};
    EXPECT_FALSE(engine.Backup({path("duzy.bin")}, archive));
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Please insert disk 2 and click OK to continue.");
    EXPECT_EQ(dialogs.shown[1].text, "Please insert disk 3 and click OK to continue.");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::OkCancel);
    EXPECT_TRUE(exists(path("kopia.002")));
    EXPECT_FALSE(exists(path("kopia.003")));
    const std::string second = read(path("kopia.002"));
    // The second volume ends with 12 as a little-endian 32-bit number, which is the length of
    // "NEXT:DISK003", followed by that text, naming the disk that was declined.
    EXPECT_EQ(second.substr(second.size() - 16), le32(12) + "NEXT:DISK003");
    EXPECT_EQ(engine.ErrorCode(), 0);
}

}  // namespace
}  // namespace zmk::test
