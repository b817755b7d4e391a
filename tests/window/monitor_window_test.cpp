/*
 * Exercises the disk monitor window over a real temporary program folder and drive folder:
 * analysis start, the mask file, placement, the pixel-by-pixel slide in and out, the mouse keeping
 * it open, and how a long drive path is shortened. The fixture writes the monitor's store values
 * after the window is constructed but before any test calls create(), so create() reads them. Each
 * test then spins the Qt event loop until a state flag changes. Each test ends with FormDestroy.
 */
#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <numeric>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "main/window/text_fader.h"
#include "monitor/window/monitor_window.h"
#include "window/look_checks.h"
#include "settings/program_files.h"
#include "settings/settings_schema.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::window {
namespace {

// Processes events in 10 ms slices until done() holds or 20000 ms pass. It then asks done() once
// more, so a condition that turned true on the last pass still counts. A false result means the
// limit ran out.
bool spinUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

// The monitor window on an 800-pixel-wide desktop (800 x 600, without panels), over a real tree.
class MonitorWindowTest : public ::testing::Test {
  protected:
    // Members are built in declaration order, so program, drive, platform and dialogs exist before
    // window uses them. The drive holds two temporary-looking files, a.tmp and b/~c.tmp, one of
    // them in a subfolder.
    MonitorWindowTest()
    {
        // The program folder is where create() writes image.msk and where the two empty program
        // files below are found.
        platform.folders.program = withTrailingSeparator(program.path().string());
        program.write(programFileName(kMainProgram), "");
        program.write(programFileName("zmk_inst"), "");
        drive.write("a.tmp", "");
        drive.write("b/~c.tmp", "");
        const std::string key = keyPath(StoreKey::Monitor);
        platform.store.setValue(StoreRoot::CurrentUser, key, "Load", "0");
        platform.store.setValue(StoreRoot::CurrentUser, key, "Dysk", drive.path().string());
        platform.store.setValue(StoreRoot::CurrentUser, key, "Temporary", (drive.path() / "cache").string());
        platform.store.setValue(StoreRoot::CurrentUser, key, "Interval", "22000");
        window.setEnd([this] { ++ends; });  // the test's event loop goes on
        window.placeIn({0, 0, 800, 600}, {0, 0, 800, 600});
    }

