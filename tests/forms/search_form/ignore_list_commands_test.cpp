/*
 * Tests the search form's ignore-list commands. The commands add and remove paths and type masks,
 * clear both lists, move marked results over, delete listed files from the disk and repair entries
 * whose files are gone. Each test calls IgnoreListCommands through its click handlers over an
 * in-memory FakePlatform, scripted message and file dialogs, and a recording view. It then checks
 * the state's labels, the dialogs shown, and the list files read back from a real temporary
 * "Filtry" folder. Paths are saved to filtr_ignoralplik.dat and masks to filtr_ignoraltyp.dat. A
 * TForm8 details window is built from the same platform and dialogs, so the double-click test can
 * check what it leaves.
 */
#include "main/forms/search_form/ignore_list_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/file_io.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "main/forms/file_details/file_details_form.h"
#include "forms/file_details/details_window_stubs.h"
#include "forms/search_form/recording_view.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

using test::NoNavigation;
using test::NoTypeIgnoreList;

// The ignore lists over files in memory, with the list files written to a
// real filter folder where they are read back.
class IgnoreListCommandsTest : public ::testing::Test {
  protected:
    // The Filtry folder must exist before any save, since the last test removes it to make saving
    // fail.
    IgnoreListCommandsTest()
    {
        std::filesystem::create_directories(std::filesystem::path(folder.path()) / "Filtry");
        // Saves go under the program folder, so pointing it at the temporary folder makes them
        // land where savedPaths and savedMasks read them.
        platform.folders.program = withTrailingSeparator(utf8Path(folder.path()));
    }

    std::vector<std::string> savedPaths() { return readListFile(folder / "Filtry/filtr_ignoralplik.dat").value_or(std::vector<std::string>{"<none>"}); }
    std::vector<std::string> savedMasks() { return readListFile(folder / "Filtry/filtr_ignoraltyp.dat").value_or(std::vector<std::string>{"<none>"}); }
    // Removing both files lets a test see whether the next command wrote them again; a file left
    // from an earlier step would otherwise still match.
    void forgetSavedFiles()
    {
        std::filesystem::remove(folder / "Filtry/filtr_ignoralplik.dat");
        std::filesystem::remove(folder / "Filtry/filtr_ignoraltyp.dat");
    }
    // Indices in marked and selected refer to positions in paths. Marking sets the ignored flag,
    // which the commands treat separately from selection.
    void results(const std::vector<std::string>& paths, const std::vector<std::size_t>& marked,
                 const std::vector<std::size_t>& selected = {})
    {
        state.ListBox_ListaWynikow.replace(paths);
        for (std::size_t index : marked)
            state.ListBox_ListaWynikow.setIgnored(index, true);
        for (std::size_t index : selected)
            state.ListBox_ListaWynikow.setSelected(index, true);
    }

    test::TempFolder folder;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    test::RecordingView view;
    SearchFormState state{"/"};
    NoNavigation navigation;
    NoTypeIgnoreList typeIgnoreList;
    std::string version = "PRO";
    std::string date = "2005-04-05";
    // Members are built in declaration order, so details must come before commands, which is given
    // it.
    TForm8 details{platform, dialogs, navigation, typeIgnoreList, {version, date}};
    IgnoreListCommands commands{state, platform, dialogs, fileDialogs, view, details};
};

TEST_F(IgnoreListCommandsTest, AddingAPathChecksTheFieldAndTheFileAndAlwaysSaves)
{
    // Only this file exists. The first case has an empty field, the second names a missing file,
    // and the last two name the real one.
    platform.files.addFile("/d/raport.tmp", "x");
    struct Case {
        const char* field;
        const char* message;  // nullptr: none
        const char* title;
        std::vector<std::string> list;
    };
    // The fourth case repeats the third. The list still holds one entry, so adding a path already
    // there does not add it again.
    const Case cases[] = {
        {"", "Nie podano ścieżki do żadnego pliku !", "Brak ścieżki", {}},
        {"/d/brak.tmp", "We wskazanej ścieżce nie istnieje taki plik !", "Błąd", {}},
        {"/d/raport.tmp", nullptr, nullptr, {"/d/raport.tmp"}},
        {"/d/raport.tmp", nullptr, nullptr, {"/d/raport.tmp"}},  // already there: not twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        dialogs.shown.clear();
        // Deleting the saved files each round shows that the list file is rewritten even when the
        // command refuses the input.
        forgetSavedFiles();
        state.Edit6.text = c.field;
        commands.Button5Click();
        if (c.message) {
            ASSERT_EQ(dialogs.shown.size(), 1u);
            EXPECT_EQ(dialogs.shown[0].text, c.message);
            EXPECT_EQ(dialogs.shown[0].title, c.title);
            EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
        } else {
            EXPECT_TRUE(dialogs.shown.empty());
        }
        EXPECT_EQ(state.ListaIgnorowania.paths(), c.list);
        EXPECT_EQ(savedPaths(), c.list);  // rewritten in every case
        // The counter shows the list's size as text, for example "1" after the third case.
        EXPECT_EQ(state.Label_Ignorowan.text, std::to_string(c.list.size()));
    }

    // "Wczytaj" empties the field, then fills it from the dialog.
    state.Edit6.text = "stare";
    // No answer is scripted yet, so this call shows the field is cleared even when nothing is
    // chosen.
    commands.Button31Click();
    EXPECT_EQ(state.Edit6.text, "");
    fileDialogs.answers = {"/d/raport.tmp"};
    commands.Button31Click();
    EXPECT_EQ(state.Edit6.text, "/d/raport.tmp");
    // The last request's filter string is compared exactly as it was passed.
    EXPECT_EQ(fileDialogs.requests.back().filter, "Dowolny plik do Ignorowania|*.*");
}

