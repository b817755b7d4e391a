/*
 * Tests restoring backups. Files are backed up and deleted by the main window's delete command,
 * then restored from the restore tab or from TForm9, the advanced-restore window. RestoreTest
 * builds on CleaningFixture, whose form, dialogs, folder, listFiles and runCommand the tests use.
 * state and form9 refer into that one form, so the tab and the window act on the same engine. Each
 * test starts a command, calls runCommand, then checks files on disk, progress, labels and the
 * messages shown.
 */
#include "main/forms/search_form/restore_tab.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/case_fold.h"
#include "common/file_io.h"
#include "forms/search_form/cleaning_fixture.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

// Backups made by the main window's commands, restored from the
// "Odzyskiwanie" tab and from the advanced-restore window.
class RestoreTest : public ::testing::Test, protected test::CleaningFixture {
  protected:
    // Both references are bound after the CleaningFixture base, which holds form, has been built.
    SearchFormState& state = form.state();
    TForm9& form9 = form.Form9();

    // Backs the listed files up, then deletes them (the cleaning's way).
    void backUpAndDelete()
    {
        // CheckBox122 is set before the delete and every listed file is selected. The assert stops
        // the test if anything is left on the list.
        state.settings.setChecked(OptionBox::CheckBox122, true);
        state.ListBox_ListaWynikow.selectAll();
        form.UsunWszystkieZaznaczonePlikiClick();
        runCommand();
        ASSERT_TRUE(state.ListBox_ListaWynikow.empty());
    }

    std::string content(const std::string& path)
    {
        return readWholeFile(path).value_or("<none>");
    }
};

TEST_F(RestoreTest, TheTabRestoresTheSelectedArchiveToWhereItsFilesWere)
{
    // The loop below checks the restored contents as 100, 200 and 300 'x' characters.
    const std::vector<std::string> paths = listFiles(3);
    backUpAndDelete();
    form.restoreTab().TabSheet6Show();
    // The tab counts one archive in Label62 and no logs in Label63.
    EXPECT_EQ(state.Label62.text, "1");
    EXPECT_EQ(state.Label63.text, "0");
    state.FileListBox1.ItemIndex = 0;

    form.restoreTab().Button3Click();
    // The bar stands at 50 before runCommand and is back at 0 once the restore has run.
    EXPECT_EQ(state.ProgressBar2.position, 50);
    runCommand();
    for (std::size_t n = 0; n < paths.size(); ++n)
        EXPECT_EQ(content(paths[n]), std::string((n + 1) * 100, 'x'));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Odzyskanie plików z kopii zapasowej zakończone sukcesem.\nOdzyskano: 3pliki (plików)  z: 3 "
              "dostępnych w kopii.");
    // A plain message: the application's title.
    EXPECT_EQ(dialogs.shown[0].title, "Zamiatek 9.1 Pro");
    EXPECT_EQ(state.ProgressBar2.position, 0);
    // After any restore the window's bottom line is empty.
    EXPECT_EQ(form9.state().Label1.text, "");
}

// "Inna lokalizacja:" with a blank path does nothing; with a path, the files
// go there, under their full paths when asked.
TEST_F(RestoreTest, AnotherTargetFolderIsUsedAndABlankOneRefused)
{
    const std::vector<std::string> paths = listFiles(1);
    backUpAndDelete();
    form.restoreTab().TabSheet6Show();
    state.FileListBox1.ItemIndex = 0;
    // Choosing another location enables the path field and the full-path box.
    form9.rbOtherPathClick();
    EXPECT_TRUE(form9.state().EdPath.enabled);
    EXPECT_TRUE(form9.state().CbFullPath.enabled);

    // With EdPath still blank, the restore stops with the bar at 30 and the window idle.
    form.restoreTab().Button3Click();
    EXPECT_EQ(state.ProgressBar2.position, 30);
    EXPECT_FALSE(form9.busy());

    // The scripted folder answer is stored in EdPath with a trailing separator.
    fileDialogs.answers.push_back(folder / "odzysk");
    form9.WskazFolderClick();
    EXPECT_EQ(form9.state().EdPath.text, withTrailingSeparator(folder / "odzysk"));
    // The target folder is created here, and the restore puts plik1.tmp straight into it.
    fs::create_directories(folder.path() / "odzysk");
    form.restoreTab().Button3Click();
    runCommand();
    EXPECT_EQ(content(joinPath(folder / "odzysk", "plik1.tmp")), std::string(100, 'x'));
    // Restoring elsewhere does not also restore to the original path.
    EXPECT_FALSE(fs::exists(paths[0]));

    form9.rbOrigpathClick();
    EXPECT_FALSE(form9.state().EdPath.enabled);
}