    test::TempFolder program;
    test::TempFolder drive;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    // 800 is the desktop width from the class comment; the same value is passed to
    // monitorWindowPosition in the first test.
    MonitorWindow window{platform, dialogs, 800};
    int ends = 0;
};

TEST_F(MonitorWindowTest, AnalysesSlidesInPixelByPixelAndOutAgain)
{
    ASSERT_EQ(window.create(), monitor::MonitorStart::Analysing);
    EXPECT_TRUE(window.binder().missing().empty()) << window.binder().missing().front();
    EXPECT_FALSE(window.mask().isEmpty());  // shaped by its picture
    EXPECT_TRUE(std::filesystem::exists(program.path() / "image.msk"));
    EXPECT_EQ(window.size(), QSize(334, 152));

    // Where it starts and ends: by the position table on Windows, by the screen elsewhere.
    const bool byTable = kMonitorPlacement == MonitorPlacement::PositionTable;
    // Worked numbers for the screen case: the window starts at x 800, just off the 800-pixel
    // desktop. It ends at 800 - 334 = 466, and its top is 600 - 152 = 448.
    const int start = byTable ? 900 : 800;
    EXPECT_EQ(window.position(), (byTable ? monitorWindowPosition(800) : MonitorWindowPosition{800, 466, 448}));
    window.showAtStart();
    EXPECT_EQ(window.x(), start);
    if (!byTable) {
        EXPECT_EQ(window.y(), 448);  // flush with the bottom
    }
    // The fading info label only starts once analysis has filled the window, so the texts and
    // icons below are checked after it runs.
    ASSERT_TRUE(spinUntil([this] { return window.form().state().Label_Info2.running; }));
    EXPECT_EQ(window.findChild<QLabel*>("Label_Info1")->text(), QStringLiteral("Dysk ma mało plików tymczasowych"));
    EXPECT_FALSE(window.findChild<QLabel*>("Ikona_Niski")->isHidden());
    EXPECT_TRUE(window.findChild<QLabel*>("Ikona_Wysoki")->isHidden());

    // window.run executes the timer handler the way the window's own loop would. The slide then
    // proceeds on its own until sliding() turns false.
    window.run([this] { window.form().TimerWysunTimer(); });
    ASSERT_TRUE(spinUntil([this] { return !window.sliding(); }));
    // One left per pixel, both ends included: for start 800 that is 800 - 466 + 1 = 335 entries.
    // Filling through reverse iterators puts 466 last and start first.
    std::vector<int> in(start - 466 + 1);
    std::iota(in.rbegin(), in.rend(), 466);  // start, start - 1, ..., 466
    EXPECT_EQ(window.slidLefts(), in);
    EXPECT_EQ(window.x(), 466);

    // "Zamknij": the lines stop, the window slides out to where it came from.
    window.findChild<QAbstractButton*>("SpeedButton8")->click();
    ASSERT_TRUE(spinUntil([this] { return !window.sliding(); }));
    // The slide out records the same number of steps again, so the log doubles and its last left
    // is the starting x.
    EXPECT_EQ(window.slidLefts().size(), 2 * in.size());
    EXPECT_EQ(window.slidLefts().back(), start);
    EXPECT_FALSE(window.form().state().Label_Info2.running);
    EXPECT_EQ(ends, 1);  // the program ends once the window is out

    // FormDestroy removes the mask file that create() wrote, as the next check shows.
    window.form().FormDestroy();
    EXPECT_FALSE(std::filesystem::exists(program.path() / "image.msk"));
}

TEST_F(MonitorWindowTest, MovingTheMouseOverTheWindowKeepsItOpen)
{
    ASSERT_EQ(window.create(), monitor::MonitorStart::Analysing);
    ASSERT_TRUE(spinUntil([this] { return window.form().state().Label_Info2.running; }));
    EXPECT_TRUE(window.form().state().ZamknijMonitor.enabled);
    // The event is also sent directly so the form's handler sees a move at 20,60 wherever the real
    // cursor is. Hovering there disables ZamknijMonitor.
    QTest::mouseMove(window.findChild<QWidget*>("CoolForm"), {20, 60});
    QMouseEvent move(QEvent::MouseMove, QPointF(20, 60), QPointF(20, 60), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.findChild<QWidget*>("CoolForm"), &move);
    EXPECT_FALSE(window.form().state().ZamknijMonitor.enabled);
    window.form().FormDestroy();
}

TEST_F(MonitorWindowTest, ALongDrivePathIsCutInTheMiddleAndTheCounterKeepsClearOfItsCaption)
{
    // A folder as deep as Linux paths go.
    const std::filesystem::path deep = drive.path() / std::string(70, 'k') / std::string(70, 'l');
    // The two 70-character levels make the path too wide for the label, so it must be shortened
    // with an ellipsis (U+2026) rather than overflow.
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "x.tmp") << "";
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Monitor), "Dysk", deep.string());
    ASSERT_EQ(window.create(), monitor::MonitorStart::Analysing);
    window.showAtStart();
    ASSERT_TRUE(spinUntil([this] { return window.form().state().Label_Info2.running; }));

    auto* fader = window.findChild<TextFader*>("Label_Info2");
    const QFontMetrics metrics(fader->font());
    bool cut = false;
    // Each faded line must fit the label's rectangle when laid out left-aligned with word wrap. At
    // least one line must carry the ellipsis.
    for (const QString& line : fader->lines()) {
        SCOPED_TRACE(line.toStdString());
        const QRect needed = metrics.boundingRect(fader->rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, line);
        EXPECT_LE(needed.width(), fader->width());
        EXPECT_LE(needed.height(), fader->height());
        cut = cut || line.contains(QChar(0x2026));
    }
    EXPECT_TRUE(cut);

    // Six digits beside the caption, neither over the other, every text readable.
    window.form().state().LabelPlikowNaDysku.text = "123456";
    window.render();
    const auto* caption = window.findChild<QLabel*>("Label3");
    const auto* counter = window.findChild<QLabel*>("LabelPlikowNaDysku");
    EXPECT_GE(counter->x(), caption->x() + QFontMetrics(caption->font()).horizontalAdvance(caption->text()));
    const std::vector<test::LookFault> faults = test::lookFaults(window);
    EXPECT_TRUE(faults.empty()) << test::describe(faults);
    window.form().FormDestroy();
}

}  // namespace
}  // namespace zmk::window
