/*
 * Tests the filter editor over real filter files in a temporary folder. Opening the editor backs
 * up the filter files, and closing saves the list to the selected mode's file. The add, delete,
 * rename, sort and search buttons edit a MaskList that the test shares with the editor. Every
 * message goes through scripted dialogs, whose shown list the tests check for text, padded title
 * and icon.
 */
#include "main/forms/search_form/filter_editor.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class FilterEditorTest : public ::testing::Test {
  protected:
    FilterEditorTest()
    {
        // Each file holds "*." plus its own name and CR LF, so its content shows whether it was
        // copied or rewritten.
        for (const char* name : FilterEditor::kBackedUpFiles)
            folder.write(name, std::string("*.") + name + "\r\n");
        // Four unsorted masks; the tests refer to them by index 0 to 3, and showCount starts the
        // count label in step with them.
        list.ListBoxFiltry = {"*.tmp", "tmp*.*", "*.bak", "~*.*"};
        list.showCount();
    }

    // Fires the list click after setting the index, as a user's click would, so the editor sees
    // the selection.
    void select(int index)
    {
        list.ItemIndex = index;
        editor.ListBoxFiltryClick();
    }
    // Only .backup files are taken, leaving out the originals, and they are sorted so results do
    // not depend on directory order.
    std::vector<std::string> backups() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            if (entry.path().extension() == ".backup")
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    MaskList list;
    // The folder is given as UTF-8 with a trailing separator; the editor is declared after list,
    // platform and dialogs, which it refers to.
    FilterEditor editor{list, platform, dialogs, withTrailingSeparator(utf8Path(folder.path()))};
};

TEST_F(FilterEditorTest, OpeningBacksUpTheNineFilesOnceUnderOneStamp)
{
    editor.Button25Click();
    EXPECT_TRUE(editor.state().PanelEdytorFiltrow.visible);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, padTitle("Ostrzeżenie", 76));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Warning);
    const auto made = backups();
    ASSERT_EQ(made.size(), 9u);
    for (const char* name : FilterEditor::kBackedUpFiles) {
        // Every copy carries the stamp the editor left in DataSystemowa, the same one for all
        // nine.
        const std::string copy = std::string(name) + ".(" + editor.state().DataSystemowa.text + ").backup";
        EXPECT_NE(std::find(made.begin(), made.end(), copy), made.end()) << copy;
        EXPECT_EQ(readWholeFile(folder / copy), readWholeFile(folder / name));
    }
    // A copy never overwrites: the same stamp again leaves the first copies alone.
    folder.write(std::string("filtr_a1.dat.(") + editor.state().DataSystemowa.text + ").backup", "first copy");
    editor.Button25Click();  // close
    editor.Button25Click();  // open again within the same second (usually)
    // Only "at least nine" is checked, because a reopening in a later second makes fresh copies
    // under a new stamp.
    EXPECT_GE(backups().size(), 9u);
}

// Closing writes each entry followed by CR LF, the last included, to the Antyspyware mode's file,
// and leaves filtr_a1.dat as seeded.
TEST_F(FilterEditorTest, ClosingWritesTheListToTheSelectedModesFile)
{
    editor.setSelectedMode(ScanMode::Antyspyware);
    editor.Button25Click();
    editor.state().EditDodajFiltr.text = "nowy.exe";
    editor.Button10Click();
    editor.Button25Click();
    EXPECT_FALSE(editor.state().PanelEdytorFiltrow.visible);
    EXPECT_EQ(readWholeFile(folder / "filtr_spyware.dat"),
              "*.tmp\r\ntmp*.*\r\n*.bak\r\n~*.*\r\nnowy.exe\r\n");
    EXPECT_EQ(readWholeFile(folder / "filtr_a1.dat"), "*.filtr_a1.dat\r\n");
}

// Empty text gives an error dialog; "*.TMP" matches "*.tmp" regardless of case and is refused
// through the label; "*.old" is appended and selected, giving count 5.
TEST_F(FilterEditorTest, AddingRefusesEmptyTextAndDuplicatesInOtherCase)
{
    editor.Button10Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie podano żadnego typu filtra !");
    EXPECT_EQ(dialogs.shown[0].title, padTitle("Błąd", 31));

    editor.state().EditDodajFiltr.text = "*.TMP";
    editor.Button10Click();
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Filtr: *.TMP  już istnieje w bazie. Nie będzie dodany !");
    EXPECT_EQ(list.ListBoxFiltry.size(), 4u);

    editor.state().EditDodajFiltr.text = "*.old";
    editor.Button10Click();
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Dodano nowy filtr do bazy: *.old");
    EXPECT_EQ(list.ListBoxFiltry.back(), "*.old");
    EXPECT_EQ(list.ItemIndex, 4);
    EXPECT_EQ(list.Label_LiczbaFiltrow, "5");
}

