#include "main/forms/search_form/cleaning_commands.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "forms/search_form/cleaning_fixture.h"
#include "main/archive/backup_file.h"
#include "support/program_holding_files.h"

namespace zmk {
namespace {

namespace fs = std::filesystem;

class CleaningTest : public ::testing::Test, protected test::CleaningFixture {
  protected:
    SearchFormState& state = form.state();
    SettingsModel& settings = state.settings;
    PathList& list = state.ListBox_ListaWynikow;

    std::vector<std::string> loggedLocations() const
    {
        std::vector<std::string> locations;
        for (const std::string& line : state.work.logDetailLines)
            if (line.starts_with("Lokalizacja: "))
                locations.push_back(line.substr(13));
        return locations;
    }

    int archivedFileCount(const std::string& name)
    {
        TBackupFile reader(platform.fileSystem(), dialogs);
        reader.ReadInfo((folder.path() / "kopie" / name).string());
        return reader.FileCount();
    }
};

// Entries 2 and 5 of ten are selected: exactly those go, 5 first, each with
// its log block and report rows, and the backup made first holds all ten.
TEST_F(CleaningTest, SelectedFilesGoLastFirstAfterABackupOfTheWholeList)
{
    const std::vector<std::string> paths = listFiles(10);
    settings.setChecked(OptionBox::CheckBox100, true);
    settings.setChecked(OptionBox::CheckBox102, true);
    settings.setChecked(OptionBox::CheckBox122, true);
    list.setSelected(1, true);
    list.setSelected(4, true);

    form.UsunWszystkieZaznaczonePlikiClick();
    EXPECT_TRUE(state.Panel_Backup.visible);
    EXPECT_EQ(state.Label12.text, "CZEKAJ - TWORZĘ KOPIĘ !");
    EXPECT_FALSE(state.resultListEnabled);
    runCommand();

    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_FALSE(fs::exists(paths[4]));
    EXPECT_EQ(list.size(), 8u);
    EXPECT_FALSE(list.contains(paths[1]));
    EXPECT_EQ(loggedLocations(), (std::vector<std::string>{paths[4], paths[1]}));
    EXPECT_EQ(state.work.logDetailLines.size(), 16u);
    EXPECT_EQ(state.work.reportedFileLines.size(), 2u);
    EXPECT_EQ(settings.Label15, "2");
    EXPECT_EQ(settings.Label20, "700");
    EXPECT_EQ(state.Edit1.text, "700");
    EXPECT_EQ(state.Edit2.text, "700");
    EXPECT_EQ(state.Label24.text, "2 plików");
    EXPECT_EQ(state.Label50.text, "8 plików");
    EXPECT_EQ(state.Label18.text, "0,68 kB");
    EXPECT_EQ(state.ProgressBar_ListaWynikow.position, 2);
    EXPECT_EQ(state.ProgressBar_ListaWynikow.max, 10);
    EXPECT_EQ(state.Label11.text, "Zostało: ");
    EXPECT_EQ(state.Label12.text, "Usunięto zaznaczone pliki");
    EXPECT_TRUE(state.resultListEnabled);

    const std::vector<std::string> made = archives();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(archivedFileCount(made[0]), 10);
    EXPECT_EQ(state.Label_Info_Backup.text, "Tworzenie kopii bezpieczeństwa plików...");
    runBackupAnimation();
    EXPECT_EQ(state.Label_Info_Backup.text, "Kopia zapasowa została utworzona");
    EXPECT_EQ(state.Label12.text, "Kopia zapasowa gotowa...");
    ASSERT_TRUE(state.backupPanelHideTimer.enabled);
    form.backupPanelHideTimerTimer();
    EXPECT_FALSE(state.Panel_Backup.visible);
}

// What the options change: logging counts the run's files, speed mode counts
// nothing and makes no backup.
TEST_F(CleaningTest, LoggingAndSpeedModeDecideWhatIsCounted)
{
    struct Case {
        const char* name;
        bool logging;
        bool speed;
        const char* deletedNow;  // Label24
        const char* allTime;     // Label15
        const char* left;        // Label50
    };
    for (const Case& c : {Case{"logging off", false, false, "0 plików", "3", "0 plików"},
                          Case{"logging on", true, false, "3 plików", "3", "0 plików"},
                          Case{"speed mode", false, true, "wyłączone !", "0", "wyłączone !"}}) {
        SCOPED_TRACE(c.name);
        test::CleaningFixture rig;
        SearchFormState& s = rig.form.state();
        rig.listFiles(3);
        s.settings.setChecked(OptionBox::CheckBox122, true);
        s.settings.setChecked(OptionBox::CheckBox100, c.logging);
        s.settings.setChecked(OptionBox::CheckBoxSpeed, c.speed);
        s.ListBox_ListaWynikow.selectAll();
        rig.form.UsunWszystkieZaznaczonePlikiClick();
        rig.runCommand();
        EXPECT_TRUE(s.ListBox_ListaWynikow.empty());
        EXPECT_EQ(s.Label24.text, c.deletedNow);
        EXPECT_EQ(s.settings.Label15, c.allTime);
        EXPECT_EQ(s.Label50.text, c.left);
        EXPECT_EQ(rig.archives().size(), c.speed ? 0u : 1u);
        if (c.speed) {
            EXPECT_EQ(s.Label57.text, "wyłączone !");
        }
    }
}

// A file that is not as the scan saw it is not deleted and not counted; its
// entry stays. A file that is gone has nothing left to delete: its entry
// leaves the list, still without being counted. One warning after the
// command names both apart; with a backup (which passes the gone file over)
// and in speed mode alike.
TEST_F(CleaningTest, FilesChangedSinceTheScanStayAndGoneFilesLeaveTheList)
{
    struct Case {
        const char* name;
        bool backUpFirst;
        bool speed;
        const char* allTime;  // Label15
        const char* left;     // Label50
    };
    for (const Case& c : {Case{"without a backup", false, false, "3", "1 plików"},
                          Case{"with a backup", true, false, "3", "1 plików"},
                          Case{"speed mode", false, true, "0", "wyłączone !"}}) {
        SCOPED_TRACE(c.name);
        test::CleaningFixture rig;
        SearchFormState& s = rig.form.state();
        const std::vector<std::string> paths = rig.listFiles(5);
        s.settings.setChecked(OptionBox::CheckBox100, true);
        s.settings.setChecked(OptionBox::CheckBox122, c.backUpFirst);
        s.settings.setChecked(OptionBox::CheckBoxSpeed, c.speed);
        rig.folder.write("tree/plik1.tmp", std::string(5000, 'y'));  // grew since the scan
        fs::remove(paths[2]);                                          // gone
        s.ListBox_ListaWynikow.selectAll();

        rig.form.UsunWszystkieZaznaczonePlikiClick();
        rig.runCommand();

        EXPECT_TRUE(fs::exists(paths[0]));
        EXPECT_FALSE(fs::exists(paths[1]));
        EXPECT_FALSE(fs::exists(paths[3]));
        EXPECT_FALSE(fs::exists(paths[4]));
        EXPECT_EQ(s.ListBox_ListaWynikow.paths(), std::vector<std::string>{paths[0]});
        EXPECT_EQ(s.settings.Label15, c.allTime);
        EXPECT_EQ(s.Label50.text, c.left);
        EXPECT_EQ(s.ProgressBar_ListaWynikow.position, 4);
        if (!c.speed) {
            std::vector<std::string> logged;
            for (const std::string& line : s.work.logDetailLines)
                if (line.starts_with("Lokalizacja: "))
                    logged.push_back(line.substr(13));
            EXPECT_EQ(logged, (std::vector<std::string>{paths[4], paths[3], paths[1]}));
            EXPECT_EQ(s.settings.Label20, "1100");
        }
        ASSERT_EQ(rig.dialogs.shown.size(), 1u);
        const auto& warning = rig.dialogs.shown[0];
        EXPECT_EQ(warning.icon, MessageIcon::Warning);
        EXPECT_EQ(warning.text, "Nie usunięto plików: 1\nZostały na liście, ponieważ zmieniły się od skanowania, są "
                                "używane przez inny program albo system nie pozwolił ich usunąć.\n\n" +
                                    paths[0] + "\n\n1 plików zniknęło z dysku przed usunięciem - wyrzucono je z "
                                               "listy.\n\n" +
                                    paths[2]);
    }
}

// Only gone files: the warning says only that, and "Usuń tylko jeden
// zaznaczony plik" drops the entry the same way.
TEST_F(CleaningTest, AGoneFileAloneIsNamedAsGone)
{
    const std::vector<std::string> paths = listFiles(2);
    fs::remove(paths[1]);
    list.ItemIndex = 1;
    form.UsunTylkoJedenZaznaczonyPlikClick();
    EXPECT_EQ(list.paths(), std::vector<std::string>{paths[0]});
    EXPECT_EQ(settings.Label15, "0");
    EXPECT_EQ(state.Label50.text, "1 plików");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "1 plików zniknęło z dysku przed usunięciem - wyrzucono je z listy.\n\n" + paths[1]);
}

// A file the backup passed over is not in the archive, so it stays, even when
// it is back in its place, the same file, by the time the deletions start: it
// was moved away while the backup ran and moved back afterwards.
// Two files are away while the backup runs: one renamed (which moves its
// change time), and one whose folder is renamed, so that the file itself is
// back exactly as the scan saw it and only the backup's record keeps it.
TEST_F(CleaningTest, AFileTheBackupDidNotStoreStays)
{
    const std::vector<std::string> paths = listFiles(3);
    const std::string unmoved = folder.write("tree/sub/plik4.tmp", "yyyy");
    test::CleaningFixture::list(unmoved);
    settings.setChecked(OptionBox::CheckBox122, true);
    fs::rename(paths[1], folder.path() / "away.tmp");
    fs::rename(folder.path() / "tree/sub", folder.path() / "sub-away");
    list.selectAll();

    form.UsunWszystkieZaznaczonePlikiClick();
    form.Form9().waitForArchiveWork();
    form.deliverArchiveEvents();
    fs::rename(folder.path() / "away.tmp", paths[1]);
    fs::rename(folder.path() / "sub-away", folder.path() / "tree/sub");
    runCommand();

    EXPECT_FALSE(fs::exists(paths[0]));
    EXPECT_TRUE(fs::exists(paths[1]));
    EXPECT_FALSE(fs::exists(paths[2]));
    EXPECT_TRUE(fs::exists(unmoved));
    EXPECT_EQ(list.paths(), (std::vector<std::string>{paths[1], unmoved}));
    EXPECT_EQ(settings.Label15, "2");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find(paths[1]), std::string::npos);
    EXPECT_NE(dialogs.shown[0].text.find(unmoved), std::string::npos);
}

