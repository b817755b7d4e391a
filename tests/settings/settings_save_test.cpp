/*
 * Checks saveSettings, commitWizardSettings and analyseNow against the fixture's fake platform by
 * reading its store journal, its refused-write prefixes, its desktop state and the dialogs shown.
 * A save writes the user keys in the order Ustawienia, Skanowan, Monitor, then the autostart entry
 * under LocalMachine, then the two folder verbs under ClassesRoot, all as one batch. A refused
 * write stops the save at that point, shows one access-error dialog and makes it return false. The
 * wizard commit writes its own subset of values and shows no dialog.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "settings/analyse_now.h"
#include "settings/program_files.h"
#include "settings/settings_load.h"
#include "settings/settings_save.h"
#include "common/size_text.h"
#include "support/settings_fixture.h"

namespace zmk {
namespace {

using Box = OptionBox;

// Command subkeys of the directory and drive verbs; their default value holds the command line
// checked by verbCommand.
constexpr const char* kDirectoryCommand = "Directory\\shell\\Zamiataj tutaj !\\command";
constexpr const char* kDriveCommand = "Drive\\shell\\Zamiataj tutaj !\\command";

// Formats one journal line as the fake store records a write, e.g. write(StoreKey::Monitor,
// "Load", "0") gives "write " + keyPath(Monitor) + "\Load=0".
std::string write(StoreKey key, const std::string& name, const std::string& value)
{
    return "write " + keyPath(key) + "\\" + name + "=" + value;
}

// Expected verb command: the quoted program path followed by a quoted "%1", e.g. "/opt/zamiatek/"
// gives "\"/opt/zamiatek/" + programFileName("zamiatek") + "\" \"%1\"".
std::string verbCommand(const std::string& programFolder)
{
    return "\"" + programFolder + programFileName("zamiatek") + "\" \"%1\"";
}

class SettingsSaveTest : public test::SettingsFixture {
  protected:
    bool save() { return saveSettings(model, platform, dialogs); }
    std::string autostartEntry() const
    {
        return platform.store.value(StoreRoot::LocalMachine, RegistryDesktopIntegration::kRunKey,
                                    RegistryDesktopIntegration::kAutostartValue);
    }
    std::string verb(const char* commandKey) const
    {
        // The empty name reads the command key's default value, which is what the verb runs.
        return platform.store.value(StoreRoot::ClassesRoot, commandKey, "");
    }
    // Verbs pointing at an old path, so tests can see them rewritten to the current folder or
    // deleted.
    void installVerbs() { platform.desktop.installFolderVerb("/old/zamiatek"); }
    // One error dialog with this text and a title padded to 36 by padTitle; a second dialog or an
    // information icon fails.
    void expectAccessError()
    {
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].text, "Błąd dostępu do rejestru. Nie masz uprawnień Administratora ?!");
        EXPECT_EQ(dialogs.shown[0].title, padTitle("Błąd", 36));
        EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Error);
    }
};

TEST_F(SettingsSaveTest, WritesEveryKeyInOrderThenTheDesktopEntries)
{
    model.setRgCompressionLevel(2);
    model.EditSkin = "skin.skn";
    model.EditWiekBazy = "45";
    model.setTrackBar_Czcionka(10);
    // Checking CheckBox102 clears the speed-up option, which is why SpeedUp is saved as "0" below.
    model.setChecked(Box::CheckBox102, true);
    model.setChecked(Box::CheckBox145, false);
    model.selectScanMode(ScanMode::Antyspyware);
    // AutoZamykanie_Zmk is stored as Zamykanie "2".
    model.closingChoice = ClosingChoice::AutoZamykanie_Zmk;
    model.Edit4 = "/k/";
    // BAKKatalog is saved from Edit4, not from LabelBAK_Katalog, so "/not/this/" must never reach
    // the journal.
    model.LabelBAK_Katalog = "/not/this/";
    model.Edit5 = "/r/";
    model.EditRozmiarIgnorowania = "100";
    // EditDysk is left alone, so Dysk is written with the model's starting value "/home/user/".
    model.EditTemporary = "/home/user/.cache/";
    model.EditInterval = "5000";

    ASSERT_TRUE(save());

    std::vector<std::string> expected;
    const auto options = [&](std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values)
            expected.push_back(write(StoreKey::Ustawienia, name, value));
    };
    // The Ustawienia order is 5 values, 16 flags and 10 mode and closing values, 31 writes in all;
    // the flags' save order differs from the schema's load order, e.g. Dzwieki comes right after
    // SpeedUp here.
    options({{"Kompresja", "2"},
             {"Skin", "skin.skn"},
             {"Antywirus", ""},
             {"WiekBazy", "45"},
             {"Font_Rozmiar", "10"}});
    options({{"IntegrujMenu", "1"},
             {"AutoLog", "1"},
             {"Podpowiedzi", "1"},
             {"Podfoldery", "1"},
             {"AutoHTML", "1"},
             {"AutoAtrybut", "1"},
             {"AutoKopia", "1"},
             {"SpeedUp", "0"},
             {"Dzwieki", "1"},
             {"UpdateInfo", "1"},
             {"Ignorowanie", "1"},
             {"TylkoOdczyt", "1"},
             {"Ukryty", "0"},
             {"Systemowy", "1"},
             {"Archiwalny", "1"},
             {"BezAtrybutu", "1"}});
    options({{"Mniej_bezp", "0"},
             {"TrybUsera", "0"},
             {"Zaawansowany", "0"},
             {"Bezpieczny", "0"},
             {"Antyspyware", "1"},
             {"Antypornware", "0"},
             {"Bezpieczny_Expres", "0"},
             {"Mniej_bezp_Expres", "0"},
             {"Zaawansowany_Expres", "0"},
             {"Zamykanie", "2"}});
    expected.push_back(write(StoreKey::Skanowan, "BAKKatalog", "/k/"));
    expected.push_back(write(StoreKey::Skanowan, "LOGKatalog", "/r/"));
    expected.push_back(write(StoreKey::Skanowan, "RozmiarIgnoral", "100"));
    expected.push_back(write(StoreKey::Monitor, "Dysk", "/home/user/"));
    expected.push_back(write(StoreKey::Monitor, "Temporary", "/home/user/.cache/"));
    expected.push_back(write(StoreKey::Monitor, "Interval", "5000"));
    // Load is written as "0" on every save, whatever it held before.
    expected.push_back(write(StoreKey::Monitor, "Load", "0"));
    // The autostart value and both verbs follow the user keys and point into the fixture's program
    // folder "/opt/zamiatek/".
    expected.push_back("write SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run\\ZMK_Mon=/opt/zamiatek/" +
                       programFileName("zmk_mon"));
    expected.push_back("write " + std::string(kDirectoryCommand) + "\\=" + verbCommand("/opt/zamiatek/"));
    expected.push_back("write " + std::string(kDriveCommand) + "\\=" + verbCommand("/opt/zamiatek/"));
    EXPECT_EQ(platform.store.journal(), expected);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Zapisano nowe ustawienia Zamiatka.\nZmiany będą wykonywane od następnego uruchomienia.");
    // The success dialog's title is padded to 47, unlike the error dialog's 36.
    EXPECT_EQ(dialogs.shown[0].title, padTitle("Zapisano", 47));
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
}

TEST_F(SettingsSaveTest, OneSaveIsOneChangeOfTheStore)
{
    ASSERT_TRUE(save());
    // All writes of a save arrive in a single batch, while the journal still lists more than 30
    // separate entries.
    EXPECT_EQ(platform.store.writeBatches(), 1);
    EXPECT_GT(platform.store.journal().size(), 30u);
}

TEST_F(SettingsSaveTest, SavedSettingsLoadBackTheSame)
{
    model.setChecked(Box::CheckBoxSpeed, true);
    model.setChecked(Box::CheckBox99, false);
    model.setChecked(Box::cbRecursive, false);
    model.setTrackBar_Czcionka(20);
    model.selectScanMode(ScanMode::Zaawansowany_Expres);
    model.closingChoice = ClosingChoice::AutoZamykanie_Win;
    model.Edit4 = "/kopie/";
    model.EditDysk = "/mnt/data/";
    ASSERT_TRUE(save());

    // A different scan root in the reloaded model means EditDysk can only match if it was read
    // back from the store.
    SettingsModel reloaded("/elsewhere/");
    loadSettings(reloaded, platform);
    for (Box box : kOptionBoxes)
        EXPECT_EQ(reloaded.checked(box), model.checked(box)) << controlName(box);
    EXPECT_EQ(reloaded.rgCompressionLevel(), model.rgCompressionLevel());
    EXPECT_EQ(reloaded.TrackBar_Czcionka(), 20);
    EXPECT_EQ(reloaded.scanMode(), ScanMode::Zaawansowany_Expres);
    EXPECT_EQ(reloaded.closingChoice, ClosingChoice::AutoZamykanie_Win);
    // Edit4 was saved into BAKKatalog, and loading puts that value into LabelBAK_Katalog.
    EXPECT_EQ(reloaded.LabelBAK_Katalog, "/kopie/");
    EXPECT_EQ(reloaded.EditDysk, "/mnt/data/");
}

TEST_F(SettingsSaveTest, MenuEntryOffRemovesBothVerbsWithTheirCommands)
{
    installVerbs();
    model.setChecked(Box::CheckBox1, false);
    ASSERT_TRUE(save());
    for (const char* key : {"Directory\\shell\\Zamiataj tutaj !", kDirectoryCommand,
                            "Drive\\shell\\Zamiataj tutaj !", kDriveCommand})
        EXPECT_FALSE(platform.store.keyExists(StoreRoot::ClassesRoot, key)) << key;
    const std::vector<std::string>& journal = platform.store.journal();
    // The last four journal entries must be these deletions, each command subkey before its
    // parent, directory verb before drive verb.
    const std::vector<std::string> deletions(journal.end() - 4, journal.end());
    EXPECT_EQ(deletions, (std::vector<std::string>{"delete Directory\\shell\\Zamiataj tutaj !\\command",
                                                   "delete Directory\\shell\\Zamiataj tutaj !",
                                                   "delete Drive\\shell\\Zamiataj tutaj !\\command",
                                                   "delete Drive\\shell\\Zamiataj tutaj !"}));
}

// Moving the program and saving repairs the menu entry.
TEST_F(SettingsSaveTest, MenuEntryOnPointsAtTheProgramWhereItIsNow)
{
    installVerbs();
    // Only the program folder changes, so the later checks show that saving rewrites the verbs and
    // the autostart entry to where the program is now.
    platform.folders.program = "/usr/local/zamiatek/";
    ASSERT_TRUE(save());
    EXPECT_EQ(verb(kDirectoryCommand), verbCommand("/usr/local/zamiatek/"));
    EXPECT_EQ(verb(kDriveCommand), verbCommand("/usr/local/zamiatek/"));
    EXPECT_EQ(autostartEntry(), "/usr/local/zamiatek/" + programFileName("zmk_mon"));
}

TEST_F(SettingsSaveTest, SaveAlwaysResetsTheMonitorCounter)
{
    // A nonzero counter set up in advance, so the check after saving shows the reset to "0".
    put(StoreKey::Monitor, "Load", "3");
    ASSERT_TRUE(save());
    EXPECT_EQ(stored(StoreKey::Monitor, "Load"), "0");
}

TEST_F(SettingsSaveTest, AutostartOffRemovesTheEntry)
{
    platform.desktop.enableAutostart("/old/zmk_mon");
    model.setChecked(Box::CheckBox2, false);
    ASSERT_TRUE(save());
    EXPECT_FALSE(platform.desktop.isAutostartOn());
}

// A user without administrator rights: the machine's Run key and the classes root refuse writes.
TEST_F(SettingsSaveTest, RefusedAutostartStopsAfterTheUserKeys)
{
    // Refusing the Run key's prefix and the directory verb's root: the save fails at the autostart
    // entry, after the 31 Ustawienia, 3 Skanowan and Monitor writes, and the last journal entry is
    // still Load=0, so no verb write was attempted.
    platform.store.refuseWritesUnder(StoreRoot::LocalMachine, "SOFTWARE\\Microsoft");
    platform.store.refuseWritesUnder(StoreRoot::ClassesRoot, "Directory");
    EXPECT_FALSE(save());
    expectAccessError();
    EXPECT_EQ(writtenNames(StoreKey::Ustawienia).size(), 31u);
    EXPECT_EQ(writtenNames(StoreKey::Skanowan).size(), 3u);
    EXPECT_EQ(writtenNames(StoreKey::Monitor).back(), "Load");
    EXPECT_TRUE(platform.store.journal().back().find("Load=0") != std::string::npos) << "verbs untouched";
}

TEST_F(SettingsSaveTest, WithoutAutostartTheSaveGoesOnToTheVerbs)
{
    platform.store.refuseWritesUnder(StoreRoot::LocalMachine, "SOFTWARE\\Microsoft");
    // With autostart off the refused Run key is not written, so the save reaches the verbs and
    // succeeds with an information dialog.
    model.setChecked(Box::CheckBox2, false);
    EXPECT_TRUE(save());
    EXPECT_EQ(verb(kDriveCommand), verbCommand("/opt/zamiatek/"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
}

TEST_F(SettingsSaveTest, RefusedVerbIsAnErrorButRefusedRemovalIsNot)
{
    installVerbs();
    // The directory verb is written before the drive verb is refused, so a failed save leaves it
    // in place; removing verbs under the same refused prefix later still counts as success.
    platform.store.refuseWritesUnder(StoreRoot::ClassesRoot, "Drive");
    EXPECT_FALSE(save());
    expectAccessError();
    EXPECT_EQ(verb(kDirectoryCommand), verbCommand("/opt/zamiatek/")) << "written before the refusal";

    dialogs.shown.clear();
    model.setChecked(Box::CheckBox1, false);
    EXPECT_TRUE(save());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
}

TEST_F(SettingsSaveTest, RefusedUserStoreStopsAtTheFirstWrite)
{
    // Refusing the whole base path stops at the first write, and a refused write leaves no journal
    // entry.
    platform.store.refuseWritesUnder(StoreRoot::CurrentUser, std::string(kStoreBasePath));
    EXPECT_FALSE(save());
    expectAccessError();
    EXPECT_TRUE(platform.store.journal().empty());
}

class WizardCommitTest : public SettingsSaveTest {
  protected:
    // The wizard commit takes no dialogs object, so it reports failure only through its return
    // value.
    bool commit() { return commitWizardSettings(model, platform); }
};

TEST_F(WizardCommitTest, WritesExactlyTheWizardsValuesAndTheDesktopEntries)
{
    ASSERT_TRUE(commit());
    // For each key, the names written must equal the schema values whose "written by" includes
    // zmk_wiz; the write order is then fixed only at both ends, Kompresja first and Dzwieki last.
    for (StoreKey key : {StoreKey::Ustawienia, StoreKey::Skanowan, StoreKey::Usunieto, StoreKey::Monitor}) {
        std::set<std::string> expected;
        for (const ValueSpec& spec : settingsSchema())
            if (spec.key == key && spec.isWrittenBy(Program::zmk_wiz))
                expected.emplace(spec.name);
        const auto written = writtenNames(key);
        EXPECT_EQ(std::set<std::string>(written.begin(), written.end()), expected) << keyName(key);
    }
    EXPECT_EQ(writtenNames(StoreKey::Ustawienia).front(), "Kompresja");
    EXPECT_EQ(writtenNames(StoreKey::Ustawienia).back(), "Dzwieki");
    EXPECT_TRUE(platform.desktop.isAutostartOn());
    EXPECT_EQ(verb(kDirectoryCommand), verbCommand("/opt/zamiatek/"))
        << "names the main program, not the wizard";
}

// The mode just chosen in the wizard wins over an earlier user mode, also over
// "Pośredni", which loads before the user mode: the wizard clears TrybUsera.
TEST_F(WizardCommitTest, TheWizardsModeWinsOverAnEarlierUserMode)
{
    // Each case saves TrybUsera through the main program, then commits the wizard's choice; the
    // stored TrybUsera must be "0", and a restart must load the wizard's mode.
    const struct {
        ScanMode wizardChoice;
        ScanMode loaded;
    } cases[] = {
        {ScanMode::Mniej_bezp, ScanMode::Mniej_bezp},
        {ScanMode::Bezpieczny, ScanMode::Bezpieczny},
        {ScanMode::Zaawansowany_Expres, ScanMode::Zaawansowany_Expres},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(modeFlagName(c.wizardChoice)));
        // A new platform for each case keeps one case's stored values from deciding the next
        // case's load.
        FakePlatform fresh;
        SettingsModel mainProgram(fresh.folders.defaultScanRoot());
        mainProgram.selectScanMode(ScanMode::TrybUsera);
        ASSERT_TRUE(writeSettings(mainProgram, fresh));

        SettingsModel wizard(fresh.folders.defaultScanRoot());
        wizard.selectScanMode(c.wizardChoice);
        ASSERT_TRUE(commitWizardSettings(wizard, fresh));
        EXPECT_EQ(fresh.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "TrybUsera"), "0");

        SettingsModel restarted(fresh.folders.defaultScanRoot());
        loadSettings(restarted, fresh);
        EXPECT_EQ(restarted.scanMode(), c.loaded);
    }
}

TEST_F(WizardCommitTest, RefusedAutostartLeavesTheVerbsAndReportsFailure)
{
    // Refusing LocalMachine makes the commit fail at autostart: Monitor values written earlier,
    // such as Interval "22000", stay stored, and the verbs are never created.
    platform.store.refuseWritesUnder(StoreRoot::LocalMachine, "SOFTWARE");
    EXPECT_FALSE(commit());
    EXPECT_EQ(stored(StoreKey::Monitor, "Interval"), "22000");
    EXPECT_FALSE(platform.store.keyExists(StoreRoot::ClassesRoot, kDirectoryCommand));
    EXPECT_TRUE(dialogs.shown.empty());
}

class AnalyseNowTest : public test::SettingsFixture {};

TEST_F(AnalyseNowTest, ResetsTheCounterAndStartsTheMonitor)
{
    model.EditDysk = "/mnt/data/";
    model.EditTemporary = "/tmp/cache/";
    model.EditInterval = "999";
    // Only Dysk, Temporary and Load=0 are written, so the 999 interval is never stored; then
    // exactly one "start" call runs zmk_mon from the program folder with no arguments.
    analyseNow(model, platform);

    EXPECT_EQ(platform.store.journal(),
              (std::vector<std::string>{write(StoreKey::Monitor, "Dysk", "/mnt/data/"),
                                        write(StoreKey::Monitor, "Temporary", "/tmp/cache/"),
                                        write(StoreKey::Monitor, "Load", "0")}));
    ASSERT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_EQ(platform.shellCalls.calls[0].what, "start");
    EXPECT_EQ(platform.shellCalls.calls[0].target, "/opt/zamiatek/" + programFileName("zmk_mon"));
    EXPECT_TRUE(platform.shellCalls.calls[0].arguments.empty());
}

TEST_F(AnalyseNowTest, StartsTheMonitorEvenWhenTheStoreRefuses)
{
    platform.store.refuseWritesUnder(StoreRoot::CurrentUser, "SOFTWARE");
    // Both the store and the shell fail here, yet the start call is still made and the journal
    // stays empty.
    platform.shellCalls.succeed = false;
    analyseNow(model, platform);
    EXPECT_EQ(platform.shellCalls.calls.size(), 1u);
    EXPECT_TRUE(platform.store.journal().empty());
}

}  // namespace
}  // namespace zmk
