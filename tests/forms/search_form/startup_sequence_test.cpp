/*
 * Tests the program start and the main window's start-up against real files in a temporary folder.
 * StartupRig points the program, user-data, scan and cache folders into that folder and writes the
 * database files into program/Filtry. It also seeds the settings store and runs
 * runStartupSequence. The tests check the outcome for a complete, a damaged and a wrongly keyed
 * database, how stored settings are applied, the log-folder fallback, and where the monitor clip
 * is written. A final test walks the clip's RIFF AVI structure.
 */
#include "main/forms/search_form/startup_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "common/paths.h"
#include "settings/settings_schema.h"
#include "main/filters/filter_database.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/monitor_clip.h"
#include "main/forms/search_form/search_form_settings_events.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// A program folder in a temporary folder with the fourteen database files, and
// a main window state ready for its creation.
struct StartupRig {
    // Redirects every folder into the temporary folder before anything reads them.
    StartupRig()
    {
        platform.folders.program = withTrailingSeparator(folder / "program");
        platform.folders.userData = withTrailingSeparator(folder / "data");
        platform.folders.scanRoot = withTrailingSeparator(folder / "home");
        platform.folders.browserCache = withTrailingSeparator(folder / "cache");
        // The events object is optional so it can be built here, after the folders are set, since
        // its filter folder is derived from platform.folders.
        events.emplace(state, filterFolder(platform.folders), dialogs);
    }

    // Writes every listed database file empty, then fills in the signature file and the lists the
    // tests check. The key is a parameter so a test can write a wrong one.
    void writeDatabase(const std::string& key = kBuiltInDatabaseKey)
    {
        for (const char* name : kDatabaseFiles)
            writeFilter(name, "");
        // The signature file holds the date the window state should show and the database key.
        writeFilter("sygn.dll",
                    "[vers]\r\ncode=2026.03\r\nmode=A1\r\n[sygn]\r\ndata=2026-03-01\r\nkey=" + key +
                        "\r\n[base]\r\nsygn_uz=120\r\nsygn_ws=480\r\nsygn_sp=130\r\nsygn_po=45\r\n");
        writeFilter("filtr_a1.dat", "*.tmp\r\n~*.*\r\n*.bak\r\n");
        writeFilter("filtr_a3.dat", "*.old\r\n*.log\r\n");
        writeFilter("filtr_ignoralplik.dat", "/home/user/keep.tmp\r\n/home/user/Moje pliki/stary.bak\r\n");
        writeFilter("filtr_ignoraltyp.dat", "*.doc\r\n*.xls\r\nwazny.*\r\n");
        // Each line holds three tab-separated fields: a mask, a description and a number. The
        // table should load two rows.
        writeFilter("filtr_opisy.dat", "*.tmp\tPlik tymczasowy\t0\r\n*.log\tDziennik\t5\r\n");
    }
    void writeFilter(const std::string& name, const std::string& content)
    {
        folder.write("program/Filtry/" + name, content);
    }
    void removeFilter(const std::string& name)
    {
        std::filesystem::remove(filesystemPath(folder / ("program/Filtry/" + name)));
    }
    // Writes a value into the current user's part of the store, as an earlier run would have left
    // it.
    void put(StoreKey key, const std::string& name, const std::string& value)
    {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(key), name, value);
    }
    bool storeWritten() const
    {
        // rfind with position 0 tests whether a journal line starts with "write ".
        for (const std::string& line : platform.store.journal())
            if (line.rfind("write ", 0) == 0)
                return true;
        return false;
    }

    StartupResult start() { return runStartupSequence(state, platform, dialogs, *events); }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    SearchFormState state{platform.folders.defaultScanRoot()};
    std::optional<SearchFormSettingsEvents> events;
};