#ifndef _WIN32
// Windows refuses to delete a file a program holds open; on Linux the
// cleaning refuses it itself: a compiler's output being written, a cache
// file a browser has mapped. Both stay, with and without a backup.
TEST_F(CleaningTest, FilesInUseStay)
{
    for (const bool backUpFirst : {false, true}) {
        SCOPED_TRACE(backUpFirst ? "with a backup" : "without a backup");
        test::CleaningFixture rig;
        const std::vector<std::string> paths = rig.listFiles(3);
        const test::ProgramHoldingFiles compiler({paths[0]}, {paths[2]});
        ASSERT_TRUE(compiler.holding());
        SearchFormState& s = rig.form.state();
        s.settings.setChecked(OptionBox::CheckBox122, backUpFirst);
        s.ListBox_ListaWynikow.selectAll();
        rig.form.UsunWszystkieZaznaczonePlikiClick();
        rig.runCommand();
        EXPECT_TRUE(fs::exists(paths[0]));
        EXPECT_FALSE(fs::exists(paths[1]));
        EXPECT_TRUE(fs::exists(paths[2]));
        EXPECT_EQ(s.ListBox_ListaWynikow.paths(), (std::vector<std::string>{paths[0], paths[2]}));
    }
}

// A folder of the path that has become a link since the scan is not followed:
// the file behind it stays.
TEST_F(CleaningTest, ALinkedFolderIsNotFollowed)
{
    const std::string file = folder.write("tree/sub/plik.tmp", "xyz");
    CleaningFixture::list(file);
    fs::rename(folder.path() / "tree" / "sub", folder.path() / "elsewhere");
    fs::create_directory_symlink(folder.path() / "elsewhere", folder.path() / "tree" / "sub");
    list.selectAll();
    form.UsunWszystkieZaznaczonePlikiClick();
    runCommand();
    EXPECT_TRUE(fs::exists(folder.path() / "elsewhere" / "plik.tmp"));
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(settings.Label15, "0");
}
#endif