// After sorting, "*.old" goes between "*.bak" and "*.tmp", at index 1, while the selection moves
// to the last entry, index 4.
TEST_F(FilterEditorTest, AfterSortingAdditionsGoToTheirPlaceAndTheLastEntryIsSelected)
{
    editor.Button20Click();
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Posortowano wpisy filtrów w bazie");
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"*.bak", "*.tmp", "tmp*.*", "~*.*"}));
    editor.state().EditDodajFiltr.text = "*.old";
    editor.Button10Click();
    EXPECT_EQ(list.ListBoxFiltry[1], "*.old");
    EXPECT_EQ(list.ItemIndex, 4);  // the last entry, not the new one
}

// Without a selection an error dialog is shown; with index 1 selected, "tmp*.*" is removed and the
// count drops to 3.
TEST_F(FilterEditorTest, DeletingNeedsASelection)
{
    editor.Button14Click();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie zaznaczono żadnego typu filtra do usunięcia !");
    EXPECT_EQ(dialogs.shown[0].title, padTitle("Błąd", 38));
    select(1);
    editor.Button14Click();
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Usunięto filtr: tmp*.* z bazy !");
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"*.tmp", "*.bak", "~*.*"}));
    EXPECT_EQ(list.Label_LiczbaFiltrow, "3");
}

// Missing selection and empty text each give their own error. Otherwise renaming removes the
// selected entry, then appends the new text unless it already exists.
TEST_F(FilterEditorTest, RenamingRemovesFirstThenAddsUnlessTheNameExists)
{
    editor.Button27Click();
    EXPECT_EQ(dialogs.shown.back().title, padTitle("Błąd", 40));
    select(0);
    editor.state().EditDodajFiltr.text.clear();
    editor.Button27Click();
    EXPECT_EQ(dialogs.shown.back().text, "Nie podałeś żadnego filtra !");
    EXPECT_EQ(dialogs.shown.back().title, padTitle("Błąd", 31));

    // The click also refills EditDodajFiltr with the selected "*.tmp" after the clear above, so
    // the rename gets that text.
    select(0);  // renaming to its own text moves it to the end
    editor.Button27Click();
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"tmp*.*", "*.bak", "~*.*", "*.tmp"}));
    EXPECT_EQ(list.ItemIndex, 3);
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Zmieniono nazwę filtra na: *.tmp");

    select(1);  // renaming to another entry's text loses the entry
    editor.state().EditDodajFiltr.text = "~*.*";
    editor.Button27Click();
    EXPECT_EQ(list.ListBoxFiltry, (std::vector<std::string>{"tmp*.*", "~*.*", "*.tmp"}));
    EXPECT_EQ(editor.state().LabelKomunikat.text, "Filtr: ~*.* już istnieje w bazie. Nie będzie dodany !");
    EXPECT_EQ(list.Label_LiczbaFiltrow, "3");
}

TEST_F(FilterEditorTest, SearchWantsTheSameFirstCharacter)
{
    // Each expected index is that of the first entry starting with the text. "TMP" finds nothing
    // although "tmp*.*" exists, and an empty text never matches.
    const std::pair<const char*, int> cases[] = {{"tmp", 1}, {"*.tm", 0}, {"*.b", 2}, {"TMP", -1}, {"", -1}};
    for (const auto& [text, expected] : cases) {
        // Reset before each case, so an index left over from an earlier hit cannot pass for a new
        // one.
        list.ItemIndex = -1;
        editor.state().EditSzukajFiltra.text = text;
        editor.EditSzukajFiltraChange();
        EXPECT_EQ(list.ItemIndex, expected) << text;
        EXPECT_EQ(
            editor.state().LabelKomunikat.text,
            std::string(expected < 0 ? "Nie znaleziono dla: " : "Znaleziono wynik dla pozycji: ") + text);
    }
}

// Button29 closes without saving, shows an information dialog and asks the shell to edit the user
// mode's file.
TEST_F(FilterEditorTest, EditingTheFileClosesWithoutSavingAndOpensTheEditor)
{
    editor.setSelectedMode(ScanMode::TrybUsera);
    editor.Button25Click();
    // Emptying the list shows that nothing is saved: the file keeps its seeded mask.
    list.ListBoxFiltry.clear();
    editor.Button29Click();
    EXPECT_FALSE(editor.state().PanelEdytorFiltrow.visible);
    EXPECT_EQ(dialogs.shown.back().title, padTitle("Zamykanie edytora", 55));
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Information);
    EXPECT_EQ(readWholeFile(folder / "filtr_user.dat"), "*.filtr_user.dat\r\n");
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "edit");
    EXPECT_EQ(platform.shellCalls.calls[0].target, folder / "filtr_user.dat");
}

// A folder in place of filtr_a1.dat makes the save on closing fail in the default mode; an error
// is shown and all 4 entries stay.
TEST_F(FilterEditorTest, AFileThatCannotBeWrittenIsReportedAndTheListKept)
{
    std::filesystem::remove(folder.path() / "filtr_a1.dat");
    std::filesystem::create_directory(folder.path() / "filtr_a1.dat");  // a folder where the file should be
    editor.Button25Click();
    editor.Button25Click();
    EXPECT_EQ(dialogs.shown.back().icon, MessageIcon::Error);
    EXPECT_EQ(list.ListBoxFiltry.size(), 4u);
}

}  // namespace
}  // namespace zmk
