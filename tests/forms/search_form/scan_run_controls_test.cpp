// The scan's displays while it runs, its timers, the pause, the filter pass
// and the folder tree's root.

#include <filesystem>

#include "common/size_text.h"
#include "scan_run_fixture.h"

namespace zmk::test {
namespace {

namespace fs = std::filesystem;

using ScanRunControlsTest = ScanRunFixture;

bool ownerCanWrite(const std::string& path)
{
    return (fs::status(filesystemPath(path)).permissions() & fs::perms::owner_write) != fs::perms::none;
}

#ifdef _WIN32
constexpr bool kResetClearsReadOnly = true;
#else
// No attribute stops a deletion on Linux: the reset leaves permissions alone.
constexpr bool kResetClearsReadOnly = false;
#endif

// The records are fed to the handlers by hand while the real walk waits to be
// delivered, so that the displays can be seen in the middle of a scan.
TEST_F(ScanRunControlsTest, SpeedModeLeavesTheDisplaysAndTheAttributesAloneUntilTheEnd)
{
    const std::string extra = disk.write("extra.dat", std::string(2048, 'e'));  // not walked: no mask
    for (const bool speed : {false, true}) {
        SCOPED_TRACE(speed ? "speed" : "normal");
        state = SearchFormState(root);
        state.maskList.ListBoxFiltry = {"*.tmp", "*.log"};
        state.ListBoxIgnorujTypy.Items = {"skip*"};
        state.Label50.text = "7 plików";
        state.settings.setChecked(OptionBox::CheckBoxSpeed, speed);
        state.settings.setChecked(OptionBox::CheckBox103, !speed);  // speed mode clears it anyway
        for (const std::string& path : {extra, onDisk("sub/b.log")})
            fs::permissions(filesystemPath(path), fs::perms::owner_read);

        run.RozpocznijSkanowanieClick();
        run.SkanerFileFound(record("extra.dat"));
        EXPECT_EQ(state.ListBox_ListaWynikow.size(), 1u);
        EXPECT_EQ(state.Label50.text, speed ? "7 plików" : "1 plików");
        EXPECT_EQ(state.Label57.text, speed ? "0 KB" : "2,00 kB");
        EXPECT_EQ(state.ListBox_ListaWynikow.ItemIndex, speed ? -1 : 0);
        EXPECT_EQ(ownerCanWrite(extra), kResetClearsReadOnly && !speed);

        run.SkanerStatistics(TStatistics{5, 2, 0, 10});
        EXPECT_EQ(state.Label50.text, "5 plików");
        run.runToEnd();
        EXPECT_EQ(state.Label50.text, "4 plików");
        EXPECT_EQ(state.Label57.text, "2,21 kB");  // 2048 + 10 + 100 + 101 bytes
        EXPECT_EQ(resultsAtEnd.size(), 4u);
        EXPECT_EQ(ownerCanWrite(onDisk("sub/b.log")), kResetClearsReadOnly && !speed);
        for (const std::string& path : {extra, onDisk("sub/b.log")})
            fs::permissions(filesystemPath(path), fs::perms::owner_all);
    }
}

TEST_F(ScanRunControlsTest, TheCopyingDisplaysCatchUpAtMostEveryFiftyMilliseconds)
{
    state.settings.setChecked(OptionBox::CheckBox141, false);
    run.RozpocznijSkanowanieClick();
    run.SkanerFileFound(record("sub/b.log"));
    EXPECT_EQ(state.Label50.text, "1 plików");

    now += std::chrono::milliseconds(20);
    run.SkanerFileFound(record("a.tmp"));
    EXPECT_EQ(state.ListBox_ListaWynikow.size(), 2u);  // the list itself is always current
    EXPECT_EQ(state.Label50.text, "1 plików");

    run.Timer2Timer();  // the clock's tick brings a quiet scan's displays up to date
    EXPECT_EQ(state.Label50.text, "2 plików");
    EXPECT_EQ(state.Label57.text, "0,11 kB");
    EXPECT_EQ(state.ListBox_ListaWynikow.ItemIndex, 1);

    now += std::chrono::milliseconds(10);
    run.SkanerFileFound(record("sub/deep/c.tmp"));
    EXPECT_EQ(state.Label50.text, "2 plików");
    now += std::chrono::milliseconds(50);
    run.SkanerFileFound(record("sub/deep/c.tmp"));  // already listed: no duplicate
    EXPECT_EQ(state.Label50.text, "3 plików");
    run.runToEnd();
    EXPECT_EQ(state.Label50.text, "3 plików");
}

TEST_F(ScanRunControlsTest, TheFilterPassTakesOutOneResultPerIgnoreEntry)
{
    state.ListBox_ListaWynikow.replace({"/x/1", "/x/2", "/x/1", "/x/3", "/x/2"});
    state.ListBox_ListaWynikow.setIgnored(1, true);
    state.ListBox_ListaWynikow.ItemIndex = 3;
    state.ListaIgnorowania.replace({"/x/1", "/X/3", "/x/9", "/x/2"});
    run.Button15Click();
#ifdef _WIN32
    const std::vector<std::string> kept{"/x/1", "/x/2"};
#else
    const std::vector<std::string> kept{"/x/1", "/x/3", "/x/2"};  // "/X/3" is another path here
#endif
    EXPECT_EQ(state.ListBox_ListaWynikow.paths(), kept);
    EXPECT_EQ(state.Label48.text, countText(static_cast<std::int64_t>(5 - kept.size())));
    EXPECT_EQ(state.Label50.text, countText(static_cast<std::int64_t>(kept.size())));
    EXPECT_FALSE(state.ListBox_ListaWynikow.entries()[1].ignored);
    EXPECT_EQ(state.ListBox_ListaWynikow.ItemIndex, -1);
    EXPECT_EQ(state.ListaIgnorowania.size(), 4u);  // the ignore list itself is untouched
}

TEST_F(ScanRunControlsTest, TheGaugeStepsByTheMaskListsIntervalAndNeverPassesItsEnd)
{
    struct Case {
        const char* step;
        int interval;
        int afterTicks;  // position after 150 ticks
    };
    const Case cases[] = {{"250", 250, 100}, {"1000", 1000, 100}, {"", 0, 0}, {"szybko", 0, 0}, {"-5", 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        state.maskList.LabelProgres = c.step;
        run.RozpocznijSkanowanieClick();
        EXPECT_EQ(state.Timer1.intervalMs, c.interval);
        EXPECT_EQ(state.Timer1.enabled, c.interval > 0);
        EXPECT_EQ(state.ProgressBar_ListaWynikow.position, 0);
        run.Timer1Timer();
        EXPECT_EQ(state.ProgressBar_ListaWynikow.position, c.interval > 0 ? 1 : 0);
        for (int tick = 1; tick < 150; ++tick)
            run.Timer1Timer();
        EXPECT_EQ(state.ProgressBar_ListaWynikow.position, c.afterTicks);
        run.runToEnd();
        EXPECT_EQ(state.ProgressBar_ListaWynikow.position, 100);  // the end fills the gauge in every case
    }
}

TEST_F(ScanRunControlsTest, TheClockRunsOnFromScanToScanAndFeedsTheTrayHint)
{
    run.RozpocznijSkanowanieClick();
    EXPECT_TRUE(state.Label27.visible);
    EXPECT_TRUE(state.Timer2.enabled);
    EXPECT_EQ(state.Timer2.intervalMs, 1000);
    for (int tick = 0; tick < 59; ++tick)
        run.Timer2Timer();
    EXPECT_EQ(state.Label27.text, "00:59");
    run.Timer1Timer();
    run.Timer1Timer();
    run.Timer2Timer();
    EXPECT_EQ(state.Label27.text, "01:00");
    EXPECT_EQ(state.trayHint, "Zamiatek 9 - [Wykonano: 2%, Znaleziono: " + state.Label50.text + "]");
    run.runToEnd();

    run.RozpocznijSkanowanieClick();
    run.Timer2Timer();
    EXPECT_EQ(state.Label27.text, "01:01");
    run.runToEnd();

    state.work.clockMinutes = 59;
    state.work.clockSeconds = 59;
    run.Timer2Timer();
    EXPECT_EQ(state.Label27.text, "00:00");
}

TEST_F(ScanRunControlsTest, ThePauseHoldsTheScanWhileItsBoxIsOpen)
{
    run.RozpocznijSkanowanieClick();
    int checks = 0;
    dialogs.whileOpen = [&] {
        ++checks;
        EXPECT_EQ(state.Label12.text, "Pauza skanowania");
        EXPECT_FALSE(state.Timer1.enabled);
        EXPECT_TRUE(state.Timer2.enabled);  // the clock keeps running
        EXPECT_FALSE(state.animationPlaying);
        // Deliveries queued while the box is open wait for it.
        for (int i = 0; i < 20 && run.scanning(); ++i) {
            run.deliverWalkBatch();
            run.Timer2Timer();
        }
        EXPECT_TRUE(run.scanning());
        EXPECT_TRUE(state.ListBox_ListaWynikow.empty());
        EXPECT_EQ(state.Label12.text, "Pauza skanowania");
    };
    run.btnStopClick();
    ASSERT_EQ(checks, 1);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Naciśnij \"OK\", aby kontynuować skanowanie.");
    EXPECT_EQ(dialogs.shown[0].title, "Pauza skanowania");
    EXPECT_EQ(dialogs.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown[0].buttons, MessageButtons::Ok);
    // Closing the box may let the walk finish at once; while it still runs the
    // gauge and the animation are back on.
    if (run.scanning()) {
        EXPECT_TRUE(state.Timer1.enabled);
        EXPECT_TRUE(state.animationPlaying);
        EXPECT_EQ(state.Label12.text, "Skanuję. Proszę zaczekaj...");
    }
    run.runToEnd();
    EXPECT_EQ(state.ListBox_ListaWynikow.size(), 2u);

    run.btnStopClick();  // no scan: nothing to pause
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

TEST_F(ScanRunControlsTest, TheFolderTreeSetsTheScanRootAndTheNextScanWalksIt)
{
    state.hintsOff.insert("DhCheckFolder1");
    run.DhCheckFolder1Change(onDisk("sub"));
    EXPECT_EQ(state.SkanujDysk.text, onDisk("sub"));
    EXPECT_EQ(state.hintsOff.count("DhCheckFolder1"), 0u);
    EXPECT_TRUE(state.StatusSkanowania.visible);
    EXPECT_FALSE(state.StatusGotowe.visible);
    EXPECT_EQ(state.StatusSkanowania.text, "");
    EXPECT_EQ(state.StatusGotowe.text, "");

    state.settings.setChecked(OptionBox::CheckBox141, false);
    run.RozpocznijSkanowanieClick();
    run.deliverWalkBatch();  // whatever has come so far, then the rest
    run.runToEnd();
    EXPECT_EQ(state.ListBox_ListaWynikow.size(), 2u);
    EXPECT_FALSE(state.ListBox_ListaWynikow.contains(onDisk("a.tmp")));
}

}  // namespace
}  // namespace zmk::test