TEST(ProgramStart, TitleThenTheFourWindowsInOrderThenTheMainWindowShown)
{
    // Records each step as text, so the test can check the whole call order at once.
    struct RecordedStart : ProgramStartSteps {
        void setApplicationTitle(const std::string& title) override { steps.push_back("title " + title); }
        void createWindow(std::string_view window) override { steps.push_back("create " + std::string(window)); }
        void showMainWindow() override { steps.push_back("show"); }
        std::vector<std::string> steps;
    } start;
    runProgramStart(start);
    EXPECT_EQ(start.steps, (std::vector<std::string>{"title Zamiatek 9.1 Pro", "create TSearchForm",
                                               "create TForm8", "create TForm1", "create TForm9", "show"}));
}

TEST(StartupSequence, ACompleteDatabaseOnAFirstStartLoadsEverything)
{
    StartupRig rig;
    rig.writeDatabase();

    const StartupResult result = rig.start();
    const SearchFormState& state = rig.state;

    EXPECT_EQ(result.outcome, StartupOutcome::Ready);
    EXPECT_TRUE(rig.dialogs.shown.empty());
    EXPECT_TRUE(state.RozpocznijSkanowanie.visible);
    EXPECT_EQ(state.Label12.text, "Gotowy do skanowania....");
    EXPECT_EQ(state.database.Sygnatura_Status, "Bazy załadowane - OK");
    EXPECT_EQ(state.database.Sygnatura_Data, "2026-03-01");

    // The first start seeded the store, and the settings came from it.
    const std::string logs = withTrailingSeparator(joinPath(rig.platform.folders.userData, "Raporty"));
    // On a first start the log folder is the Raporty folder under user data, with a trailing
    // separator. The edit field mirrors it.
    EXPECT_EQ(state.settings.LabelLOG_Katalog, logs);
    EXPECT_EQ(state.settings.Edit5, logs);
    EXPECT_EQ(state.settings.Edit4, state.settings.LabelBAK_Katalog);
    EXPECT_EQ(state.FileListBox2.Directory, logs);
    EXPECT_EQ(state.FileListBox2.Mask, "*.zmk");
    EXPECT_EQ(state.FileListBox1.Mask, "*.zmb;*.backup");
    // Seeding stores "0" as the deleted-size counter, which then fills the list and the edit
    // field.
    EXPECT_EQ(state.ListBox2.Items, std::vector<std::string>{"0"});
    EXPECT_EQ(state.Edit1.text, "0");

    // "Bezpieczny" is the initial mode: its list loads without a selection.
    EXPECT_EQ(state.maskList.ListBoxFiltry, (std::vector<std::string>{"*.tmp", "~*.*", "*.bak"}));
    EXPECT_EQ(state.maskList.Label_LiczbaFiltrow, "3");
    EXPECT_EQ(state.maskList.Label_EdytowanyTryb, "?");
    EXPECT_EQ(state.maskList.LabelProgres, "0");

    EXPECT_EQ(state.ListaIgnorowania.paths(),
              (std::vector<std::string>{"/home/user/keep.tmp", "/home/user/Moje pliki/stary.bak"}));
    EXPECT_EQ(state.Label_Ignorowan.text, "2");
    EXPECT_EQ(state.ListBoxIgnorujTypy.Items, (std::vector<std::string>{"*.doc", "*.xls", "wazny.*"}));
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "3");
    ASSERT_EQ(state.descriptionTable.ListView().size(), 2u);
    EXPECT_EQ(state.descriptionTable.ListView()[1].description, "Dziennik");

    EXPECT_TRUE(state.work.appliedSkin.empty());
    // The clip is written into the program folder, and its bytes equal monitorClip().
    const std::string clipPath = joinPath(rig.platform.folders.program, "monitor.avi");
    EXPECT_EQ(state.work.monitorClipFile, clipPath);
    EXPECT_EQ(state.animationFile, clipPath);
    const auto clip = monitorClip();
    EXPECT_EQ(readWholeFile(clipPath), std::string(reinterpret_cast<const char*>(clip.data()), clip.size()));
}