// The advanced window's restore mode stays with the engine: the tab's
// restore after "Odzyskaj bez nadpisywania istniejących plików" skips
// existing files too.
TEST_F(RestoreTest, TheRestoreModeChosenLastAlsoGovernsTheTab)
{
    const std::vector<std::string> paths = listFiles(2);
    backUpAndDelete();
    // Button2 only asks the view for the modal window; FormShow is called by hand because the
    // recording view does not show anything.
    form.restoreTab().Button2Click();
    EXPECT_EQ(view.modals, std::vector<ModalWindow>{ModalWindow::AdvancedRestore});
    form9.FormShow();
    ASSERT_EQ(form9.state().FileListBox1.Items.size(), 1u);
    form9.state().FileListBox1.ItemIndex = 0;
    form9.state().rgRestoreMode.ItemIndex = rmNoOverwrite;
    // A new plik1.tmp is written where the first backed-up file was, so a restore that keeps
    // existing files must leave it as it is.
    folder.write("tree/plik1.tmp", "nowy");
    form9.Button3Click();
    runCommand();
    EXPECT_EQ(content(paths[0]), "nowy");
    EXPECT_EQ(content(paths[1]), std::string(200, 'x'));
    ASSERT_FALSE(dialogs.shown.empty());
    // This message separates its lines with \r, where the tab's message uses \n.
    EXPECT_TRUE(dialogs.shown.back().text.starts_with("Odzyskanie plików z kopii zapasowej zakończone sukcesem.\rOdzyskano: "))
        << dialogs.shown.back().text;
    EXPECT_EQ(dialogs.shown.back().title, "Zamiatek 9.1 Pro");

    // Now plik2.tmp exists too. Restoring from the tab keeps it, so the mode chosen in the window
    // still applies.
    folder.write("tree/plik2.tmp", "też nowy");
    form.restoreTab().TabSheet6Show();
    state.FileListBox1.ItemIndex = 0;
    form.restoreTab().Button3Click();
    runCommand();
    EXPECT_EQ(content(paths[1]), "też nowy");
}

// The information display: title, count and size, and the files of the ID
// list; an archive without one says so.
TEST_F(RestoreTest, TheArchiveInformationShowsTitleSizeAndFiles)
{
    // The check runs with and without the ID list, each on a fresh CleaningFixture, so the two
    // archives never share a folder.
    for (const bool withIdList : {true, false}) {
        SCOPED_TRACE(withIdList);
        test::CleaningFixture rig;
        const std::vector<std::string> paths = rig.listFiles(2);
        TForm9& window = rig.form.Form9();
        window.state().CbSaveFileID.checked = withIdList;
        rig.form.Utwrzkopiwszystkichplikw1Click();
        rig.runCommand();
        // The window's list is pointed at the directory the main form's list reads, where the
        // archive was written.
        window.state().FileListBox1.Directory = rig.form.state().FileListBox1.Directory;
        window.FormShow();
        window.state().FileListBox1.ItemIndex = 0;
        window.FileListBox1Click();
        EXPECT_EQ(window.state().Edit2.text, "Plik z: " + rig.form.state().DataSystemowa.text);
        // The files hold 100 and 200 bytes; 300 bytes in all shows as 0 KB.
        EXPECT_EQ(window.state().Edit1.text, "2 plików, 0 KB wszystkiego");
        const std::vector<std::string>& lines = window.state().MeFiles.Items;
        if (withIdList) {
            ASSERT_EQ(lines.size(), 2u);
            // The stored name is the full path (lower case on Windows).
            const std::size_t separator = lines[0].find(" z ");
            ASSERT_NE(separator, std::string::npos);
            EXPECT_EQ(foldCase(lines[0].substr(0, separator)), foldCase(paths[0]));
            EXPECT_TRUE(lines[0].ends_with(", 100 bajtów")) << lines[0];
        } else {
            EXPECT_EQ(lines, std::vector<std::string>{"Brak informacji o tej kopii zapasowej"});
        }
    }
}

