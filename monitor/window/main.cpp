// zmk_mon: the disk-cleanliness monitor.
#include <QApplication>
#include <QScreen>

#include "main/window/program_start.h"
#include "main/window/qt_dialogs.h"
#include "main/window/qt_sound.h"
#include "monitor/window/monitor_window.h"

int main(int argc, char** argv)
{
    using namespace zmk;
    using namespace zmk::window;

    QApplication application(argc, argv);
    nameProgram("zmk_mon");
    // The window hides and slides instead of closing, and the tray icon stays. Quitting therefore
    // comes from the window's end step calling exit, not from the last window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    WindowPlatform platform(createNativePlatform());
    OpenWindows windows;
    QtUserDialogs dialogs(windows);
    dialogs.setProgramTitle("Monitor Czystości Dysku - Zamiatek 9 Pro");
    // This is the width of all screens together. The position table matches it exactly on Windows.
    const int desktopWidth = QApplication::primaryScreen()->virtualGeometry().width();
    MonitorWindow window(platform, dialogs, desktopWidth);
    int exitCode = 0;
    // Every way out runs the exit step: the start that ends at once as well.
    if (window.create() == monitor::MonitorStart::Analysing) {
        window.showAtStart();
        // Runs until the window's end step leaves the loop, for example after sliding out. The
        // value the loop returns becomes the program's exit code.
        exitCode = QApplication::exec();
    }
    window.form().FormDestroy();
    return exitCode;
}