TEST_F(IgnoreListCommandsTest, MasksAreAddedOnceWithoutRegardToCaseAndInOrderOnceSorted)
{
    state.Edit7.text = "";
    commands.Button16Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie podano żadnego typu filtra !");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    EXPECT_EQ(savedMasks(), std::vector<std::string>{});

    // "R?PORT.*" differs from "r?port.*" only in case and is dropped. The three masks left stay in
    // the order they were added.
    for (const char* mask : {"r?port.*", "Zeta.*", "R?PORT.*", "alfa.*"}) {
        state.Edit7.text = mask;
        commands.Button16Click();
    }
    EXPECT_EQ(state.ListBoxIgnorujTypy.Items, (std::vector<std::string>{"r?port.*", "Zeta.*", "alfa.*"}));
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "3");

    // Sorting ignores case, giving "alfa.*", "r?port.*", "Zeta.*", and the sorted order is saved.
    commands.PosortujListeTypowClick();
    EXPECT_EQ(savedMasks(), (std::vector<std::string>{"alfa.*", "r?port.*", "Zeta.*"}));
    state.Edit7.text = "beta.*";
    commands.Button16Click();  // a sorted list stays sorted
    // "beta.*" goes between "alfa.*" and "r?port.*" instead of at the end.
    EXPECT_EQ(savedMasks(), (std::vector<std::string>{"alfa.*", "beta.*", "r?port.*", "Zeta.*"}));

    // "Usuń filtr z listy" takes the current entry only.
    state.ListBoxIgnorujTypy.ItemIndex = 3;
    // Index 3 is "Zeta.*", the fourth of the four masks after the insertion.
    commands.UsunFiltrZListyClick();
    EXPECT_EQ(savedMasks(), (std::vector<std::string>{"alfa.*", "beta.*", "r?port.*"}));
    // The counter drops from 4 to 3.
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "3");
}

TEST_F(IgnoreListCommandsTest, ClearingAsksFirstAndSavesWhateverTheAnswer)
{
    state.ListaIgnorowania.replace({"/d/a.tmp"});
    state.ListBoxIgnorujTypy.Items = {"*.bak"};
    // Both questions are answered No. Neither list changes, yet both files are written with their
    // unchanged contents.
    dialogs.answers = {MessageResult::No, MessageResult::No};
    commands.UsunListeIgnorowaniaClick();
    commands.UsunListeTypowClick();
    EXPECT_EQ(savedPaths(), std::vector<std::string>{"/d/a.tmp"});
    EXPECT_EQ(savedMasks(), std::vector<std::string>{"*.bak"});
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Czy napewno chcesz usunąć całą listę ignorowanych plików ?");
    EXPECT_EQ(dialogs.shown[0].title, "Usuwanie listy ignorowań");
    EXPECT_EQ(dialogs.shown[1].text, "Czy napewno chcesz usunąć całą listę ignorowanych filtrów ?\n"
                                     "Możesz doprowadzić do destabilizacji systemu i aplikacji !");
    EXPECT_EQ(dialogs.shown[1].title, "Usuwanie listy filtrów");
    for (const auto& shown : dialogs.shown) {
        EXPECT_EQ(shown.icon, MessageIcon::Warning);
        EXPECT_EQ(shown.buttons, MessageButtons::YesNo);
    }

    // Once the two scripted answers are used up, later questions get Yes, so both lists are
    // emptied.
    commands.UsunListeIgnorowaniaClick();  // Yes
    commands.UsunListeTypowClick();
    EXPECT_EQ(savedPaths(), std::vector<std::string>{});
    EXPECT_EQ(savedMasks(), std::vector<std::string>{});
    EXPECT_EQ(state.Label_Ignorowan.text, "0");
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "0");
}

