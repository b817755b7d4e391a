// Archives made on the other system: their names read in their own form and
// restored below a folder in this system's form, never to their own paths.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/backup_errors.h"
#include "main/archive/stored_names.h"

namespace zmk::test {
namespace {

using archive::NameSystem;

// "żółw" in code page 1250, as a Windows build stores it, and in UTF-8.
const std::string kTurtle1250 = "\xbf\xf3\xb3w";
const std::string kTurtle = "żółw";

TEST(StoredNames, EachSystemReadsItsOwnNamesAndTheOthers)
{
    struct Case {
        NameSystem reader;
        std::string stored;
        std::string text;  // as read
        bool foreign;
        std::optional<std::string> full;  // below a target folder, with the paths kept
        std::optional<std::string> file;  // below a target folder, the file name only
    };
    const auto L = NameSystem::Linux;
    const auto W = NameSystem::Windows;
    const std::optional<std::string> refused;
    const Case cases[] = {
        // Linux reads Linux names byte for byte, a backslash being part of a name.
        {L, "/home/ala/" + kTurtle + ".txt", "/home/ala/" + kTurtle + ".txt", false,
         "home/ala/" + kTurtle + ".txt", kTurtle + ".txt"},
        {L, "/home/a\\b.txt", "/home/a\\b.txt", false, "home/a\\b.txt", "a\\b.txt"},
        {L, "/home/\xff.txt", "/home/\xff.txt", false, "home/\xff.txt", "\xff.txt"},
        {L, "/home/../etc/passwd", "/home/../etc/passwd", false, refused, refused},
        // Linux reads Windows names: code page 1250 or UTF-8, the drive a folder.
        {L, "z:\\tmp\\wa\\" + kTurtle1250 + "\\dane.bin", "z:\\tmp\\wa\\" + kTurtle + "\\dane.bin", true,
         "z/tmp/wa/" + kTurtle + "/dane.bin", "dane.bin"},
        {L, "c:\\dane\\" + kTurtle + ".txt", "c:\\dane\\" + kTurtle + ".txt", true,
         "c/dane/" + kTurtle + ".txt", kTurtle + ".txt"},
        {L, "\\\\serwer\\udzia\xb3\\f.txt", "\\\\serwer\\udział\\f.txt", true, "serwer/udział/f.txt",
         "f.txt"},
        {L, "\\\\?\\c:\\d\\f.txt", "\\\\?\\c:\\d\\f.txt", true, "c/d/f.txt", "f.txt"},
        {L, "\\\\?\\UNC\\srv\\dz\\f.txt", "\\\\?\\UNC\\srv\\dz\\f.txt", true, "srv/dz/f.txt", "f.txt"},
        {L, "z:\\a\\\\b:c.txt", "z:\\a\\\\b:c.txt", true, "z/a/b:c.txt", "b:c.txt"},
        {L, "z:\\a\\..\\..\\b.txt", "z:\\a\\..\\..\\b.txt", true, refused, refused},
        {L, "z:\\a\\.\\b.txt", "z:\\a\\.\\b.txt", true, refused, refused},
        {L, "z:\\a\\", "z:\\a\\", true, refused, refused},
        {L, "c:..\\x", "c:..\\x", true, refused, "x"},
        {L, "\\\\?\\unc\\srv\\dz\\f.txt", "\\\\?\\unc\\srv\\dz\\f.txt", true, "srv/dz/f.txt", "f.txt"},
        {L, "z:", "z:", true, "z", "z"},
        // Windows reads its own names in code page 1250, or UTF-8 when they are.
        {W, "c:\\dane\\" + kTurtle1250 + ".txt", "c:\\dane\\" + kTurtle + ".txt", false,
         "dane\\" + kTurtle + ".txt", kTurtle + ".txt"},
        {W, "c:\\dane\\" + kTurtle + ".txt", "c:\\dane\\" + kTurtle + ".txt", false,
         "dane\\" + kTurtle + ".txt", kTurtle + ".txt"},
        {W, "\\\\srv\\dz\\f.txt", "\\\\srv\\dz\\f.txt", false, "srv\\dz\\f.txt", "f.txt"},
        {W, "c:\\a\\b.txt:strumie\xf1", "c:\\a\\b.txt:strumień", false, refused, refused},
        {W, "c:\\a\\..\\b.txt", "c:\\a\\..\\b.txt", false, refused, refused},
        // A drive-relative name climbs once its drive is cut off.
        {W, "c:..\\x", "c:..\\x", false, refused, "x"},
        {W, "c:..", "c:..", false, refused, refused},
        {W, "c:.", "c:.", false, refused, refused},
        // Windows reads Linux names: what a Windows name cannot hold becomes "_".
        {W, "/home/ala/" + kTurtle + "/dane.bin", "/home/ala/" + kTurtle + "/dane.bin", true,
         "home\\ala\\" + kTurtle + "\\dane.bin", "dane.bin"},
        {W, "/home/ala/a:b*c?.txt", "/home/ala/a:b*c?.txt", true, "home\\ala\\a_b_c_.txt", "a_b_c_.txt"},
        {W, "/h/x\\y<z>|\"q\"\t.txt", "/h/x\\y<z>|\"q\"\t.txt", true, "h\\x_y_z___q__.txt",
         "x_y_z___q__.txt"},
        {W, "/h/koniec. /plik . ", "/h/koniec. /plik . ", true, "h\\koniec__\\plik___", "plik___"},
        {W, "/h/.../f", "/h/.../f", true, "h\\___\\f", "f"},
        // Each folder of a Linux name is read on its own: one outside UTF-8
        // (Latin-2 here) is code page 1250 and garbles none of the others.
        {W, "/h/Łódź źródło/latin2_\xb1\xe6.tmp", "/h/Łódź źródło/latin2_±ć.tmp", true,
         "h\\Łódź źródło\\latin2_±ć.tmp", "latin2_±ć.tmp"},
        {W, "/h/\xb3\xf3\x64\x9f/zwyk\xc5\x82y.tmp", "/h/łódź/zwykły.tmp", true, "h\\łódź\\zwykły.tmp",
         "zwykły.tmp"},
        // A line break is renamed as the ID list writes it, so that a list
        // shows the name a restore writes.
        {W, "/h/nowa\nlinia.tmp", "/h/nowa\nlinia.tmp", true, "h\\nowa_nlinia.tmp", "nowa_nlinia.tmp"},
        {W, "/h/powr\rot", "/h/powr\rot", true, "h\\powr_rot", "powr_rot"},
        {W, "/h/nowa\\nlinia.tmp", "/h/nowa\\nlinia.tmp", true, "h\\nowa_nlinia.tmp", "nowa_nlinia.tmp"},
        {W, "/h/../f", "/h/../f", true, refused, refused},
        {W, "/h/", "/h/", true, refused, refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.reader == W ? "Windows reads " : "Linux reads ") + c.stored);
        const archive::StoredName name = archive::readStoredName(c.stored, c.reader);
        EXPECT_EQ(name.text, c.text);
        EXPECT_EQ(name.foreign, c.foreign);
        EXPECT_EQ(archive::restoreRelativePath(name, true, true, c.reader), c.full);
        EXPECT_EQ(archive::restoreRelativePath(name, true, false, c.reader), c.file);
    }
    // Without a target folder a name must not climb either.
    EXPECT_FALSE(archive::restoreRelativePath(archive::readStoredName("c:..\\x", W), false, false, W));
    EXPECT_TRUE(archive::restoreRelativePath(archive::readStoredName("c:\\x", W), false, false, W));
}

// A list has only an ID list's text, where a Linux name's line breaks are
// "\n" and "\r", and shows the name a restore writes from the entry itself.
TEST(StoredNames, AListShowsTheNameARestoreWrites)
{
    const struct {
        NameSystem reader;
        std::string stored;
    } cases[] = {
        {NameSystem::Windows, "/h/nowa\nlinia.tmp"},
        {NameSystem::Windows, "/h/a\r\nb\n"},
        {NameSystem::Windows, "/h/dwa\n/wiersze\r.txt"},
        {NameSystem::Windows, "/h/a:b*c?<d>|\"\te\\f. "},
        {NameSystem::Windows, "/h/\xb1\xe6/\xc5\xbc\xc3\xb3\xc5\x82w.tmp"},
        {NameSystem::Linux, "c:\\dane\\" + kTurtle1250 + ".txt"},
        {NameSystem::Linux, "\\\\srv\\dz\\a b.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        const auto restored =
            archive::restoreRelativePath(archive::readStoredName(c.stored, c.reader), true, true, c.reader);
        ASSERT_TRUE(restored);
        EXPECT_EQ(archive::shownName(archive::idListText(c.stored), c.reader), *restored);
    }
}

TEST(StoredNames, TitlesAndIdListsReadAsUtf8OrElseCodePage1250)
{
    EXPECT_EQ(archive::fromStoredText("Kopia " + kTurtle1250), "Kopia " + kTurtle);
    EXPECT_EQ(archive::fromStoredText("Kopia " + kTurtle), "Kopia " + kTurtle);
    EXPECT_EQ(archive::fromStoredText(""), "");
}

// An archive as the other system's build writes it: the names in its form.
class ForeignArchive : public ArchiveFixture {
  protected:
#ifdef _WIN32
    const std::string kData = "/home/ala/" + kTurtle + "/dane.bin";
    const std::string kNote = "/home/ala/" + kTurtle + "/opis: wa\xc5\xbcny.txt";
    const std::string kDataBelow = "home\\ala\\" + kTurtle + "\\dane.bin";
    const std::string kNoteBelow = "home\\ala\\" + kTurtle + "\\opis_ ważny.txt";
    const std::string kNoteShown = kNote;
    const std::string kEscaping = "/home/../../poza.txt";
#else
    const std::string kData = "z:\\tmp\\wa\\" + kTurtle1250 + "\\dane.bin";
    const std::string kNote = "z:\\tmp\\wa\\" + kTurtle1250 + "\\opis wa\xbfny.txt";
    const std::string kDataBelow = "z/tmp/wa/" + kTurtle + "/dane.bin";
    const std::string kNoteBelow = "z/tmp/wa/" + kTurtle + "/opis ważny.txt";
    const std::string kNoteShown = "z:\\tmp\\wa\\" + kTurtle + "\\opis ważny.txt";
    const std::string kEscaping = "z:\\..\\..\\poza.txt";
#endif
    const std::string kDataBytes = std::string("\x00\x01\xff dane", 8);
    const std::string kNoteBytes = "opis";

    static std::string stored(const std::string& content)
    {
        return entryStream({{-static_cast<std::int32_t>(content.size()), content}});
    }
    void craft(const std::vector<std::pair<std::string, std::string>>& entries)
    {
        const std::string title = "Kopia z " + kTurtle1250;
        std::string idList;
        for (const auto& [name, content] : entries)
            idList += name + "\t1234=" + std::to_string(content.size()) + "\r\n";
        std::string bytes = le32(static_cast<std::int32_t>(title.size())) + title + le32(12) +
                            le32(static_cast<std::int32_t>(entries.size())) +
                            archiveRecord("FILE:LIST", stored(idList));
        for (const auto& [name, content] : entries)
            bytes += archiveRecord(name, stored(content));
        temp.write("kopia.zmb", bytes + le32(0));
    }
};

TEST_F(ForeignArchive, IsListedReadablyAndRestoredBelowAFolderInThisSystemsForm)
{
    craft({{kData, kDataBytes}, {kNote, kNoteBytes}});
    IdList lines;
    EXPECT_EQ(engine.ReadInfo(archive, &lines), "Kopia z " + kTurtle);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(*std::next(lines.begin()), kNoteShown + "\t1234=4");
    // A list shows a name as it is restored below a folder.
    EXPECT_EQ(archive::shownName(parseIdListLine(*lines.begin())->name), kDataBelow);

    const std::string sep(1, nativeSeparator());
    engine.RestoreFullPath = true;
    EXPECT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.FilesDone(), 2);
    EXPECT_TRUE(sameBytes(read(path("cel") + sep + kDataBelow), kDataBytes));
    EXPECT_EQ(read(path("cel") + sep + kNoteBelow), kNoteBytes);

    engine.RestoreFullPath = false;
    EXPECT_TRUE(engine.Restore(archive, path("płasko")));
    EXPECT_TRUE(sameBytes(read(path("płasko") + sep + "dane.bin"), kDataBytes));
    EXPECT_EQ(read(path("płasko") + sep + fileNameOf(kNoteBelow)), kNoteBytes);

    EXPECT_TRUE(engine.Verify(archive));
    EXPECT_EQ(engine.FilesDone(), 2);
}

TEST_F(ForeignArchive, IsNeverRestoredToItsOwnPathsNorOutsideItsFolder)
{
    craft({{kData, kDataBytes}});
    try {
        engine.Restore(archive, "");
        ADD_FAILURE() << "a restore to the stored paths of a foreign archive went ahead";
    } catch (const BackupAbandoned& refusal) {
        EXPECT_STREQ(refusal.what(), kForeignArchiveText);
    }
    EXPECT_FALSE(engine.Busy());
    EXPECT_EQ(engine.FilesDone(), 0);

    // A refused entry fails the restore but never stops the entries after it.
    craft({{kEscaping, "poza"}, {kData, kDataBytes}});
    engine.RestoreFullPath = true;
    EXPECT_FALSE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.ErrorCode(), 1);
    ASSERT_EQ(engine.Skipped().size(), 1u);
    EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::UnsafeName);
    EXPECT_FALSE(exists(path("poza.txt")));
    EXPECT_FALSE(exists(path("cel") + std::string(1, nativeSeparator()) + "poza.txt"));
    EXPECT_EQ(engine.FilesDone(), 1);
    EXPECT_TRUE(sameBytes(read(path("cel") + std::string(1, nativeSeparator()) + kDataBelow), kDataBytes));
}