TEST_F(RestoreTest, SelectedArchivesAndLogsAreDeleted)
{
    // "inny.txt" has neither archive extension, so it is never listed and survives the delete.
    for (const char* name : {"a.zmb", "b.zmb", "c.backup", "d.zmb", "inny.txt"})
        folder.write(std::string("kopie/") + name, "x");
    for (const char* name : {"zamiatek-log 1.zmk", "zamiatek-log 2.zmk"})
        folder.write(std::string("logi/") + name, "x");
    RestoreTab& tab = form.restoreTab();
    tab.TabSheet6Show();
    EXPECT_EQ(state.FileListBox1.Items, (std::vector<std::string>{"a.zmb", "b.zmb", "c.backup", "d.zmb"}));
    EXPECT_EQ(state.Label62.text, "4");
    EXPECT_EQ(state.Label63.text, "2");

    // Entries a, c and d are selected.
    state.FileListBox1.Selected = {true, false, true, true};
    // The first question is answered No and nothing goes. The second has no scripted answer, and
    // the delete goes ahead.
    dialogs.answers = {MessageResult::No};
    tab.Button23Click();
    EXPECT_EQ(state.FileListBox1.Items.size(), 4u);
    tab.Button23Click();
    EXPECT_EQ(dialogs.shown.back().title, "Ostrzeżenie     ");
    EXPECT_EQ(state.FileListBox1.Items, std::vector<std::string>{"b.zmb"});
    EXPECT_EQ(state.Label62.text, "1");
    EXPECT_TRUE(fs::exists(folder.path() / "kopie" / "inny.txt"));

    // Only the second log is selected.
    state.FileListBox2.Selected = {false, true};
    tab.Button24Click();
    EXPECT_EQ(state.FileListBox2.Items, std::vector<std::string>{"zamiatek-log 1.zmk"});
    EXPECT_EQ(state.Label63.text, "1");
    EXPECT_EQ(dialogs.shown.size(), 2u);  // logs go without a question
}

TEST_F(RestoreTest, CancelClosesAnIdleWindowAndTheHiddenPanelShows)
{
    form9.state().Visible = true;
    // With no work running, Cancel hides the window without asking.
    form9.Button6Click();
    EXPECT_FALSE(form9.state().Visible);
    EXPECT_TRUE(dialogs.shown.empty());

    // A double click on Edit2 shows Panel3, and a single click hides it.
    form9.Edit2DblClick();
    EXPECT_TRUE(form9.state().Panel3.visible);
    form9.Edit2Click();
    EXPECT_FALSE(form9.state().Panel3.visible);

    // The scripted answer is taken as the text typed into the input request, and it goes onto the
    // list as typed.
    fileDialogs.answers.push_back("/dane/*.tmp");
    form9.DodajWszystkoClick();
    EXPECT_EQ(form9.state().FileListBox.Items, std::vector<std::string>{"/dane/*.tmp"});
    ASSERT_EQ(fileDialogs.inputRequests.size(), 1u);
    EXPECT_EQ(fileDialogs.inputRequests[0][0], "Add files with wildcards");
    form9.KasowanieListyClick();
    EXPECT_TRUE(form9.state().FileListBox.Items.empty());
}

}  // namespace
}  // namespace zmk
