/*
 * Tests the disk monitor. verdictFor maps a found-file count to a headline, line count and icon,
 * and nextStartCounter cycles the stored start counter. TSearchForm is driven over a real program
 * folder and a real temporary tree, with the test standing in for the main thread by running
 * waiting calls until the verdict label runs. RecordingMonitorView logs window actions,
 * ScriptedDialogs collects message boxes, and platform.shellCalls records shell launches and can
 * be made to fail. Tests call FormCreate, then click and timer handlers; after FormDestroy the
 * stored Load value holds the next counter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "common/file_io.h"
#include "common/paths.h"
#include "monitor/monitor_form.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::monitor {
namespace {

// Records slide and end requests in order, so a test can assert exactly which window action
// happened. callsWaiting does nothing because the tests run waiting calls themselves.
struct RecordingMonitorView : MonitorView {
    void callsWaiting() override {}
    void slideIn() override { calls.push_back("slide in"); }
    void slideOutAndEnd() override { calls.push_back("slide out, end"); }
    void endProgram() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

TEST(MonitorVerdict, TheCountPicksTheLevelAtItsExactBounds)
{
    struct Case {
        std::size_t found;
        const char* headline;
        std::size_t lines;
        LevelIcon icon;
    };
    // Bands traced from the rows: 0 is clean with one line; 1–49 is low with two; 50–399 is medium
    // with three; 400 and above is high with three, growing to four past 900.
    const Case cases[] = {
        {0, "Dysk jest czysty", 1, LevelIcon::Ikona_Niski},
        {1, "Dysk ma mało plików tymczasowych", 2, LevelIcon::Ikona_Niski},
        {49, "Dysk ma mało plików tymczasowych", 2, LevelIcon::Ikona_Niski},
        {50, "Dysk wymaga oczyszczenia !", 3, LevelIcon::Ikona_Sredni},
        {399, "Dysk wymaga oczyszczenia !", 3, LevelIcon::Ikona_Sredni},
        {400, "Dysk wymaga natychmiastowego oczyszczenia !", 3, LevelIcon::Ikona_Wysoki},
        {900, "Dysk wymaga natychmiastowego oczyszczenia !", 3, LevelIcon::Ikona_Wysoki},
        {901, "Dysk wymaga natychmiastowego oczyszczenia !", 4, LevelIcon::Ikona_Wysoki},
    };
    for (const Case& c : cases) {
        // The drive text only feeds the wording of the lines; it does not affect the level.
        const Verdict verdict = verdictFor(c.found, "C:\\");
        EXPECT_EQ(verdict.headline, c.headline) << c.found;
        EXPECT_EQ(verdict.lines.size(), c.lines) << c.found;
        EXPECT_EQ(verdict.icon, c.icon) << c.found;
    }
    // The drive text is embedded verbatim, trailing separator included.
    EXPECT_EQ(verdictFor(0, "C:\\").lines[0], "Monitorowany dysk C:\\ nie wymaga oczyszczenia.");
    EXPECT_EQ(
        verdictFor(900, "/home/ania/").lines[2],
        "Pozostawienie ich powoduje fragmentację spowolnienie pracy dysku /home/ania/. Uruchom Zamiatek, aby "
        "przeprowadzić pełne skanowanie !");
}

TEST(MonitorStartCounter, CountsToThreeThenBackToZero)
{
    // The counter cycles 0→1→2→3→0. A number above 3 just increments, and empty or non-numeric
    // text restarts at "0".
    EXPECT_EQ(nextStartCounter("0"), "1");
    EXPECT_EQ(nextStartCounter("2"), "3");
    EXPECT_EQ(nextStartCounter("3"), "0");
    EXPECT_EQ(nextStartCounter("7"), "8");  // written by hand: counts on, never analyses
    EXPECT_EQ(nextStartCounter(""), "0");   // a key without a counter starts the count again
    EXPECT_EQ(nextStartCounter("x1"), "0");
}

// The monitor over a real program folder and a real tree; the store in memory.
class MonitorFormTest : public ::testing::Test {
  protected:
    // Both program files are created empty and start-up accepts them. Load "0" makes the first
    // FormCreate analyse, the cache folder lies inside the drive, and the interval is 22000.
    MonitorFormTest()
    {
        platform.folders.program = withTrailingSeparator(program.path().string());
        program.write(programFileName(kMainProgram), "");
        program.write(programFileName("zmk_inst"), "");
        setMonitor("0", drive.path().string(), (drive.path() / "cache").string(), "22000");
    }

    // All four values are stored as strings, so tests can store values that cannot be parsed, such
    // as a spelled-out interval.
    void setMonitor(const std::string& load, const std::string& disk, const std::string& temporary,
                    const std::string& interval)
    {
        // Every test reads and writes the same CurrentUser monitor key.
        const std::string key = keyPath(StoreKey::Monitor);
        platform.store.setValue(StoreRoot::CurrentUser, key, "Load", load);
        platform.store.setValue(StoreRoot::CurrentUser, key, "Dysk", disk);
        platform.store.setValue(StoreRoot::CurrentUser, key, "Temporary", temporary);
        platform.store.setValue(StoreRoot::CurrentUser, key, "Interval", interval);
    }
    std::string storedLoad()
    {
        return platform.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), "Load");
    }

    // The main thread's loop until the verdict is shown.
    bool runUntilVerdict(TSearchForm& form)
    {
        // A 20-second deadline makes a hung walk fail the test instead of blocking it.
        // Label_Info2.running becomes true once the verdict is shown.
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!form.state().Label_Info2.running && std::chrono::steady_clock::now() < until) {
            form.runWaitingCalls();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return form.state().Label_Info2.running;
    }

    test::TempFolder program;
    test::TempFolder drive;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    RecordingMonitorView view;
};

TEST_F(MonitorFormTest, OnlyAStartThatReadsZeroAnalysesAndEveryExitCountsOn)
{
    // Each pair is the value read and the value expected after exit. Only a read of "0" analyses,
    // and the counter wraps after 3.
    const char* sequence[][2] = {{"0", "1"}, {"1", "2"}, {"2", "3"}, {"3", "0"}, {"0", "1"}};
    for (const auto& [read, written] : sequence) {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), "Load", read);
        TSearchForm form(platform, dialogs, view);
        EXPECT_EQ(form.FormCreate(),
                  std::string(read) == "0" ? MonitorStart::Analysing : MonitorStart::NotDue);
        if (std::string(read) == "0") {
            // Waits for the verdict so FormDestroy never lands during an analysis.
            EXPECT_TRUE(runUntilVerdict(form));
        }
        form.FormDestroy();
        EXPECT_EQ(storedLoad(), written) << "after " << read;
    }
    // Five starts with valid settings and both programs present raise no dialog.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MonitorFormTest, StartUpRefusesWithoutItsProgramsOrWithBadSettings)
{
    // One missing program is enough to refuse start-up with a dialog.
    std::filesystem::remove(program.path() / programFileName("zmk_inst"));
    {
        TSearchForm form(platform, dialogs, view);
        EXPECT_EQ(form.FormCreate(), MonitorStart::MissingPrograms);
        form.FormDestroy();
        ASSERT_EQ(dialogs.shown.size(), 1u);
        EXPECT_EQ(dialogs.shown[0].title, "Uszkodzone lub brakujące pliki !");
        EXPECT_EQ(storedLoad(), "1");  // the counter read nothing: "0" counts on
    }
    program.write(programFileName("zmk_inst"), "");
    // A non-numeric interval makes FormCreate refuse with BadSettings, even though Load is "0".
    setMonitor("0", drive.path().string(), "cache", "dwadzieścia");
    {
        TSearchForm form(platform, dialogs, view);
        EXPECT_EQ(form.FormCreate(), MonitorStart::BadSettings);
        EXPECT_EQ(dialogs.shown.back().text,
                  "Błąd wczytania ustawień - ustaw opcje dla monitora w Zamiatku !");
    }
    // An empty disk path is also BadSettings, but with a message about the path instead of the
    // general one.
    setMonitor("0", "", "cache", "22000");
    {
        TSearchForm form(platform, dialogs, view);
        EXPECT_EQ(form.FormCreate(), MonitorStart::BadSettings);
        EXPECT_TRUE(
            dialogs.shown.back().text.starts_with("Ścieżka do dysku lub folderu cache przeglądarki jest"));
    }
}

// On an account where nothing ran before, the monitor analyses the user's own
// folders instead of a drive the system does not have.
TEST_F(MonitorFormTest, WithoutStoredSettingsItAnalysesTheUsersFolders)
{
    // With the key gone, the places come from folders.scanRoot and folders.browserCache, and the
    // verdict names scanRoot.
    platform.store.deleteKey(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor));
    platform.folders.scanRoot = drive.path().string();
    platform.folders.browserCache = (drive.path() / "cache").string();
    TSearchForm form(platform, dialogs, view);
    ASSERT_EQ(form.FormCreate(), MonitorStart::Analysing);
    ASSERT_TRUE(runUntilVerdict(form));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(form.state().Label_Info2.lines.front(),
              "Monitorowany dysk " + drive.path().string() + " nie wymaga oczyszczenia.");
    form.FormDestroy();
    // Even without a stored key, the exit leaves "1" behind.
    EXPECT_EQ(storedLoad(), "1");
}

TEST_F(MonitorFormTest, AnalysesBothPlacesShowsTheVerdictAndHandsOverToTheCleaner)
{
    drive.write("a.tmp", "");
    drive.write("~kopia.tmp", "");  // "*.tmp" and "~*.*": twice
    drive.write("stare.bak", "");
    drive.write("dokument.txt", "");
    drive.write(".ukryty/b.tmp", "");  // never entered
    drive.write("cache/strona[1].js",
                "");  // the cache folder lies inside the drive here: found by both passes
    TSearchForm form(platform, dialogs, view);
    ASSERT_EQ(form.FormCreate(), MonitorStart::Analysing);
    ASSERT_TRUE(runUntilVerdict(form));
    const MonitorState& s = form.state();
    // Five entries fall in the 1–49 band, hence the low headline and icon.
    EXPECT_EQ(s.ZnalezionePliki.size(), 5u);
    EXPECT_EQ(s.Label_Info1.text, "Dysk ma mało plików tymczasowych");
    EXPECT_TRUE(s.Ikona_Niski.visible);
    EXPECT_FALSE(s.Ikona_Sredni.visible || s.Ikona_Wysoki.visible);
    EXPECT_EQ(s.trayIcon, std::optional<LevelIcon>(LevelIcon::Ikona_Niski));
    EXPECT_TRUE(s.TimerWysun.enabled && s.ZamknijMonitor.enabled);
    // The label only changes when the walk enters a folder, so it may lag behind the list size.
    EXPECT_LE(std::stoul(s.LabelPlikowNaDysku.text), 5u);  // set at folder changes only

    // "Jakie to pliki ?" writes the list beside the monitor and opens it.
    form.SpeedButton1Click();
    // The list is named after the label's count and lies in the program folder. Its first entry
    // begins with the drive path.
    const std::string list = form.programFolderFile("temp-" + s.LabelPlikowNaDysku.text + ".tmp");
    EXPECT_EQ(readWholeFile(list).value().find(drive.path().string()), 0u);
    // The list is opened with the shell's "edit" action.
    EXPECT_EQ(platform.shellCalls.calls.back().what, "edit");

    // When nothing opens the list or starts the cleaner, the user is told and the monitor stays.
    platform.shellCalls.succeed = false;
    const std::size_t boxes = dialogs.shown.size();
    form.SpeedButton1Click();
    form.SpeedButton6Click();
    ASSERT_EQ(dialogs.shown.size(), boxes + 2);
    EXPECT_EQ(dialogs.shown[boxes].text, "Nie można otworzyć w edytorze tekstu: " + list);
    EXPECT_EQ(dialogs.shown[boxes + 1].text,
              "Nie można uruchomić pliku \"" + programFileName(kMainProgram) + "\" !");
    EXPECT_EQ(dialogs.shown[boxes + 1].title, "Błąd");
    EXPECT_FALSE(s.handOffTimer.enabled);
    platform.shellCalls.succeed = true;

    // Moving the mouse over the window keeps it; "Zamiataj" starts the cleaner on the drive.
    form.mouseMoved();
    // Mouse movement disables ZamknijMonitor, so the window no longer closes on its own.
    EXPECT_FALSE(s.ZamknijMonitor.enabled);
    form.SpeedButton6Click();
    EXPECT_EQ(platform.shellCalls.calls.back().target, programPath(platform.folders, kMainProgram));
    // The cleaner gets the monitored drive as its single argument.
    EXPECT_EQ(platform.shellCalls.calls.back().arguments, std::vector<std::string>{drive.path().string()});
    ASSERT_TRUE(s.handOffTimer.enabled);
    // The hand-off tick slides the window out and ends the program; the verdict label stops
    // running.
    form.handOffTimerTimer();
    EXPECT_EQ(view.calls, std::vector<std::string>{"slide out, end"});
    EXPECT_FALSE(s.Label_Info2.running);

    // The mask file is written just before FormDestroy to show that FormDestroy deletes it.
    program.write(TSearchForm::kMaskFile, "shape");
    form.FormDestroy();
    EXPECT_FALSE(std::filesystem::exists(program.path() / TSearchForm::kMaskFile));
    EXPECT_EQ(storedLoad(), "1");
}

TEST_F(MonitorFormTest, AnIntervalOfZeroKeepsTheWindowUntilACommandClosesIt)
{
    // An interval of "0" still slides the window in, but never arms the automatic close.
    setMonitor("0", drive.path().string(), "cache", "0");
    TSearchForm form(platform, dialogs, view);
    ASSERT_EQ(form.FormCreate(), MonitorStart::Analysing);
    ASSERT_TRUE(runUntilVerdict(form));
    EXPECT_TRUE(form.state().TimerWysun.enabled);
    EXPECT_FALSE(form.state().ZamknijMonitor.enabled);
}

TEST_F(MonitorFormTest, ZatrzymajEndsTheDrivePassAndTheCachePassStillGivesAVerdict)
{
    // Two hundred folders make a stop likely to land partway through the drive pass.
    for (int i = 0; i < 200; ++i)
        drive.write("d" + std::to_string(i) + "/x.tmp", "");
    TSearchForm form(platform, dialogs, view);
    ASSERT_EQ(form.FormCreate(), MonitorStart::Analysing);
    // ZatrzymajClick only arms stopTimer; the stop takes effect when stopTimerTimer runs.
    form.ZatrzymajClick();  // before the drive pass could hand anything over
    ASSERT_TRUE(form.state().stopTimer.enabled);
    form.stopTimerTimer();
    // The slide-in and close timers are armed by the stop, before any verdict exists.
    EXPECT_TRUE(form.state().TimerWysun.enabled && form.state().ZamknijMonitor.enabled);
    ASSERT_TRUE(runUntilVerdict(form));
    // The cache pass still runs, so a verdict appears, counting fewer than all 200 files.
    EXPECT_LT(form.state().ZnalezionePliki.size(), 200u);
    form.TimerWysunTimer();
    EXPECT_EQ(view.calls, std::vector<std::string>{"slide in"});
}

}  // namespace
}  // namespace zmk::monitor