TEST_F(IgnoreListCommandsTest, MarkedResultsMoveToThePathListFromTheLastAndDuplicatesAreKept)
{
    // With an empty result list the command refuses before the ignore list is touched.
    commands.DodajPlikiDoListyIgnorowanClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Brak plików na liście !");

    state.ListaIgnorowania.replace({"/d/b.tmp"});
    // Entries 1 and 3 ("/d/b.tmp", "/d/d.tmp") are marked, and "/d/b.tmp" is already on the ignore
    // list.
    results({"/d/a.tmp", "/d/b.tmp", "/d/c.tmp", "/d/d.tmp"}, {1, 3});
    commands.DodajPlikiDoListyIgnorowanClick();
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), (std::vector<std::string>{"/d/a.tmp", "/d/c.tmp"}));
    // Marked entries are taken from the last one back, so "/d/d.tmp" comes before "/d/b.tmp". The
    // second "/d/b.tmp" is appended anyway, giving 1 + 2 = 3 entries.
    EXPECT_EQ(savedPaths(), (std::vector<std::string>{"/d/b.tmp", "/d/d.tmp", "/d/b.tmp"}));
    EXPECT_EQ(state.Label11.text, "Zostało: ");
    // Two of the four results are left.
    EXPECT_EQ(state.Label50.text, "2 plików");
    EXPECT_EQ(state.Label12.text, "Dodano plik(i) do listy ignorowań");
    EXPECT_EQ(state.Label_Ignorowan.text, "3");

    // Marking works on the selection; nothing is saved.
    forgetSavedFiles();
    // Entry 0 is already marked; entries 1 and 2 are selected.
    results({"/d/a.tmp", "/d/b.tmp", "/d/c.tmp"}, {0}, {1, 2});
    commands.ZaznaczPlikiJakoIgnorowaneClick();
    std::vector<bool> marks;
    for (const auto& entry : state.ListBox_ListaWynikow.entries())
        marks.push_back(entry.ignored);
    // Marking sets the flag on the selected entries and leaves entry 0 as it was.
    EXPECT_EQ(marks, (std::vector<bool>{true, true, true}));
    commands.OdznaczPlikiJakoIgnorowaneClick();
    marks.clear();
    for (const auto& entry : state.ListBox_ListaWynikow.entries())
        marks.push_back(entry.ignored);
    // Unmarking clears only the selected entries, so entry 0 keeps its mark.
    EXPECT_EQ(marks, (std::vector<bool>{true, false, false}));
    // Neither command saves, so the file removed above is still absent.
    EXPECT_EQ(savedPaths(), std::vector<std::string>{"<none>"});
}

// A file that is already gone keeps its entry; so does one that could not be
// deleted. The repair then takes out the entries whose file is gone.
// A Linux name may hold a line break, which cannot stand on one line of the
// list file: split, it would protect "/d/nowa" and name "linia.tmp" instead.
// It is left out of the file and stays on the list for this run.
TEST_F(IgnoreListCommandsTest, APathWithALineBreakIsNeverSavedAsTwoOtherPaths)
{
    // Both entries are marked, and taken from the last one, "/d/b.tmp" goes on the list first.
    results({"/d/nowa\nlinia.tmp", "/d/b.tmp"}, {0, 1});
    commands.DodajPlikiDoListyIgnorowanClick();
    EXPECT_EQ(state.ListaIgnorowania.paths(), (std::vector<std::string>{"/d/b.tmp", "/d/nowa\nlinia.tmp"}));
    // Only the path without a line break reaches the file; the other is kept in memory only.
    EXPECT_EQ(savedPaths(), std::vector<std::string>{"/d/b.tmp"});
}

