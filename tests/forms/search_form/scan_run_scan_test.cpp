// Whole scans of a real tree: what the lists, the labels, the store and the
// sounds hold when a scan has ended.

#include <algorithm>
#include <filesystem>
#include <set>
#include <thread>

#include "common/list_file.h"
#include "common/size_text.h"
#include "scan_run_fixture.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace zmk::test {
namespace {

namespace fs = std::filesystem;

using ScanRunScanTest = ScanRunFixture;

// Turns a list into a set because the walk's order is not fixed; duplicates collapse here, so
// tests that care about them also compare sizes.
std::set<std::string> asSet(const std::vector<std::string>& paths)
{
    return {paths.begin(), paths.end()};
}

TEST_F(ScanRunScanTest, AScanFillsTheResultListAndEndsWithTheDisplaysOfAFinishedScan)
{
    // Preset to a stale count so the test shows the scan overwrites it with its own.
    state.Label50.text = "7 plików";
    state.windowHidden = true;
    state.ListBox_ListaWynikow.add("/from/a/loaded/list.tmp");  // earlier entries stay
    scan();

    const std::string loaded = "/from/a/loaded/list.tmp";
    // Of the tree, only a.tmp (10 bytes) and sub/b.log (100 bytes, exactly the threshold) join the
    // loaded entry. notes.txt matches no mask, skip.tmp is on the type ignore list, and c.tmp is
    // auto-ignored.
    EXPECT_EQ(asSet(state.ListBox_ListaWynikow.paths()),
              asSet({loaded, onDisk("a.tmp"), onDisk("sub/b.log")}));
    EXPECT_EQ(state.ListBox_ListaWynikow.path(0), loaded);
    EXPECT_EQ(state.ListaIgnorowania.paths(), onDisk(std::vector<std::string>{"sub/deep/c.tmp"}));
    // The path ignore list is saved to the program's filter file in the same order it holds.
    EXPECT_EQ(readListFile(program / "Filtry/filtr_ignoralplik.dat"), state.ListaIgnorowania.paths());
    // The other windows learn of the end once the list is final.
    EXPECT_EQ(resultsAtEnd, state.ListBox_ListaWynikow.paths());

    // Sizes of every reported file, the auto-ignored one included.
    EXPECT_EQ(state.work.scanSizeTotal, 211);
    // 10 + 100 + 101 = 211, so c.tmp's bytes count even though it left the results.
    EXPECT_EQ(state.ListBoxRozmiar.size(), 3u);
    EXPECT_EQ(state.EditKBznalezion.text, "211");
    // 211 bytes show as "0,21 kB": two decimals with a decimal comma.
    EXPECT_EQ(state.Label57.text, "0,21 kB");
    // 3 here matches the final list: the loaded path, a.tmp and sub/b.log.
    EXPECT_EQ(state.Label50.text, "3 plików");
    // Nothing was on the path ignore list before the walk, so the filter pass dropped nothing;
    // compare the filter-pass test, where this reads 1.
    EXPECT_EQ(state.Label48.text, "0 plików");
    // Only c.tmp crossed the threshold, so one suspect is counted here and on the next line.
    EXPECT_EQ(state.Label53.text, "1 plików");
    EXPECT_EQ(state.ListBoxDodajPodejrzane, 1u);
    EXPECT_EQ(state.ListBoxLiczbaZnalez.Items, std::vector<std::string>{"3"});
    EXPECT_EQ(state.Label11.text, "Znalazłem:");
    EXPECT_EQ(state.Label12.text, "Wyszukiwanie gotowe !");
    // The same fixed clock moment appears twice: with a comma for display, and with a space in the
    // store.
    EXPECT_EQ(state.settings.Label22, "2005-04-05, 14:07:09");
    EXPECT_EQ(stored("Data"), "2005-04-05 14:07:09");

    // Back to idle.
    EXPECT_FALSE(run.scanning());
    EXPECT_FALSE(state.Timer1.enabled);
    EXPECT_FALSE(state.Timer2.enabled);
    EXPECT_TRUE(state.RozpocznijSkanowanie.enabled);
    EXPECT_FALSE(state.btnStop.enabled);
    EXPECT_FALSE(state.StatusSkanowania.visible);
    EXPECT_TRUE(state.StatusGotowe.visible);
    EXPECT_EQ(state.StatusSkanowania.text, "");
    EXPECT_EQ(state.StatusGotowe.text, "");
    // The bar is left full at the end.
    EXPECT_EQ(state.ProgressBar_ListaWynikow.position, 100);
    EXPECT_FALSE(state.animationPlaying);
    EXPECT_FALSE(state.infoFaderRunning);
    EXPECT_EQ(state.LabelAlerty.text, "-");
    EXPECT_EQ(state.alertIcon, RiskIcon::None);
    EXPECT_EQ(state.trayHint, "Zamiatek 9");
    EXPECT_EQ(scansEnded, 1);
    EXPECT_FALSE(state.PanelError.visible);
    // Each entry pairs a sound with the status line at its start. gotowe.wav plays while the
    // status still says scanning, so the sound comes before the final label is set.
    EXPECT_EQ(platform.snapshotSound.played,
              (std::vector<std::string>{"start.wav | Gotowy do skanowania....",
                                        "gotowe.wav | Skanuję. Proszę zaczekaj..."}));
}

TEST_F(ScanRunScanTest, ASecondScanAddsNoDuplicatesCountsNoNewSuspectsAndDropsTheMarks)
{
    scan();
    // Marks put on the first scan's entries; the second scan must clear them.
    state.ListBox_ListaWynikow.setIgnored(0, true);
    state.ListBox_ListaWynikow.setSelected(1, true);
    const auto firstPaths = state.ListBox_ListaWynikow.paths();
    scan();

    // Same set and same size, so no path was added twice.
    EXPECT_EQ(asSet(state.ListBox_ListaWynikow.paths()), asSet(firstPaths));
    EXPECT_EQ(state.ListBox_ListaWynikow.size(), firstPaths.size());
    for (const auto& entry : state.ListBox_ListaWynikow.entries()) {
        EXPECT_FALSE(entry.ignored) << entry.path;
        EXPECT_FALSE(entry.selected) << entry.path;
    }
    EXPECT_EQ(state.ListaIgnorowania.size(), 1u);
    EXPECT_EQ(state.Label53.text, "0 plików");  // c.tmp was on the ignore list already
    EXPECT_EQ(state.ListBoxLiczbaZnalez.Items, std::vector<std::string>{"2"});  // this scan only
    // The total is recomputed per scan, not added to the first scan's 211.
    EXPECT_EQ(state.work.scanSizeTotal, 211);
}

TEST_F(ScanRunScanTest, TheAutoIgnoreRuleMovesOnlyFilesOverTheThreshold)
{
    struct Case {
        const char* threshold;
        bool switchOn;
        std::vector<std::string> results;
        std::vector<std::string> ignored;
        const char* suspects;
    };
    // Each case gives the threshold text, the switch, and the expected results, ignored paths and
    // suspect label. With "99", b.log's 100 bytes are over, so it moves too. With "101", nothing
    // is over. Non-numeric or empty text moves nothing. With "-1", even a.tmp's 10 bytes are over.
    const Case cases[] = {
        {"100", true, {"a.tmp", "sub/b.log"}, {"sub/deep/c.tmp"}, "1 plików"},
        {"99", true, {"a.tmp"}, {"sub/b.log", "sub/deep/c.tmp"}, "2 plików"},
        {"101", true, {"a.tmp", "sub/b.log", "sub/deep/c.tmp"}, {}, "0 plików"},
        {"100", false, {"a.tmp", "sub/b.log", "sub/deep/c.tmp"}, {}, "0 plików"},
        {"dużo", true, {"a.tmp", "sub/b.log", "sub/deep/c.tmp"}, {}, "0 plików"},  // 2570000
        {"", true, {"a.tmp", "sub/b.log", "sub/deep/c.tmp"}, {}, "0 plików"},
        {"-1", true, {}, {"a.tmp", "sub/b.log", "sub/deep/c.tmp"}, "3 plików"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.threshold) + (c.switchOn ? " on" : " off"));
        // Both lists are emptied so one case's ignored paths cannot filter the next case's
        // results.
        state.ListBox_ListaWynikow.clear();
        state.ListaIgnorowania.clear();
        state.settings.EditRozmiarIgnorowania = c.threshold;
        state.settings.setChecked(OptionBox::CheckBox141, c.switchOn);
        scan();
        EXPECT_EQ(asSet(state.ListBox_ListaWynikow.paths()), asSet(onDisk(c.results)));
        EXPECT_EQ(asSet(state.ListaIgnorowania.paths()), asSet(onDisk(c.ignored)));
        EXPECT_EQ(state.Label53.text, c.suspects);
        // The threshold text is left as typed, even when it is not a number.
        EXPECT_EQ(state.settings.EditRozmiarIgnorowania, c.threshold);
        // The size total is the same whatever the rule moves.
        EXPECT_EQ(state.work.scanSizeTotal, 211);
    }
}

