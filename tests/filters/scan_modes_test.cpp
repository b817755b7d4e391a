/*
 * Drives scanModeClicked against a temporary filter folder and a dialog recorder, then checks what
 * it leaves in the shared MaskList: the loaded masks, the mode label, the mask count and the
 * progress text. Each test writes the mode's mask file before the click, because the call reads it
 * from the folder it is given. The fixture's folder, dialogs and list live for the whole test.
 * Later calls therefore see the state earlier ones left, and dialogs.shown collects every message
 * in order.
 */
#include "main/filters/scan_modes.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Builds count distinct CRLF-terminated masks, "*.m0" up to "*.m" followed by count-1; a count of
// zero gives an empty file.
std::string masks(std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += "*.m" + std::to_string(i) + "\r\n";
    return text;
}

class ScanModesTest : public ::testing::Test {
  protected:
    // The folder as a UTF-8 path with a trailing separator, the form every test passes to
    // scanModeClicked.
    std::string filterFolder() const { return withTrailingSeparator(utf8Path(folder.path())); }

    test::TempFolder folder;
    ScriptedDialogs dialogs;
    MaskList list;
};

TEST_F(ScanModesTest, ProgressStepFollowsTheMaskCount)
{
    // Expected progress text: below 100 masks it is the count followed by "000" (99 gives
    // "99000"); from 100 on it is the count followed by "00" (250 gives "25000").
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0000"}, {1, "1000"}, {99, "99000"}, {100, "10000"}, {250, "25000"}};
    for (const auto& [count, text] : cases) {
        // The same file and list are reused each round, so the size check also shows that a load
        // replaces the earlier masks rather than adding to them.
        folder.write("filtr_a1.dat", masks(count));
        scanModeClicked(list, ScanMode::Bezpieczny, true, filterFolder(), dialogs);
        EXPECT_EQ(list.LabelProgres, text) << count;
        EXPECT_EQ(list.Label_LiczbaFiltrow, std::to_string(count));
        EXPECT_EQ(list.ListBoxFiltry.size(), count);
    }
}

TEST_F(ScanModesTest, EveryModeLoadsItsFileAndShowsItsLabel)
{
    const std::pair<ScanMode, const char*> modes[] = {
        {ScanMode::Bezpieczny, "Bezpieczny"},
        {ScanMode::Bezpieczny_Expres, "Bezpieczny (Expresowy)"},
        {ScanMode::Mniej_bezp, "Pośredni"},
        {ScanMode::Mniej_bezp_Expres, "Pośredni (Expresowy)"},
        {ScanMode::Zaawansowany, "Zaawansowany"},
        {ScanMode::Zaawansowany_Expres, "Zaawansowany (Expresowy)"},
        {ScanMode::TrybUsera, "Użytkownika"},
        {ScanMode::Antyspyware, "wyszukiwania trojanów i spyware"},
        {ScanMode::Antypornware, "wyszukiwania plików pochodzących ze stron porno"},
    };
    for (const auto& [mode, label] : modes) {
        const std::string file = scanModeInfo(mode).maskFile;
        // Both lines carry the file name, so loading the wrong file for a mode shows up in the
        // list check; the last line must survive without a CRLF.
        folder.write(file, "first of " + file + "\r\nsecond");  // no line break after the last line
        scanModeClicked(list, mode, true, filterFolder(), dialogs);
        EXPECT_EQ(list.Label_EdytowanyTryb, label);
        EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"first of " + file, "second"}));
    }
}

TEST_F(ScanModesTest, WarningsComeFirstAndAnUncheckedButtonOnlyWarns)
{
    folder.write("filtr_a3.dat", "*.tmp\r\n");
    folder.write("filtr_spyware.dat", "*.tmp\r\n");
    list.ListBoxFiltry = {"kept"};
    // With the button unchecked the mode still warns but loads nothing: the list keeps "kept" and
    // the mode label stays "?".
    scanModeClicked(list, ScanMode::Zaawansowany, false, filterFolder(), dialogs);
    EXPECT_EQ(list.ListBoxFiltry, std::vector<std::string>{"kept"});
    EXPECT_EQ(list.Label_EdytowanyTryb, "?");
    scanModeClicked(list, ScanMode::Antyspyware, true, filterFolder(), dialogs);
    // This makes two dialogs in all: one from Zaawansowany despite its unchecked button, and one
    // from Antyspyware. The unchecked Bezpieczny call leaves the spyware masks in place.
    scanModeClicked(list, ScanMode::Bezpieczny, false, filterFolder(), dialogs);  // no warning for this mode

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].title, "Uwaga !! ");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Zaznaczyłeś opcję bardzo dokładnego szukania.\n\n"));
    EXPECT_EQ(dialogs.shown[1].title, padTitle("Uwaga !", 76));
    EXPECT_EQ(list.ListBoxFiltry, std::vector<std::string>{"*.tmp"});
}

TEST_F(ScanModesTest, BlankLinesAreEntriesAndSortedListsStaySorted)
{
    folder.write("filtr_user.dat", "b.tmp\r\n\r\nA.log\r\n");
    list.Sorted = true;
    scanModeClicked(list, ScanMode::TrybUsera, true, filterFolder(), dialogs);
    // The empty middle line becomes an entry, the trailing CRLF adds none, and the sorted list
    // ignores case.
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"", "A.log", "b.tmp"}));
    list.add("a.bak");
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"", "a.bak", "A.log", "b.tmp"}));
}

TEST_F(ScanModesTest, AVanishedModeFileEmptiesTheListButKeepsTheCounters)
{
    folder.write("filtr_a1.dat", masks(3));
    scanModeClicked(list, ScanMode::Bezpieczny, true, filterFolder(), dialogs);
    // filtr_a2.dat was never written, so the Pośredni load fails after the label has changed.
    scanModeClicked(list, ScanMode::Mniej_bezp, true, filterFolder(), dialogs);
    EXPECT_TRUE(list.ListBoxFiltry.empty());
    EXPECT_EQ(list.Label_EdytowanyTryb, "Pośredni");
    // Count and progress keep the values from the earlier three-mask Bezpieczny load.
    EXPECT_EQ(list.Label_LiczbaFiltrow, "3");
    EXPECT_EQ(list.LabelProgres, "3000");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    EXPECT_NE(dialogs.shown[0].text.find("filtr_a2.dat"), std::string::npos);
}

}  // namespace
}  // namespace zmk