// With automatic backup on, no backup means no deletion: a refused backup
// (no folder) and a failed one (the folder cannot be written) alike.
TEST_F(CleaningTest, NothingIsDeletedWithoutItsBackup)
{
    for (const bool folderSet : {false, true}) {
        SCOPED_TRACE(folderSet ? "failed" : "refused");
        test::CleaningFixture rig;
        SearchFormState& s = rig.form.state();
        const std::vector<std::string> paths = rig.listFiles(3);
        s.settings.setChecked(OptionBox::CheckBox122, true);
        s.settings.LabelBAK_Katalog = folderSet ? withTrailingSeparator(rig.folder / "missing") : "";
        s.ListBox_ListaWynikow.selectAll();
        rig.form.UsunWszystkieZaznaczonePlikiClick();
        rig.runCommand();
        for (const std::string& path : paths)
            EXPECT_TRUE(fs::exists(path)) << path;
        EXPECT_EQ(s.ListBox_ListaWynikow.size(), 3u);
        EXPECT_EQ(s.Label12.text, "Nie usunięto plików - brak kopii zapasowej !");
        EXPECT_TRUE(s.resultListEnabled);
        ASSERT_FALSE(rig.dialogs.shown.empty());
        if (!folderSet)
            EXPECT_TRUE(rig.dialogs.shown[0].text.starts_with("Katalog na kopie zapasowe plików nie jest"));
        else
            EXPECT_EQ(s.Label_Info_Backup.text, "Nie udało się utworzyć kopii zapasowej !");
        rig.runBackupAnimation();
        EXPECT_NE(s.Label_Info_Backup.text, "Kopia zapasowa została utworzona");
    }
}