TEST_F(ScanRunScanTest, TheFilterPassDropsIgnoredPathsAfterTheWalkButTheirSizesCount)
{
    // a.tmp is ignored before the walk, so only the filter pass after it can remove the file.
    state.ListaIgnorowania.add(onDisk("a.tmp"));
    scan();
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), onDisk(std::vector<std::string>{"sub/b.log"}));
    // Counts the one path the filter pass dropped.
    EXPECT_EQ(state.Label48.text, "1 plików");
    EXPECT_EQ(state.Label50.text, "1 plików");
    EXPECT_EQ(state.ListBoxLiczbaZnalez.Items, std::vector<std::string>{"1"});
    // Still 0,21 kB: a.tmp's size was summed before the pass dropped it.
    EXPECT_EQ(state.Label57.text, "0,21 kB");
    // What the scan saw of the file outlives the pass: a cleaning still deletes it only unchanged.
    const PathList::Entry& kept = state.ListBox_ListaWynikow.entries()[0];
    // The kept entry carries the size and write time seen during the walk, matching the file on
    // disk.
    ASSERT_TRUE(kept.seen.has_value());
    EXPECT_EQ(kept.seen->size, 100u);
    EXPECT_EQ(kept.seen->lastWriteTime, platform.fileSystem().describe(onDisk("sub/b.log"))->lastWriteTime);
}