// Two stored names that read as one text (a code page 1250 byte and the
// same letter in UTF-8) are two files: the second is named and never
// replaces the first, with the paths or without them.
TEST_F(ForeignArchive, TwoNamesThatReadAsOneTextAreTwoFiles)
{
#ifdef _WIN32
    const std::string folder = "/h/";
    const std::string below = "h\\";
#else
    const std::string folder = "z:\\h\\";
    const std::string below = "z/h/";
#endif
    craft({{folder + "\xb9.txt", "cp1250"}, {folder + "ą.txt", "utf-8"}});
    for (const bool fullPath : {true, false}) {
        SCOPED_TRACE(fullPath ? "with the paths" : "the file names alone");
        engine.RestoreFullPath = fullPath;
        const std::string target = path(fullPath ? "cel" : "plasko");
        EXPECT_FALSE(engine.Restore(archive, target));
        EXPECT_EQ(engine.FilesDone(), 1);
        ASSERT_EQ(engine.Skipped().size(), 1u);
        EXPECT_EQ(engine.Skipped()[0].reason, SkipReason::NameTaken);
        EXPECT_EQ(read(target + std::string(1, nativeSeparator()) + (fullPath ? below : "") + "ą.txt"),
                  "cp1250");
    }
}

#ifdef _WIN32
// Linux names that differ only in case, or in characters Windows cannot hold
// (a line break and a backslash followed by "n" are both "_n"), become one
// name here: the second is named and never replaces the first.
TEST_F(ForeignArchive, TwoLinuxNamesThatBecomeOneNeverReplaceEachOther)
{
    craft({{"/h/Makefile", "duży"},
           {"/h/makefile", "mały"},
           {"/h/a:b", "dwukropek"},
           {"/h/a?b", "pytajnik"},
           {"/h/nowa\nlinia", "złamana"},
           {"/h/nowa\\nlinia", "ukośnik"}});
    engine.RestoreFullPath = true;
    EXPECT_FALSE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(engine.ErrorCode(), 1);
    EXPECT_EQ(engine.FilesDone(), 3);
    EXPECT_EQ(read(path("cel\\h\\Makefile")), "duży");
    EXPECT_EQ(read(path("cel\\h\\a_b")), "dwukropek");
    EXPECT_EQ(read(path("cel\\h\\nowa_nlinia")), "złamana");
    ASSERT_EQ(engine.Skipped().size(), 3u);
    for (const SkippedFile& skipped : engine.Skipped())
        EXPECT_EQ(skipped.reason, SkipReason::NameTaken) << skipped.path;

    // One file name from two folders, restored without the folders: the later
    // one replaces the earlier, as files of one name always have.
    craft({{"/a/plik.txt", "pierwszy"}, {"/b/plik.txt", "drugi"}});
    engine.RestoreFullPath = false;
    EXPECT_TRUE(engine.Restore(archive, path("plasko")));
    EXPECT_EQ(read(path("plasko\\plik.txt")), "drugi");
}
#endif

}  // namespace
}  // namespace zmk::test