TEST_F(IgnoreListCommandsTest, DeletingFromTheDiskKeepsWhatWasNotDeletedAndTheRepairCountsIt)
{
    platform.files.addFile("/d/a.tmp", "a");
    platform.files.addFile("/d/zablokowany.tmp", "z");
    // This file exists, but the fake platform refuses to change it, so deleting it fails.
    platform.files.refuseChangesTo("/d/zablokowany.tmp");
    platform.files.addFile("/d/zostaje.tmp", "k");
    // The second path has no file, and the last entry is not selected.
    state.ListaIgnorowania.replace({"/d/a.tmp", "/d/juz-nie-ma.tmp", "/d/zablokowany.tmp", "/d/zostaje.tmp"});
    // The delete is tried on a file that exists, on one that does not, and on one that is refused.
    for (std::size_t index : {0u, 1u, 2u})
        state.ListaIgnorowania.setSelected(index, true);
    // A set alert icon lets the test see that the delete resets the alert display.
    state.alertIcon = RiskIcon::Alert_Sredni;

    commands.UsunZaznaczonePlikiZDyskuClick();
    EXPECT_FALSE(platform.files.fileExists("/d/a.tmp"));
    EXPECT_TRUE(platform.files.fileExists("/d/zablokowany.tmp"));
    // Only "/d/a.tmp" was deleted and left the list; the missing and the refused files keep their
    // entries, so 4 - 1 = 3.
    EXPECT_EQ(savedPaths(), (std::vector<std::string>{"/d/juz-nie-ma.tmp", "/d/zablokowany.tmp", "/d/zostaje.tmp"}));
    EXPECT_EQ(state.Label_Ignorowan.text, "3");
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.LabelAlerty.text, "-");

    // The repair drops "/d/juz-nie-ma.tmp", the one entry without a file, and reports 1 removed
    // and 2 left.
    commands.NaprawBledneWpisySciezekClick();
    EXPECT_EQ(savedPaths(), (std::vector<std::string>{"/d/zablokowany.tmp", "/d/zostaje.tmp"}));
    EXPECT_EQ(state.Label12.text, "Gotowe...");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Usunięto błędnych odwołań do plików:  1\n"
                                     "Pozostało dobrych wpisów:                    2");
    // The repair's report carries no icon.
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::None);
}

TEST_F(IgnoreListCommandsTest, RepairingTheResultListCountsWhatIsLeftAndSavesNothing)
{
    // An empty result list gives a warning and no repair.
    commands.NaprawBledneWpisyListyClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie ma żadnych ścieżek plików wymagających naprawienia !");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);

    platform.files.addFile("/d/a.tmp", "a");
    platform.files.addFolder("/d/folder");
    // No entry is marked, because the repair checks every entry whether marked or not.
    results({"/d/a.tmp", "/d/folder", "/d/brak.tmp"}, {});
    commands.NaprawBledneWpisyListyClick();
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), std::vector<std::string>{"/d/a.tmp"});  // a folder is no file
    EXPECT_EQ(state.Label11.text, "Znalazłem: ");
    EXPECT_EQ(state.Label50.text, "1 plików");
    EXPECT_EQ(state.Label12.text, "Gotowe...");
    EXPECT_EQ(dialogs.shown.back().text, "Usunięto błędnych odwołań do plików:  2\n"
                                         "Pozostało dobrych wpisów:                    1");
    // This repair works on the result list only, so no ignore list file is written.
    EXPECT_EQ(savedPaths(), std::vector<std::string>{"<none>"});
}

TEST_F(IgnoreListCommandsTest, APathListEntryShowsItsDetailsAndOpensTheWindowWithoutStepping)
{
    platform.files.addFile("/d/raport.tmp", std::string(2048, 'x'));
    state.ListaIgnorowania.replace({"/d/raport.tmp"});
    state.ListaIgnorowania.ItemIndex = 0;
    // A single click fills Edit3 and the details state from the current entry of the ignore list.
    commands.ListaIgnorowaniaClick();
    EXPECT_EQ(state.Edit3.text, "/d/raport.tmp");
    EXPECT_EQ(state.work.details.attributes, "Normalny (ustawiony automatycznie)");

    // Opened from the ignore list, the details window has Label18 hidden and both step buttons
    // disabled, because that list's entry is shown on its own.
    commands.ListaIgnorowaniaDblClick();
    EXPECT_EQ(view.modals, std::vector<ModalWindow>{ModalWindow::FileDetails});
    EXPECT_FALSE(details.state().Label18.visible);
    EXPECT_FALSE(details.state().Button4.enabled);
    EXPECT_FALSE(details.state().Button5.enabled);
}

TEST_F(IgnoreListCommandsTest, AListThatCannotBeSavedIsReportedAndTheChangeStays)
{
    // Without the Filtry folder the save fails.
    std::filesystem::remove_all(std::filesystem::path(folder.path()) / "Filtry");
    platform.files.addFile("/d/a.tmp", "a");
    state.Edit6.text = "/d/a.tmp";
    commands.Button5Click();
    // The in-memory list keeps the added path although it could not be saved.
    EXPECT_EQ(state.ListaIgnorowania.paths(), std::vector<std::string>{"/d/a.tmp"});
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Nie można zapisać pliku: ")) << dialogs.shown[0].text;
    // The start and end are checked separately because the full path in between depends on the
    // temporary folder.
    EXPECT_TRUE(dialogs.shown[0].text.ends_with("filtr_ignoralplik.dat"));
}

}  // namespace
}  // namespace zmk