// The platform's owned files are passed over with the type ignore list emptied.
TEST_F(ScanRunScanTest, AFileTheSystemOwnsStaysOutWhateverTheTypeIgnoreList)
{
    // With the type list empty, skip.tmp would be found if ownership did not exclude it.
    state.ListBoxIgnorujTypy.Items.clear();
    platform.ownedFiles->paths.insert(onDisk("sub/skip.tmp"));
    platform.ownedFiles->paths.insert(onDisk("sub/b.log"));
    scan();
    // b.log and skip.tmp are owned, and c.tmp is auto-ignored, so a.tmp is all that is left.
    EXPECT_EQ(asSet(state.ListBox_ListaWynikow.paths()), asSet(onDisk(std::vector<std::string>{"a.tmp"})));
}

TEST_F(ScanRunScanTest, TheCountOfScansComesFromTheStoreAndARefusedStampIsNotReported)
{
    struct Case {
        const char* storedCount;  // nullptr: absent
        bool refuseWrites;
        const char* shown;
    };
    // Absent, empty or non-numeric counts start from zero, giving 1. A stored 41 shows 42, even
    // when writes are refused.
    const Case cases[] = {
        {nullptr, false, "1"}, {"41", false, "42"}, {"", false, "1"},
        {"sporo", false, "1"}, {"41", true, "42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedCount ? c.storedCount : "(absent)");
        // A fresh platform gives each case an empty store. It copies the sound and the program
        // folder so the sound check still finds the files in place.
        ScanPlatform fresh;
        fresh.snapshotSound = platform.snapshotSound;
        fresh.folders.program = platform.folders.program;
        if (c.storedCount)
            fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), "Liczba",
                                 c.storedCount);
        if (c.refuseWrites)
            fresh.store.refuseWritesUnder(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan));
        ScriptedDialogs quiet;
        ScanRun freshRun(state, fresh, quiet, clock, view, endSteps);
        for (int scans = 0; scans < 2; ++scans) {  // the count is written back only at exit
            freshRun.RozpocznijSkanowanieClick();
            freshRun.runToEnd();
            // Both passes show the same number, so a second scan in one run does not raise it.
            EXPECT_EQ(state.settings.Label16, c.shown);
        }
        // When writes are refused, the date stamp is simply missing.
        EXPECT_EQ(fresh.store.value(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan), "Data"),
                  c.refuseWrites ? "" : "2005-04-05 14:07:09");
        // A refused write raises no message box.
        EXPECT_TRUE(quiet.shown.empty());
    }
}

