// Failures: every error code with its text, the failures that abandon the
// calling command, and damaged archives, which must end in one of those and
// never in a crash, a hang or a write outside the target folder.
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <random>
#include <set>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/byte_stream.h"
#include "main/archive/stored_names.h"

namespace zmk::test {
namespace {

// These texts are compared exactly with what the engine reports. The cases below pair them with
// codes: 1 with kFileData, 3 with kCannotRead, 4 with kCannotCreate, 5 with kNotABackup, 6 with
// kCompression and 7 with kIdListFile.
const std::string kFileData = "Nie można odczytać danych z pliku kopii zapasowej !";
const std::string kCannotRead = "Nie można odczytać pliku kopii zapasowej !";
const std::string kCannotCreate = "Nie można utworzyć kopii zapasowej pliku !";
const std::string kNotABackup = "To nie jest plik kopii zapasowej programu Zamiatek !";
const std::string kCompression = "Błąd przy kompresji pliku kopii zapasowej !";
const std::string kIdListFile = "Nie można utworzyć tymczasowego pliku, aby zapisać dane ID !";

// Bytes no codec makes smaller: every full piece of them is a raw block.
std::string incompressible(std::size_t size)
{
    // The fixed seed gives the same bytes on every run, so volume splits and block layouts repeat.
    std::mt19937 generator(13);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string header(std::int32_t fileCount = 1)
{
    // Three little-endian 32-bit integers, the third being the file count.
    return le32(0) + le32(100) + le32(fileCount);
}

std::string record(const std::string& name, const std::string& stream, std::int32_t dosTime = 0x32851234)
{
    // Each record is the name's length, the name's bytes, the DOS time, and then the entry stream
    // exactly as given.
    return le32(static_cast<std::int32_t>(name.size())) + name + le32(dosTime) + stream;
}

class ArchiveErrors : public ArchiveFixture {
  protected:
    std::string sep = std::string(1, nativeSeparator());

    void writeArchive(const std::string& bytes) { temp.write("kopia.zmb", bytes); }
    // What an operation ended with: its ErrorCode and reported text, or the
    // text of the failure that abandoned it.
    struct Outcome {
        bool result = false;
        std::int32_t code = 0;
        std::string text;
        bool abandoned = false;
    };
    // Either the operation returns, and its ErrorCode and the single reported error are recorded,
    // or it throws BackupAbandoned, and only the failure's text is kept. In both cases the engine
    // must no longer be busy.
    Outcome run(const std::function<bool()>& operation)
    {
        errors.clear();
        Outcome outcome;
        try {
            outcome.result = operation();
        } catch (const BackupAbandoned& failure) {
            outcome.abandoned = true;
            outcome.text = failure.what();
        }
        EXPECT_FALSE(engine.Busy());
        if (!outcome.abandoned) {
            outcome.code = engine.ErrorCode();
            EXPECT_LE(errors.size(), 1u);  // reported once, at the end
            if (!errors.empty()) {
                EXPECT_EQ(errors[0].first, outcome.code);
                outcome.text = errors[0].second;
            }
        }
        return outcome;
    }
    Outcome restore()
    {
        // Every restore goes into the "cel" folder under the temporary folder.
        return run([&] { return engine.Restore(archive, path("cel")); });
    }
    Outcome backup(const std::vector<std::string>& specs)
    {
        return run([&] { return engine.Backup(specs, archive); });
    }
    Outcome readInfo()
    {
        // ReadInfo's own result is not used; success is judged by ErrorCode being 0.
        return run([&] {
            IdList list;
            engine.ReadInfo(archive, &list);
            return engine.ErrorCode() == 0;
        });
    }
};

TEST_F(ArchiveErrors, EveryErrorCodeComesWithItsTextOnce)
{
    const std::string good = write("dobry.txt", std::string(20000, 'a'));
    struct Case {
        const char* what;
        std::function<Outcome()> provoke;
        std::int32_t code;
        const std::string& text;
    };
    const Case cases[] = {
        {"1: a stored file shrinks while it is read",
         [&] {
             // The first progress call that carries a file name truncates the 1 MiB file to zero
             // bytes, so reading it comes up short.
             const std::string shrinking = write("maleje.bin", std::string(1 << 20, 'b'));
             engine.WorkerThreads = 0;
             engine.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage, bool&) {
                 if (!name.empty())
                     std::filesystem::resize_file(filesystemPathOf(shrinking), 0);
             };
             return backup({shrinking});
         },
         1, kFileData},
        {"1: a restored file cannot be created (a folder is in the way)",
         [&] {
             backup({good});
             // A folder at the restored file's own path keeps the file from being created.
             std::filesystem::create_directories(filesystemPathOf(path("cel" + sep + "dobry.txt")));
             return restore();
         },
         1, kFileData},
        {"1: a stored name that climbs out of the target",
         [&] {
             // This name would land beside "cel", so the check for poza.txt after every case shows
             // it was never written.
             writeArchive(header() + record(".." + sep + "poza.txt", entryStream({{-2, "zz"}})) + le32(0));
             return restore();
         },
         1, kFileData},
        {"3: ReadInfo cannot open the archive",
         [&] {
             // The case relies on files.ghosts to make opening the archive fail.
             files.ghosts = {archive};
             return readInfo();
         },
         3, kCannotRead},
        {"4: the archive cannot be created",
         [&] { return run([&] { return engine.Backup({good}, path("brak" + sep + "k.zmb")); }); }, 4,
         kCannotCreate},
        {"4: a volume limit that leaves no room for a block",
         [&] {
             engine.MaxSize = 16484;
             return backup({good});
         },
         4, kCannotCreate},
#ifndef _WIN32
        // The null device takes every write but cannot be flushed to a disk.
        {"4: the archive cannot be flushed to the disk",
         [&] { return run([&] { return engine.Backup({good}, "/dev/null"); }); }, 4, kCannotCreate},
#endif
        {"4: a negative volume limit",
         [&] {
             engine.MaxSize = -1;
             return backup({good});
         },
         4, kCannotCreate},
        {"5: ReadInfo of a file that is no archive",
         [&] {
             writeArchive("zwykły tekst, nie archiwum");
             return readInfo();
         },
         5, kNotABackup},
        {"5: ReadInfo of an ID list with a wrong magic",
         [&] {
             writeArchive(header(0) + record("FILE:LIST", "XYZ\0" + le32(0)) + le32(0));
             return readInfo();
         },
         5, kNotABackup},
        {"5: ReadInfo of an ID list whose block is not zlib data",
         [&] {
             writeArchive(header(0) + record("FILE:LIST", entryStream({{5, "abcde"}})) + le32(0));
             return readInfo();
         },
         5, kNotABackup},
        {"6: deflate refuses the level",
         [&] {
             // This level lies outside the named TCompressionLevel values.
             engine.CompressionLevel = static_cast<TCompressionLevel>(7);
             return backup({good});
         },
         6, kCompression},
        {"6: a block that is not zlib data",
         [&] {
             // The same non-zlib block as in the ReadInfo case, now under an ordinary file name,
             // ends in code 6 on restore instead of 5.
             writeArchive(header() + record(good, entryStream({{5, "abcde"}})) + le32(0));
             return restore();
         },
         6, kCompression},
        {"7: no temporary file for the ID list",
         [&] {
             files.refuseTempFiles = true;
             engine.SaveFileID = true;
             return backup({good});
         },
         7, kIdListFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case may change these settings or leave files behind, so each one is reset first.
        engine.MaxSize = 0;
        engine.SaveFileID = false;
        engine.CompressionLevel = clFastest;
        engine.OnProgress = nullptr;
        files.ghosts.clear();
        files.refuseTempFiles = false;
        // Removing any archive left over lets the check for codes 4 and 7 see whether this case
        // wrote one.
        std::filesystem::remove_all(temp.path() / "cel");
        std::filesystem::remove(temp.path() / "kopia.zmb");
        const Outcome outcome = c.provoke();
        EXPECT_FALSE(outcome.abandoned) << outcome.text;
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.code, c.code);
        EXPECT_EQ(outcome.text, c.text);
        EXPECT_FALSE(exists(path("poza.txt")));
        // Codes 4 and 7 must refuse before any archive file exists.
        if (c.code == 4 || c.code == 7) {
            EXPECT_FALSE(exists(archive)) << "nothing is written before the refusal";
        }
    }
}

TEST_F(ArchiveErrors, WithoutOnErrorTheEngineShowsItsOwnErrorBox)
{
    // With no OnError handler, the error goes to a dialog box instead.
    engine.OnError = nullptr;
    EXPECT_FALSE(engine.Backup({write("a.txt", "a")}, path("brak" + sep + "k.zmb")));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, kCannotCreate);
    EXPECT_EQ(dialogs.shown[0].title, "Błąd");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
}

TEST_F(ArchiveErrors, SomeFailuresAbandonTheCallingCommand)
{
    const std::string good = write("dobry.txt", std::string(40000, 'a'));
    struct Case {
        const char* what;
        std::function<Outcome()> provoke;
        std::string text;
    };
    const std::string ghost = path("widmo.txt");
    const Case cases[] = {
        {"a listed file cannot be opened for sizing",
         [&] {
             // The ghost is listed after a good file, so the failure comes while the listed files
             // are opened for sizing.
             files.ghosts = {ghost};
             return backup({good, ghost});
         },
         openFailureText(ghost)},
        {"the archive's header cannot be read",
         [&] {
             // Only two of the header's three integers are present.
             writeArchive(le32(0) + le32(5));
             return restore();
         },
         kCannotRead},
        {"an entry being skipped has a wrong magic",
         [&] {
             // Restore abandons on this wrong magic, while ReadInfo reports code 5 for a wrong
             // magic in the ID list.
             writeArchive(header(0) + record("FILE:LIST", "EC3\0" + le32(0)) + le32(0));
             return restore();
         },
         kNotABackup},
        {"a continuation volume cannot be opened",
         [&] {
             // Raw blocks: one a volume whatever the codec.
             const std::string noise = incompressible(40000);
             // 40000 incompressible bytes under a 20000-byte limit spill into a second volume, and
             // the empty OnNeedDisk handler lets the backup carry on.
             engine.MaxSize = 20000;
             engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool&) {};
             backup({write("szum.bin", noise)});
             std::filesystem::remove(temp.path() / "kopia.002");
             files.ghosts = {path("kopia.002")};
             return restore();
         },
         openFailureText(path("kopia.002"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        files.ghosts.clear();
        const Outcome outcome = c.provoke();
        EXPECT_TRUE(outcome.abandoned);
        EXPECT_EQ(outcome.text, c.text);
        // An abandonment reports nothing through OnError.
        EXPECT_TRUE(errors.empty());
    }
    // An abandoned operation leaves no temporary archive behind.
    EXPECT_FALSE(exists(path("kopia.zmb.tmp")));
}

// A valid archive with an ID list, a compressed file over several blocks, a
// raw block and an empty file, damaged in every way a reader meets.
TEST_F(ArchiveErrors, DamagedArchivesEndInAnErrorOrAnAbandonmentNeverInACrash)
{
    std::string text;
    // Compressible text of at least 40000 bytes, so that file takes several blocks.
    for (int i = 0; text.size() < 40000; ++i)
        text += "wiersz " + std::to_string(i) + "\n";
    const std::string noise = incompressible(16384);
    const std::string a = write("a.txt", text);
    const std::string b = write("b.bin", noise);
    const std::string c = write("c.txt", "");
    engine.SaveFileID = true;
    backUp({a, b, c});
    const std::string valid = read(archive);

    std::vector<std::pair<const char*, std::string>> damaged;
    // Every cut length below 400 is tried, then one every 997 bytes to keep the number of cases
    // down.
    for (std::size_t cut = 0; cut < valid.size(); cut += (cut < 400 ? 1 : 997))
        damaged.emplace_back("cut off", valid.substr(0, cut));
    auto patched = [&](std::size_t at, std::int32_t value) {
        std::string bytes = valid;
        bytes.replace(at, 4, le32(value));
        return bytes;
    };
    const std::size_t firstRecord = 12;
    // Header (12), the name length (4), the nine bytes of "FILE:LIST", the DOS time (4), and four
    // more bytes of the entry stream. These offsets take the ID list to be the first record.
    const std::size_t firstBlock = firstRecord + 4 + 9 + 4 + 4;
    // Lengths just past 16384, negative ones, the int32 extremes, and lengths far beyond the data.
    for (std::int32_t length : {16385, -16385, INT_MIN, INT_MAX, 40000, 1000000})
        damaged.emplace_back("block length out of range", patched(firstBlock, length));
    for (std::int32_t length : {32769, INT_MAX, static_cast<std::int32_t>(valid.size()), -7})
        damaged.emplace_back("record length", patched(firstRecord, length));
    for (std::int32_t length : {-1, INT_MAX, INT_MIN})
        damaged.emplace_back("title length", patched(0, length));
    std::string flipped = valid;
    // The flipped byte lies inside the first block's data, six bytes after its length.
    flipped[firstBlock + 10] ^= 0x5a;
    damaged.emplace_back("bad zlib data in the ID list", flipped);
    // A 12-byte record name, "NEXT:DISKabc", placed straight after the header, with nothing after
    // it.
    damaged.emplace_back("a volume marker in the middle",
                         valid.substr(0, firstRecord) + le32(12) + "NEXT:DISKabc");

    const std::set<std::string> knownTexts = {kFileData, kCannotRead, kNotABackup, kCompression};
    for (const auto& [what, bytes] : damaged) {
        SCOPED_TRACE(testing::Message() << what << ", " << bytes.size() << " bytes");
        writeArchive(bytes);
        // Each damaged archive goes through both restore and Verify.
        for (bool verify : {false, true}) {
            const Outcome outcome = verify ? run([&] { return engine.Verify(archive); }) : restore();
            if (outcome.result)
                continue;  // a cut right after a complete record can still be read to its end marker
            EXPECT_TRUE(outcome.abandoned || outcome.code != 0) << "a failure always says why";
            if (!outcome.text.empty()) {
                EXPECT_EQ(knownTexts.count(outcome.text), 1u) << outcome.text;
            }
        }
        // ReadInfo never abandons; any failure it reports is code 5.
        const Outcome info = readInfo();
        EXPECT_FALSE(info.abandoned);
        if (info.code != 0) {
            EXPECT_EQ(info.code, 5);
        }
        std::filesystem::remove_all(temp.path() / "cel");
    }
    // Nothing was written anywhere but below the target folder.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temp.path()))
        ++entries;
    // "cel" is removed after every case, so a file written anywhere else would add an entry.
    EXPECT_EQ(entries, 4u);  // a.txt, b.bin, c.txt, kopia.zmb
}

TEST_F(ArchiveErrors, AFileOfTwoGibibytesAndMoreIsStoredWhole)
{
#ifdef _WIN32
    GTEST_SKIP() << "reading 2 GiB through Wine takes minutes";
#endif
    const std::string big = path("rzadki.bin");
    // The size is 2^31 + 12345 = 2147495993 bytes, just past what a signed 32-bit integer holds.
    const std::uintmax_t size = (std::uintmax_t{1} << 31) + 12345;
    {
        std::ofstream(filesystemPathOf(big), std::ios::binary) << "";
        std::error_code error;
        std::filesystem::resize_file(filesystemPathOf(big), size, error);
        // Resizing the empty file makes it sparse. The test is skipped when that fails or when
        // less than 16 MiB (1 << 24 bytes) is free.
        if (error || std::filesystem::space(temp.path()).available < (std::uintmax_t{1} << 24))
            GTEST_SKIP() << "no sparse file here";
    }
    std::vector<int> percents;
    engine.OnProgress = [&](TBackupFile&, const std::string& name, TPercentage percent, bool&) {
        // A percentage is recorded only when it changes, so the list must rise strictly and end at
        // 100.
        if (!name.empty() && (percents.empty() || percents.back() != percent))
            percents.push_back(percent);
    };
    engine.SaveFileID = true;
    backUp({big});
    EXPECT_EQ(engine.TotalSize(), INT32_MAX);  // the header saturates
    const std::int64_t stored = engine.BytesDone();
    EXPECT_EQ(percents.back(), 100);
    for (std::size_t i = 1; i < percents.size(); ++i)
        EXPECT_LT(percents[i - 1], percents[i]);

    IdList list;
    engine.ReadInfo(archive, &list);
    ASSERT_EQ(list.size(), 1u);
    const std::string line = *list.begin();
    // The ID list line holds the full 64-bit size after '='.
    EXPECT_EQ(line.substr(line.find('=') + 1), std::to_string(size));
    EXPECT_EQ(stored, static_cast<std::int64_t>(size + line.size() + 2));  // the file and the ID list
    EXPECT_TRUE(engine.Verify(archive));
    // After Verify, BytesDone counts the file alone, without the ID list.
    EXPECT_EQ(engine.BytesDone(), static_cast<std::int64_t>(size));
}

}  // namespace
}  // namespace zmk::test
