/*
 * Exercises TFormKreator, the setup wizard, over a FakePlatform key store and scripted message and
 * file dialogs. FormCreate pre-fills the fields from stored values. Button2 and Button3 step back
 * and forward, with step 3 refusing to go on without both folders. ButtonGotowe writes the
 * settings and may start the main program through shellCalls, and Button1 ends without writing.
 * Tests read the store, the recorded dialogs, the shell calls and the store's journal. A final
 * test with real files starts TSearchForm afterwards to show the cleaner reads what the wizard
 * wrote.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/paths.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "platform/fake/fake_platform.h"
#include "platform/registry_desktop_integration.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "main/forms/search_form/search_form.h"
#include "forms/search_form/recording_view.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"
#include "wizard/form_kreator.h"

namespace zmk {
namespace {

// The wizard member is declared after platform and both dialog objects, so they are constructed
// before the wizard takes them.
class FormKreatorTest : public ::testing::Test {
  protected:
    // Writes and reads values under the current user at the key path of a StoreKey, as the wizard
    // does.
    void seed(StoreKey key, const char* name, const char* value)
    {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(key), name, value);
    }
    std::string stored(StoreKey key, const char* name)
    {
        return platform.store.value(StoreRoot::CurrentUser, keyPath(key), name);
    }
    // A store as after earlier use: every value the pre-fill test checks, except the one behind
    // Edit7.
    void seedUsualStore()
    {
        seed(StoreKey::Skanowan, "RozmiarIgnoral", "3000000");
        seed(StoreKey::Skanowan, "BAKKatalog", "/kopie/");
        seed(StoreKey::Skanowan, "LOGKatalog", "/raporty/");
        seed(StoreKey::Ustawienia, "Kompresja", "2");
        seed(StoreKey::Ustawienia, "Skin", "/skiny/Las.skn");
        seed(StoreKey::Ustawienia, "WiekBazy", "45");
        seed(StoreKey::Ustawienia, "TrybUsera", "1");
        seed(StoreKey::Monitor, "Dysk", "/home/ania/");
        seed(StoreKey::Monitor, "Temporary", "/home/ania/.cache/");
        seed(StoreKey::Monitor, "Interval", "15000");
    }
    // Presses "next" until the step is reached. Callers fill both folders of step 3 before passing
    // it, since that step refuses to move on otherwise.
    void goToStep(int step)
    {
        while (wizard.step() < step) wizard.Button3Click();
    }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    TFormKreator wizard{platform, dialogs, fileDialogs};
};

TEST_F(FormKreatorTest, TheStepsFollowTheirTableAndStepThreeWantsBothFolders)
{
    wizard.FormCreate();
    // Step 3 is reached only by the goToStep below, so emptying the pre-filled folders now makes
    // it refuse.
    wizard.state().Edit4.text.clear();  // the user empties both folder fields
    wizard.state().Edit5.text.clear();
    const KreatorState& s = wizard.state();
    EXPECT_EQ(wizard.step(), 1);
    // On step 1, "back" is disabled and clicking it leaves the step unchanged.
    EXPECT_FALSE(s.Button2.enabled);
    wizard.Button2Click();
    EXPECT_EQ(wizard.step(), 1);

    goToStep(3);
    // With both folders empty, "next" stays on step 3 and shows one box with the reason.
    wizard.Button3Click();  // no folders
    EXPECT_EQ(wizard.step(), 3);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].title, "Brak zdefiniowanych podstawowych ścieżek !");
    EXPECT_EQ(dialogs.shown[0].text,
              "Katalog na kopie zapasowe lub pliki raportów nie jest ustawiony !\nProszę wprowadzić ścieżki dla obydwu pól.");
    wizard.state().Edit4.text = "/kopie/";
    wizard.Button3Click();  // one folder is not enough
    EXPECT_EQ(wizard.step(), 3);
    // Going back skips the folder check that going forward applies.
    wizard.Button2Click();  // back needs nothing
    EXPECT_EQ(wizard.step(), 2);
    wizard.state().Edit5.text = "/raporty/";
    goToStep(10);
    EXPECT_EQ(wizard.step(), 10);
    // Step 10 is the last: "next" is disabled, "Gotowe" is enabled, and only the Krok10 panel is
    // visible.
    EXPECT_TRUE(s.Button2.enabled && s.ButtonGotowe.enabled && !s.Button3.enabled);
    EXPECT_TRUE(s.Krok10.visible && !s.Krok9.visible);
    wizard.Button2Click();
    EXPECT_EQ(wizard.step(), 9);
    EXPECT_TRUE(s.Button3.enabled && !s.ButtonGotowe.enabled);
    EXPECT_TRUE(s.Button1.enabled);
}

TEST_F(FormKreatorTest, PreFillTakesTheStoresValuesAndAnUnreadableCompressionStopsIt)
{
    seedUsualStore();
    wizard.FormCreate();
    const KreatorState& s = wizard.state();
    EXPECT_TRUE(dialogs.shown.empty());
    // Stored values map onto the fields: RozmiarIgnoral to Edit3, BAKKatalog to Edit4, Kompresja
    // to RadioGroup1, Skin to Edit6, WiekBazy to Edit9, Monitor's Dysk to Edit1 and Interval to
    // Edit8.
    EXPECT_EQ(s.Edit3.text, "3000000");
    EXPECT_EQ(s.Edit4.text, "/kopie/");
    EXPECT_EQ(s.RadioGroup1.ItemIndex, 2);
    EXPECT_EQ(s.Edit6.text, "/skiny/Las.skn");
    EXPECT_EQ(s.Edit7.text, "");  // absent: empty text
    EXPECT_EQ(s.Edit9.text, "45");
    EXPECT_EQ(s.Edit1.text, "/home/ania/");
    EXPECT_EQ(s.Edit8.text, "15000");
    // TrybUsera was seeded as "1", yet the first mode is checked.
    EXPECT_TRUE(s.RadioButton1.checked);  // the mode always starts at "Bezpieczny"

    // A compression that is no number: the reason in a box, what follows it keeps its initial text.
    FakePlatform damaged;
    // A compression value that is no number. Interval is stored too, to show the pre-fill stopped
    // before reaching it.
    damaged.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Kompresja", "dwa");
    damaged.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), "Interval", "15000");
    TFormKreator stopped(damaged, dialogs, fileDialogs);
    stopped.FormCreate();
    // The dialogs object is shared with the fixture's wizard, which showed none, so the single box
    // is the stopped wizard's.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    // Edit8 keeps its initial text instead of the stored "15000", because reading stopped at the
    // compression.
    EXPECT_EQ(stopped.state().Edit8.text, "22000");
    EXPECT_EQ(stopped.step(), 1);
}

// Started on an account where nothing ran before, the wizard opens on step 1
// without a box, showing the folders every program starts from, and what it
// writes lets the monitor analyse the user's own folders.
TEST_F(FormKreatorTest, OnAFreshAccountItOpensWithoutABoxAndWritesUsableFolders)
{
    wizard.FormCreate();
    const KreatorState& s = wizard.state();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(wizard.step(), 1);
    // With an empty store, the folders come from the platform's defaults: backup and report
    // folders under the user data folder.
    EXPECT_EQ(s.Edit4.text, platform.folders.userData + "Kopie/");
    EXPECT_EQ(s.Edit5.text, platform.folders.userData + "Raporty/");
    EXPECT_EQ(s.Edit1.text, platform.folders.scanRoot);
    EXPECT_EQ(s.Edit2.text, platform.folders.browserCache);
    EXPECT_EQ(s.Edit3.text, "2570000");
    EXPECT_EQ(s.RadioGroup1.ItemIndex, 0);

    goToStep(10);
    wizard.ButtonGotoweClick();
    EXPECT_TRUE(dialogs.shown.empty());
    // The monitor gets the same scan root and browser cache folders that the fields showed.
    EXPECT_EQ(stored(StoreKey::Monitor, "Dysk"), platform.folders.scanRoot);
    EXPECT_EQ(stored(StoreKey::Monitor, "Temporary"), platform.folders.browserCache);
    EXPECT_EQ(stored(StoreKey::Skanowan, "Liczba"), "0") << "the cleaner's statistics have their key";
}

TEST_F(FormKreatorTest, GotoweWritesWhatTheWizardEditsAndStartsTheCleanerWhenAsked)
{
    seedUsualStore();
    wizard.FormCreate();
    // Index 2 corresponds to the "Mniej_bezp" flag, the one written as "1" below.
    wizard.RadioButtonClick(2);  // "Tryb Pośredni"
    KreatorState& s = wizard.state();
    s.CheckBox4.checked = true;   // HTML reports
    s.CheckBox11.checked = false; // no hidden files
    s.CheckBox5.checked = false;  // no folder menu entry
    s.CheckBox8.checked = true;   // start the cleaner
    goToStep(10);
    wizard.ButtonGotoweClick();

    EXPECT_TRUE(wizard.ended());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(stored(StoreKey::Ustawienia, "Kompresja"), "2");  // untouched, written again
    EXPECT_EQ(stored(StoreKey::Ustawienia, "Mniej_bezp"), "1");
    EXPECT_EQ(stored(StoreKey::Ustawienia, "Bezpieczny"), "0");
    // TrybUsera was seeded as "1" and is written as "0".
    EXPECT_EQ(stored(StoreKey::Ustawienia, "TrybUsera"), "0");  // the wizard's choice wins at the next start
    EXPECT_EQ(stored(StoreKey::Ustawienia, "AutoHTML"), "1");
    EXPECT_EQ(stored(StoreKey::Ustawienia, "Ukryty"), "0");
    EXPECT_EQ(stored(StoreKey::Ustawienia, "IntegrujMenu"), "0");
    EXPECT_EQ(stored(StoreKey::Skanowan, "BAKKatalog"), "/kopie/");
    EXPECT_EQ(stored(StoreKey::Monitor, "Interval"), "15000");
    EXPECT_EQ(stored(StoreKey::Monitor, "Load"), "0");  // seeded at the start; the finish leaves the counter
    // With CheckBox5 cleared, no folder-menu verb key is created under ClassesRoot.
    EXPECT_FALSE(platform.store.keyExists(StoreRoot::ClassesRoot, RegistryDesktopIntegration::kDirectoryVerb));
    // CheckBox8 gives exactly one shell call, to the main program, with no arguments.
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].target, programPath(platform.folders, kMainProgram));
    EXPECT_TRUE(platform.shellCalls.calls[0].arguments.empty());
}

TEST_F(FormKreatorTest, ACleanerThatDoesNotStartIsReportedAndTheWizardStillEnds)
{
    seedUsualStore();
    // Every shell call now fails, so the start of the cleaner reports an error box naming the
    // program's path.
    platform.shellCalls.succeed = false;
    wizard.FormCreate();
    wizard.state().CheckBox8.checked = true;
    goToStep(10);
    wizard.ButtonGotoweClick();
    EXPECT_TRUE(wizard.ended());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Nie można uruchomić: " + programPath(platform.folders, kMainProgram));
    EXPECT_EQ(dialogs.shown[0].title, "Błąd");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
}

TEST_F(FormKreatorTest, ARefusedWriteStopsTheCommitWithItsMessageAndTheWizardStillEnds)
{
    seedUsualStore();
    // Writes under the machine's run key are refused, so the commit stops partway with its
    // message.
    platform.store.refuseWritesUnder(StoreRoot::LocalMachine, RegistryDesktopIntegration::kRunKey);
    wizard.FormCreate();
    wizard.state().CheckBox8.checked = true;
    goToStep(10);
    wizard.ButtonGotoweClick();
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Błąd dostępu do rejestru !");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::None);
    // The monitor's folder was written before the refused key, so it holds the pre-filled value.
    EXPECT_EQ(stored(StoreKey::Monitor, "Dysk"), "/home/ania/");  // written before the refusal
    EXPECT_FALSE(platform.store.keyExists(StoreRoot::ClassesRoot, RegistryDesktopIntegration::kDirectoryVerb));
    // The cleaner is started even though the commit stopped, and the wizard ends.
    EXPECT_EQ(platform.shellCalls.calls.size(), 1u);  // the cleaner all the same
    EXPECT_TRUE(wizard.ended());
}

TEST_F(FormKreatorTest, AnulujWritesNothingAtAnyStep)
{
    seedUsualStore();
    wizard.FormCreate();  // seeds what the usual store lacks
    // FormCreate may add values of its own, so the journal snapshot is taken after it; only
    // Anuluj's effect is compared.
    const std::vector<std::string> before = platform.store.journal();
    goToStep(6);
    wizard.state().CheckBox3.checked = false;
    // Unchecking CheckBox3 and running its handler disables the size field Edit3.
    wizard.CheckBox3Click();
    EXPECT_FALSE(wizard.state().Edit3.enabled);
    wizard.Button1Click();
    EXPECT_TRUE(wizard.ended());
    EXPECT_EQ(platform.store.journal(), before);
}

TEST_F(FormKreatorTest, ChoosersFillTheirFieldsAndACancelLeavesThem)
{
    // Answers are used in order: a folder for Button6, nullopt as the cancel for Button5, and a
    // skin file for Button8.
    fileDialogs.answers = {std::string("/mnt/kopie"), std::nullopt, std::string("/home/ania/Skiny/Grafit.skn")};
    wizard.Button6Click();
    // The chosen folder gets a native separator appended.
    EXPECT_EQ(wizard.state().Edit4.text, std::string("/mnt/kopie") + nativeSeparator());
    EXPECT_EQ(fileDialogs.folderTitles.back(), "Wybierz folder dla plików Kopii zapasowej - ZMB");
    wizard.Button5Click();  // cancelled
    // Without FormCreate, Edit2 starts empty; the cancel leaves it so.
    EXPECT_EQ(wizard.state().Edit2.text, "");
    EXPECT_EQ(fileDialogs.folderTitles.back(), "Wskaż folder Temporary Internet Files");
    wizard.Button8Click();
    EXPECT_EQ(wizard.state().Edit6.text, "/home/ania/Skiny/Grafit.skn");
    EXPECT_EQ(fileDialogs.requests.back().filter, "Plik Skórki   (SKN)|*.skn");
    // The skin chooser starts in the Skiny folder under the program folder, with a trailing
    // separator.
    EXPECT_EQ(fileDialogs.requests.back().initialFolder,
              withTrailingSeparator(joinPath(platform.folders.program, "Skiny")));
}

TEST_F(FormKreatorTest, EachModeButtonWritesItsOwnFlagAndNoOther)
{
    const char* flags[] = {"Bezpieczny",          "Bezpieczny_Expres", "Mniej_bezp",  "Mniej_bezp_Expres",
                           "Zaawansowany",        "Zaawansowany_Expres", "Antyspyware", "Antypornware"};
    // chosen runs from -1 to 7. At -1 no button is clicked, and max(chosen, 0) maps it to the
    // first flag, the default mode.
    for (int chosen = -1; chosen < 8; ++chosen) {
        SCOPED_TRACE(chosen);
        // A new FakePlatform per round, so flags left by one round cannot affect the next.
        FakePlatform store;
        TFormKreator fresh(store, dialogs, fileDialogs);
        if (chosen >= 0) fresh.RadioButtonClick(chosen);  // -1: untouched, "Bezpieczny"
        // Gotowe is pressed without FormCreate or stepping; the eight flags are written even so.
        fresh.ButtonGotoweClick();
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(store.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), flags[i]),
                      i == std::max(chosen, 0) ? "1" : "0")
                << flags[i];
        // The Usunieto key is never created by the commit.
        EXPECT_FALSE(store.store.keyExists(StoreRoot::CurrentUser, keyPath(StoreKey::Usunieto)));
    }
}

// What the wizard writes is what the cleaner starts with.
TEST(FormKreatorAndCleaner, TheNextStartOfTheCleanerShowsTheWizardsChoices)
{
    test::TempFolder program;
    // The cleaner reads its filters from the program folder, so the test data's Filtry folder is
    // copied there.
    std::filesystem::copy(std::filesystem::path(ZMK_TEST_DATA_DIR) / "Filtry", program.path() / "Filtry",
                          std::filesystem::copy_options::recursive);
    test::RealFilesPlatform platform;
    platform.folders.program = withTrailingSeparator(program.path().string());
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    TFormKreator wizard(platform, dialogs, fileDialogs);
    wizard.FormCreate();
    // Index 4 is "Zaawansowany", the mode the cleaner should report. CheckBox4, CheckBox16 and the
    // compression index are checked on the cleaner's side as CheckBox102, CheckBoxDzwieki and
    // rgCompressionLevel.
    wizard.RadioButtonClick(4);  // "Tryb Zaawansowany"
    wizard.state().CheckBox4.checked = true;
    wizard.state().CheckBox16.checked = false;
    wizard.state().RadioGroup1.ItemIndex = 3;
    wizard.state().Edit4.text = (program.path() / "kopie").string() + nativeSeparator();
    wizard.state().Edit5.text = (program.path() / "raporty").string() + nativeSeparator();
    wizard.ButtonGotoweClick();

    test::RecordingView view;
    SearchFormClock clock;
    // The cleaner is built over the same platform, so it reads the wizard's writes; it gets no
    // command-line arguments.
    TSearchForm cleaner(platform, dialogs, fileDialogs, view, clock, {});
    cleaner.FormCreate();
    const SettingsModel& settings = cleaner.state().settings;
    EXPECT_EQ(settings.scanMode(), std::optional<ScanMode>(ScanMode::Zaawansowany));
    EXPECT_TRUE(settings.checked(OptionBox::CheckBox102));
    EXPECT_FALSE(settings.checked(OptionBox::CheckBoxDzwieki));
    EXPECT_EQ(settings.rgCompressionLevel(), 3);
    EXPECT_EQ(settings.Edit4, wizard.state().Edit4.text);
    EXPECT_EQ(cleaner.state().maskList.Label_EdytowanyTryb, "Zaawansowany");  // its mode was selected, warning and all
}

}  // namespace
}  // namespace zmk