TEST_F(ScanRunScanTest, SoundsFollowTheSwitchAndAnUnreadableRootTakesTheErrorBranch)
{
    struct Case {
        bool readableRoot;
        bool sounds;
        std::vector<std::string> played;
    };
    const Case cases[] = {
        {true, false, {}},
        {false, false, {}},
        {false,
         true,
         {"start.wav | Gotowy do skanowania....", "alert.wav | Skanuję. Proszę zaczekaj...",
          "gotowe.wav | Wystąpiły błędy !"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.readableRoot) + std::to_string(c.sounds));
        // The state is rebuilt so the previous case's lists, panel and switches do not carry over.
        state = SearchFormState(root);
        state.maskList.ListBoxFiltry = {"*.tmp"};
        state.settings.setChecked(OptionBox::CheckBoxDzwieki, c.sounds);
        platform.snapshotSound.played.clear();
        // A folder that does not exist stands for an unreadable root.
        const std::string scanned = c.readableRoot ? root : onDisk("brak");
        state.SkanujDysk.text = scanned;
        scan();
        // With sounds off, nothing plays. On the error branch, alert.wav plays during the scan and
        // gotowe.wav plays under the error status, before the label below is set.
        EXPECT_EQ(platform.snapshotSound.played, c.played);
        EXPECT_EQ(state.Label12.text, "Wyszukiwanie gotowe !");
        EXPECT_EQ(state.PanelError.visible, !c.readableRoot);
        if (c.readableRoot)
            continue;
        EXPECT_TRUE(state.ListBox_ListaWynikow.empty());
        EXPECT_EQ(state.LabelErrorPath.text, "Szukam w:  " + scanned);
        // One unreadable folder: the root itself.
        EXPECT_EQ(state.LabelErrorCount.text, "Liczba folderów, których nie udało się odczytać: 1");
        EXPECT_EQ(state.Label50.text, "0 plików");
        EXPECT_FALSE(state.Timer1.enabled);
        EXPECT_FALSE(state.Timer2.enabled);
        EXPECT_TRUE(state.RozpocznijSkanowanie.enabled);
        EXPECT_EQ(state.ProgressBar_ListaWynikow.position, 100);
        // Closing the panel is checked here because only this branch opens it.
        run.PanelErrorZamknijClick();
        EXPECT_FALSE(state.PanelError.visible);
    }
}