// "Usuń tylko jeden zaznaczony plik" deletes the current entry with the
// details of the user's last selection, and counts in 64 bits.
TEST_F(CleaningTest, OneFileGoesWithTheDetailsOfTheLastSelection)
{
    const std::vector<std::string> paths = listFiles(3);
    settings.setChecked(OptionBox::CheckBox100, true);
    settings.Label20 = "2147483000";
    list.ItemIndex = 1;
    form.ListBox_ListaWynikowClick();
    state.alertIcon = RiskIcon::Alert_Niski;

    form.UsunTylkoJedenZaznaczonyPlikClick();
    EXPECT_FALSE(fs::exists(paths[1]));
    EXPECT_EQ(list.paths(), (std::vector<std::string>{paths[0], paths[2]}));
    ASSERT_EQ(state.work.logDetailLines.size(), 8u);
    EXPECT_EQ(state.work.logDetailLines[1], "Nazwa pliku: plik2.tmp");
    EXPECT_EQ(state.work.logDetailLines[3], "Rozmiar:     200 bajtów, 0 KB");
    EXPECT_EQ(settings.Label20, "2147483200");
    EXPECT_EQ(settings.Label26, "2097151 kB, 2097,15 MB");
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.LabelAlerty.text, "-");
    EXPECT_EQ(state.Label11.text, "Zostało: ");
    EXPECT_TRUE(archives().empty());
}

TEST_F(CleaningTest, CommandsOnAnEmptyListSaySo)
{
    form.UsunWszystkieZaznaczonePlikiClick();
    form.UsunTylkoJedenZaznaczonyPlikClick();
    form.Utwrzkopiwszystkichplikw1Click();
    form.Utwrzkopizapasowpliku1Click();
    ASSERT_EQ(dialogs.shown.size(), 4u);
    EXPECT_EQ(dialogs.shown[0].text, "Brak plików na liście !");
    EXPECT_EQ(dialogs.shown[1].text, "Brak plików na liście !");
    EXPECT_EQ(dialogs.shown[2].text, "Brak plików do utworzenia kopii zapasowej !");
    EXPECT_EQ(dialogs.shown[2].title, "Brak pliku" + std::string(32, ' '));
    EXPECT_EQ(dialogs.shown[3].text, "Brak pliku do utworzenia kopii zapasowej !");
    EXPECT_EQ(dialogs.shown[3].title, "Brak pliku" + std::string(38, ' '));
}

