// zamiatek: the cleaner's main program.
#include <QApplication>
#include <QScreen>

#include <memory>
#include <string>
#include <vector>

#include "main/forms/search_form/startup_sequence.h"
#include "main/window/program_start.h"
#include "main/window/qt_dialogs.h"
#include "main/window/qt_sound.h"
#include "main/window/search_form/search_form_window.h"

namespace {

using namespace zmk;
using namespace zmk::window;

// Program start: the application title, the four windows in their order, the main window shown.
class ProgramStart : public ProgramStartSteps {
  public:
    ProgramStart(Platform& platform, std::vector<std::string> arguments)
        : m_platform(platform), m_dialogs(m_windows), m_fileDialogs(m_windows), m_arguments(std::move(arguments))
    {
    }

    // The title of plain message boxes. The window system shows each window
    // under its own title, so the application's is not given to the toolkit,
    // which would append it to every window title.
    void setApplicationTitle(const std::string& title) override { m_dialogs.setProgramTitle(title); }

    void createWindow(std::string_view window) override
    {
        if (window == "TSearchForm") {
            m_main = std::make_unique<SearchFormWindow>(m_platform, m_dialogs, m_fileDialogs, m_windows, m_clock,
                                                        m_arguments);
            m_main->create();
        } else if (window == "TForm8") {
            m_main->createFileDetailsWindow();
        } else if (window == "TForm1") {
            m_main->createFullListWindow();
        } else if (window == "TForm9") {
            m_main->createAdvancedRestoreWindow();
        }
    }

    void showMainWindow() override
    {
        centreOnScreen(*m_main);
        m_main->showFirstTime();
    }

    void destroy()
    {
        if (m_main) m_main->form().FormDestroy();
        m_main.reset();
    }

  private:
    Platform& m_platform;
    OpenWindows m_windows;
    QtUserDialogs m_dialogs;
    QtFileDialogs m_fileDialogs;
    SearchFormClock m_clock;
    std::vector<std::string> m_arguments;
    std::unique_ptr<SearchFormWindow> m_main;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    nameProgram("zamiatek");
    // The window keeps running in the notification area with no window shown.
    QApplication::setQuitOnLastWindowClosed(false);

    std::vector<std::string> arguments;
    for (const QString& argument : QApplication::arguments().mid(1)) arguments.push_back(argument.toStdString());

    WindowPlatform platform(createNativePlatform());
    ProgramStart start(platform, std::move(arguments));
    runProgramStart(start);
    const int exitCode = QApplication::exec();
    start.destroy();
    return exitCode;
}