TEST_F(ScanRunScanTest, NoScanStartsWhileScanningIsDisabled)
{
    // A hidden start button blocks the click.
    state.RozpocznijSkanowanie.visible = false;
    run.RozpocznijSkanowanieClick();
    EXPECT_FALSE(run.scanning());
    EXPECT_TRUE(platform.snapshotSound.played.empty());
    // No date is stamped when no scan ran.
    EXPECT_EQ(stored("Data"), "");
}

#ifndef _WIN32
// Root reads every folder, so the scan runs in a child that drops to the
// unprivileged "nobody" user first; the child reports through its exit code.
TEST_F(ScanRunScanTest, TheWalkGoesPastUnreadableFoldersAndThePanelNamesTheFirst)
{
    disk.write("zamknięty/tajny.tmp", "");
    disk.write("sub/deep/zamknięty2/tajny.tmp", "");
    disk.write("sub/deep/deeper/po.tmp", "");
    // One unreadable folder sits at the top and one is nested. po.tmp in a sibling of the nested
    // one must still be found.
    fs::permissions(disk.path() / fs::u8path("zamknięty"), fs::perms::none);
    fs::permissions(disk.path() / fs::u8path("sub/deep/zamknięty2"), fs::perms::none);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Exit code 10 marks a failed privilege drop, kept apart from 1, which means failed
        // checks.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        scan();
        int failures = 0;
        failures += !state.ListBox_ListaWynikow.contains(onDisk("sub/deep/deeper/po.tmp"));
        failures += !state.ListBox_ListaWynikow.contains(onDisk("a.tmp"));
        // The panel names the top-level folder, not the nested one, although both count.
        failures += state.LabelErrorPath.text != "Szukam w:  " + onDisk("zamknięty");
        failures += state.LabelErrorCount.text != "Liczba folderów, których nie udało się odczytać: 2";
        failures += !state.PanelError.visible;
        failures += state.Label12.text != "Wyszukiwanie gotowe !";
        // _exit leaves the child without running exit handlers or destructors; the result travels
        // only through the exit code.
        _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

}  // namespace
}  // namespace zmk::test

namespace zmk::test {
namespace {

// The window delivers once for each call of walkBatchWaiting(), as the real
// one does. Piles bigger than a turn go in several turns, and the walk's call
// for what came meanwhile may land on one of those turns: the scan must still
// reach its end, with every file.
TEST_F(ScanRunScanTest, AScanDeliveredCallByCallReachesItsEndWithEveryFile)
{
    // 60 × 120 = 7200 files. With the base tree's a.tmp, sub/b.log and sub/deep/c.tmp this gives
    // 7203, the count checked below.
    constexpr int kFolders = 60;
    constexpr int kFilesPerFolder = 120;
    for (int folder = 0; folder < kFolders; ++folder)
        for (int file = 0; file < kFilesPerFolder; ++file)
            disk.write("many/d" + std::to_string(folder) + "/f" + std::to_string(file) + ".tmp", "x");
    // The switch is off so c.tmp stays in the results, making the added count exactly 3.
    state.settings.setChecked(OptionBox::CheckBox141, false);

    // Three rounds give the timing more chances to lose a call.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        state.ListBox_ListaWynikow.clear();
        run.RozpocznijSkanowanieClick();
        int answered = 0;
        // The deadline turns a lost call into a failure instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (run.scanning() && std::chrono::steady_clock::now() < deadline) {
            // Each walkBatchWaiting() call is answered by exactly one delivery, never more.
            if (view.batchesWaiting > answered) {
                ++answered;
                // A busy window: the walk's pile grows past a turn meanwhile.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                run.deliverWalkBatch();
            } else {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_FALSE(run.scanning()) << "a call of the walk was lost: the scan never ended";
        EXPECT_EQ(state.ListBox_ListaWynikow.size(), static_cast<std::size_t>(kFolders * kFilesPerFolder + 3));
    }
}

}  // namespace
}  // namespace zmk::test