// The one-click cleaning moves the entries marked as ignored to the path
// ignore list and deletes the rest, then closes the program (with its log)
// or powers off, as chosen.
TEST_F(CleaningTest, OneClickCleaningDeletesAllButTheIgnoredAndClosesAsChosen)
{
    struct Case {
        ClosingChoice closing;
        int powerOffs;
        bool ends;
    };
    for (const Case& c : {Case{ClosingChoice::AutoZamykanie_Nie, 0, false},
                          Case{ClosingChoice::AutoZamykanie_Zmk, 0, true},
                          Case{ClosingChoice::AutoZamykanie_Win, 1, true}}) {
        SCOPED_TRACE(static_cast<int>(c.closing));
        test::CleaningFixture rig;
        SearchFormState& s = rig.form.state();
        const std::vector<std::string> paths = rig.listFiles(3);
        s.settings.setChecked(OptionBox::CheckBox100, true);
        s.settings.closingChoice = c.closing;
        s.ListBox_ListaWynikow.setIgnored(0, true);

        rig.form.SpeedButton4Click();
        EXPECT_FALSE(s.resultListEnabled);
        rig.runCommand();
        EXPECT_TRUE(fs::exists(paths[0]));
        EXPECT_FALSE(fs::exists(paths[1]));
        EXPECT_FALSE(fs::exists(paths[2]));
        EXPECT_TRUE(s.ListaIgnorowania.contains(paths[0]));
        EXPECT_TRUE(s.ListBox_ListaWynikow.empty());
        EXPECT_EQ(s.Label12.text, "Usuwanie zakończone !");
        EXPECT_EQ(s.StatusGotowe.text, "Gotowe ! - możesz zamknąć Zamiatek.");
        EXPECT_TRUE(s.resultListEnabled);
        EXPECT_FALSE(s.infoFaderRunning);

        EXPECT_EQ(s.closeAfterCleaningTimer.enabled, c.ends);
        EXPECT_EQ(s.closeAfterCleaningTimer.intervalMs, 2000);
        if (c.ends)
            rig.form.closeAfterCleaningTimerTimer();
        EXPECT_EQ(rig.platform.powerSwitch.powerOffs, c.powerOffs);
        EXPECT_EQ(rig.view.calls, c.ends ? std::vector<std::string>{"end"} : std::vector<std::string>{});
        size_t logs = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(rig.folder.path() / "logi"))
            ++logs;
        EXPECT_EQ(logs, c.ends ? 1u : 0u);
    }
}

TEST_F(CleaningTest, OneClickCleaningOfAnAllIgnoredListDeletesNothing)
{
    const std::vector<std::string> paths = listFiles(2);
    list.setIgnored(0, true);
    list.setIgnored(1, true);
    form.SpeedButton4Click();
    runCommand();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(state.ListaIgnorowania.size(), 2u);
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Brak plików na liście przeznaczonych do usunięcia !");
    EXPECT_TRUE(fs::exists(paths[0]));
    EXPECT_TRUE(fs::exists(paths[1]));
}

// Two backups in the same second: the second gets a name of its own.
TEST_F(CleaningTest, BackupsInTheSameSecondKeepBothArchives)
{
    listFiles(2);
    list.ItemIndex = 0;
    form.Utwrzkopiwszystkichplikw1Click();
    runCommand();
    form.Utwrzkopizapasowpliku1Click();
    EXPECT_EQ(state.LabelBackup_Plik_Plikow.text, "pliku");
    runCommand();
    const std::vector<std::string> made = archives();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(made[0].ends_with(" (2).zmb")) << made[0];
    EXPECT_EQ(archivedFileCount(made[0]), 1);
    EXPECT_EQ(archivedFileCount(made[1]), 2);
    EXPECT_EQ(state.LabelBackup_Plik.text, "Plik kopii: " + made[0]);
    EXPECT_EQ(state.LabelBackup_PlikowKompresow.text, "1");
}

}  // namespace
}  // namespace zmk