TEST(StartupSequence, StoredSettingsActAsTheUsersClicks)
{
    StartupRig rig;
    rig.writeDatabase();
    // Each stored value should act like the matching click: mode, hints off, font size 7, size
    // ignoring off, skin, backup and log folders, and the deleted counter.
    rig.put(StoreKey::Ustawienia, "Zaawansowany", "1");
    rig.put(StoreKey::Ustawienia, "Podpowiedzi", "0");
    rig.put(StoreKey::Ustawienia, "Font_Rozmiar", "7");
    rig.put(StoreKey::Ustawienia, "Ignorowanie", "0");
    rig.put(StoreKey::Ustawienia, "Skin", "/skins/zielona.skn");
    rig.put(StoreKey::Skanowan, "BAKKatalog", "/kopie/");
    rig.put(StoreKey::Skanowan, "LOGKatalog", "/raporty/");
    rig.put(StoreKey::Skanowan, "Skasowano", "123456");

    EXPECT_EQ(rig.start().outcome, StartupOutcome::Ready);
    const SearchFormState& state = rig.state;

    // The stored mode was selected: its warning, list, label and step.
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].title, "Uwaga !! ");
    EXPECT_EQ(state.maskList.ListBoxFiltry, (std::vector<std::string>{"*.old", "*.log"}));
    EXPECT_EQ(state.maskList.Label_EdytowanyTryb, "Zaawansowany");
    EXPECT_EQ(state.maskList.LabelProgres, "2000");
    EXPECT_EQ(state.maskList.Label_LiczbaFiltrow, "2");

    // Hints off covers the same 38 controls as the hints switch.
    EXPECT_EQ(state.hintsOff.size(), 38u);
    EXPECT_EQ(state.ListBox_ListaWynikow_Font.face, "MS Serif");
    EXPECT_EQ(state.ListBox_ListaWynikow_Font.size, 7);
    EXPECT_FALSE(state.EditRozmiarIgnorowania_enabled);
    EXPECT_EQ(state.work.appliedSkin, "/skins/zielona.skn");

    EXPECT_EQ(state.settings.Edit4, "/kopie/");
    EXPECT_EQ(state.FileListBox1.Directory, "/kopie/");
    EXPECT_EQ(state.ListBox2.Items, std::vector<std::string>{"123456"});
    EXPECT_EQ(state.Edit1.text, "123456");
    // What the store lacked is seeded; what it held stays.
    EXPECT_EQ(rig.platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Usunieto), "ListBox"), "0");
    EXPECT_EQ(rig.platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), "Skasowano"), "123456");
}

class MissingDatabaseFile : public ::testing::TestWithParam<const char*> {};

TEST_P(MissingDatabaseFile, EntersTheDamagedStateWithNothingLoaded)
{
    StartupRig rig;
    rig.writeDatabase();
    rig.removeFilter(GetParam());
    // Hints and skin are stored so that empty results below prove the settings were never read.
    rig.put(StoreKey::Ustawienia, "Podpowiedzi", "0");
    rig.put(StoreKey::Ustawienia, "Skin", "/skins/zielona.skn");

    const StartupResult result = rig.start();
    const SearchFormState& state = rig.state;

    EXPECT_EQ(result.outcome, StartupOutcome::MissingDatabaseFile);
    EXPECT_EQ(result.missingFile, GetParam());
    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    // The title is 59 characters long and starts with the damaged-signature text.
    EXPECT_EQ(rig.dialogs.shown[0].title.size(), 59u);
    EXPECT_EQ(rig.dialogs.shown[0].title.rfind("Uszkodzone sygnatury !", 0), 0u);
    EXPECT_FALSE(state.RozpocznijSkanowanie.visible);
    EXPECT_EQ(state.Label12.text, "Nie można skanować !");

    // No settings, no lists, no seeding; the skin is applied only from loaded settings.
    EXPECT_TRUE(state.hintsOff.empty());
    EXPECT_TRUE(state.settings.EditSkin.empty());
    EXPECT_TRUE(state.work.appliedSkin.empty());
    // The store is neither seeded nor written when the database is incomplete.
    EXPECT_FALSE(rig.storeWritten());
    EXPECT_TRUE(state.maskList.ListBoxFiltry.empty());
    EXPECT_TRUE(state.ListaIgnorowania.empty());
    EXPECT_TRUE(state.descriptionTable.ListView().empty());
    EXPECT_EQ(state.Label_Ignorowan.text, "0");
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "0");
    EXPECT_EQ(state.maskList.Label_LiczbaFiltrow, "0");
    EXPECT_TRUE(state.ListBox2.Items.empty());
    // The animation is there on every path.
    EXPECT_FALSE(state.animationFile.empty());
}

