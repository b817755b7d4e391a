// zmk_wiz: the settings wizard.
#include <QApplication>
#include <QScreen>

#include "main/window/program_start.h"
#include "main/window/qt_dialogs.h"
#include "main/window/qt_sound.h"
#include "wizard/window/kreator_window.h"

int main(int argc, char** argv)
{
    using namespace zmk;
    using namespace zmk::window;

    // QApplication must exist before any widget or dialog below is created.
    QApplication application(argc, argv);
    nameProgram("zmk_wiz");

    WindowPlatform platform(createNativePlatform());
    OpenWindows windows;
    QtUserDialogs dialogs(windows);
    dialogs.setProgramTitle("Kreator ustawień - Zamiatek 9.1 Pro");
    // Both dialog objects share the same OpenWindows instance.
    QtFileDialogs fileDialogs(windows);
    KreatorWindow window(platform, dialogs, fileDialogs);
    window.wizard().FormCreate();
    window.render();
    centreOnScreen(window);
    window.show();
    // exec returns when the event loop exits; by default ending the wizard calls
    // QCoreApplication::exit(0), so main then returns 0.
    return QApplication::exec();
}
