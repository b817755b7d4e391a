// zmk_inst: the installation monitor.
#include <QApplication>
#include <QScreen>

#include "install_monitor/install_monitor_texts.h"
#include "install_monitor/window/install_monitor_window.h"
#include "main/window/program_start.h"
#include "main/window/qt_dialogs.h"
#include "main/window/qt_sound.h"

// Sets up the platform, the dialogs and the window, then runs the Qt event loop until the window
// ends it.
int main(int argc, char** argv)
{
    using namespace zmk;
    using namespace zmk::window;

    QApplication application(argc, argv);
    nameProgram("zmk_inst");

    WindowPlatform platform(createNativePlatform());
    OpenWindows windows;
    QtUserDialogs dialogs(windows);
    dialogs.setProgramTitle(texts::install_monitor::kTitle);
    QtFileDialogs fileDialogs(windows);
    InstallMonitorWindow window(platform, dialogs, fileDialogs);
    // Gives OpenWindows a way to redraw this window.
    windows.add([&window] { window.render(); });
    windows.setTopWindow(&window);
    // The widgets are filled from the form's state before the window is centred and shown.
    window.render();
    centreOnScreen(window);
    window.show();
    // FormCreate runs after show and goes through run, so the window redraws with whatever
    // FormCreate sets up.
    window.run([&window] { window.form().FormCreate(); });
    return QApplication::exec();
}