// Each listed file is removed in its own run, and each must give the same damaged state.
INSTANTIATE_TEST_SUITE_P(StartupSequence, MissingDatabaseFile,
                         ::testing::Values("sygn.dll", "filtr_user.dat", "filtr_ignoraltyp.dat",
                                           "filtr_descript.dat"));

TEST(StartupSequence, AWrongKeyDisablesScanningButKeepsWhatWasLoaded)
{
    StartupRig rig;
    std::string key = kBuiltInDatabaseKey;
    // Changes the last character of the built-in key so the written key is sure to differ.
    key.back() = key.back() == 'a' ? 'b' : 'a';
    rig.writeDatabase(key);

    EXPECT_EQ(rig.start().outcome, StartupOutcome::FailedSignatureTest);
    const SearchFormState& state = rig.state;

    ASSERT_EQ(rig.dialogs.shown.size(), 1u);
    EXPECT_EQ(rig.dialogs.shown[0].title.size(), 53u);
    EXPECT_FALSE(state.RozpocznijSkanowanie.visible);
    EXPECT_EQ(state.Label12.text, "Nie można skanować !");
    // The signature date shows a marker instead, while the masks, ignore lists and descriptions
    // stay loaded.
    EXPECT_EQ(state.database.Sygnatura_Data, "( ! )");
    EXPECT_EQ(state.maskList.Label_LiczbaFiltrow, "3");
    EXPECT_EQ(state.Label_Ignorowan.text, "2");
    EXPECT_EQ(state.Label_IgnorowanTypy.text, "3");
    EXPECT_EQ(state.descriptionTable.ListView().size(), 2u);
}

TEST(StartupSequence, AnUnsetLogFolderIsReportedAndReplaced)
{
    struct Case {
        const char* stored;
        bool unset;
    };
    // An empty value, and a drive root with one or two trailing backslashes, count as unset; a
    // bare "C:" and real folders do not.
    const Case cases[] = {
        {"", true},
        {"C:\\", true},
        {"C:\\\\", true},
        {"C:", false},
        {"/var/log/zamiatek/", false},
        {"D:\\Logi\\", false},
    };
    for (const Case& c : cases) {
        StartupRig rig;
        rig.writeDatabase();
        rig.put(StoreKey::Skanowan, "LOGKatalog", c.stored);
        rig.start();
        const SettingsModel& settings = rig.state.settings;

        // The label and file list keep the stored value even when it is unset; only the edit field
        // gets the fallback.
        EXPECT_EQ(settings.LabelLOG_Katalog, c.stored);
        EXPECT_EQ(rig.state.FileListBox2.Directory, c.stored);
        if (!c.unset) {
            EXPECT_TRUE(rig.dialogs.shown.empty()) << c.stored;
            EXPECT_EQ(settings.Edit5, c.stored);
            continue;
        }
        EXPECT_EQ(settings.Edit5, logFolderFallback(rig.platform.folders)) << c.stored;
        ASSERT_EQ(rig.dialogs.shown.size(), 1u) << c.stored;
        EXPECT_EQ(
            rig.dialogs.shown[0].text,
            "Katalog na pliki kopii zapasowej lub raportów nie istnieje !\nProszę go ustawić w programie.");
        EXPECT_EQ(rig.dialogs.shown[0].title, "Błąd" + std::string(46, ' '));
        EXPECT_EQ(rig.dialogs.shown[0].icon, MessageIcon::Error);
        // Start-up went on.
        EXPECT_EQ(rig.state.Label_Ignorowan.text, "2");
    }
    // Default fake folders show the fallback per platform: "C:" on Windows, otherwise Raporty
    // under the user-data folder.
    FakeSystemFolders folders;
#ifdef _WIN32
    EXPECT_EQ(logFolderFallback(folders), "C:");
#else
    EXPECT_EQ(logFolderFallback(folders), "/home/user/.local/share/Zamiatek/Raporty/");
#endif
}

TEST(StartupSequence, AnUnwritableProgramFolderGetsTheClipInTheUserDataFolder)
{
    StartupRig rig;
    // A file where the program folder should be: nothing can be written into it.
    rig.platform.folders.program = withTrailingSeparator(rig.folder.write("blocked", ""));
    rig.start();
    EXPECT_EQ(rig.state.animationFile, joinPath(rig.platform.folders.userData, "monitor.avi"));
    EXPECT_TRUE(readWholeFile(rig.state.animationFile).has_value());
}

// The clip is a RIFF AVI that players accept: sizes add up, 8 frames of
// 32 x 32 bytes, and an index pointing at each frame.
TEST(MonitorClip, IsAWellFormedRiffAviOfEightFrames)
{
    const auto clip = monitorClip();
    const std::string bytes(reinterpret_cast<const char*>(clip.data()), clip.size());
    // Reads a little-endian 32-bit value at a byte offset, the byte order RIFF uses.
    auto u32 = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
        return value;
    };
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    // The RIFF size counts everything after the 8-byte tag-and-size header.
    EXPECT_EQ(u32(4), bytes.size() - 8);
    EXPECT_EQ(bytes.substr(8, 4), "AVI ");

    const std::size_t avih = bytes.find("avih");
    ASSERT_NE(avih, std::string::npos);
    // The main AVI header is 56 bytes long. From its data start, offset 16 holds the frame count,
    // and offsets 32 and 36 hold the width and height.
    EXPECT_EQ(u32(avih + 4), 56u);
    EXPECT_EQ(u32(avih + 8 + 16), 8u);  // total frames
    EXPECT_EQ(u32(avih + 8 + 32), 32u);
    EXPECT_EQ(u32(avih + 8 + 36), 32u);

    const std::size_t movi = bytes.find("movi");
    const std::size_t idx1 = bytes.find("idx1");
    ASSERT_NE(movi, std::string::npos);
    ASSERT_NE(idx1, std::string::npos);
    // The movi LIST size, just before "movi", counts from that tag up to the index.
    EXPECT_EQ(u32(movi - 4), idx1 - movi);  // the movi list ends where the index starts
    std::size_t frames = 0;
    // Steps over each chunk as its 8-byte header plus its size, so any wrong size breaks the frame
    // count.
    for (std::size_t at = movi + 4; at < idx1; at += 8 + u32(at + 4)) {
        EXPECT_EQ(bytes.substr(at, 4), "00db");
        EXPECT_EQ(u32(at + 4), 32u * 32u);
        ++frames;
    }
    EXPECT_EQ(frames, 8u);

    // Eight index entries of 16 bytes each, ending exactly at the end of the file.
    ASSERT_EQ(u32(idx1 + 4), 8u * 16u);
    EXPECT_EQ(idx1 + 8 + 8 * 16, bytes.size());
    for (std::size_t entry = 0; entry < 8; ++entry) {
        const std::size_t at = idx1 + 8 + entry * 16;
        EXPECT_EQ(bytes.substr(at, 4), "00db");
        // Each entry's offset at +8 is relative to the "movi" tag and must land on a frame chunk.
        // The size at +12 is 32 × 32 = 1024 bytes.
        EXPECT_EQ(bytes.substr(movi + u32(at + 8), 4), "00db") << entry;
        EXPECT_EQ(u32(at + 12), 1024u);
    }
}

}  // namespace
}  // namespace zmk
