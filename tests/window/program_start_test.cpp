#include "main/window/program_start.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QTimer>

#include <string>

#include <gtest/gtest.h>

#include "install_monitor/window/install_monitor_window.h"
#include "main/window/qt_dialogs.h"
#include "monitor/window/monitor_window.h"
#include "platform/fake/fake_platform.h"
#include "search_form_fixture.h"
#include "support/temp_folder.h"
#include "wizard/window/kreator_window.h"

namespace zmk::window {
namespace {

QString padded(const char* text, int width)
{
    const QString title = QString::fromUtf8(text);
    return title + QString(width - title.size(), QLatin1Char(' '));
}

// The build lays the toolkit's Polish texts into the program folder, and the
// program start loads them from there before the toolkit's own folder.
TEST(ProgramStart, TheToolkitSpeaksPolishFromTheProgramFolder)
{
    const QString programFolder = QStringLiteral(ZMK_PROGRAM_FOLDER);
    const QString shipped = programFolder + QStringLiteral("/translations/qtbase_pl.qm");
    ASSERT_TRUE(QFileInfo::exists(shipped)) << "the build did not copy qtbase_pl.qm into its program folder";

    QTranslator* translator = loadToolkitTranslations(toolkitTranslationFolders(programFolder));
    ASSERT_NE(translator, nullptr);
    EXPECT_EQ(QFileInfo(translator->filePath()).canonicalFilePath(), QFileInfo(shipped).canonicalFilePath());
    // The file dialog's own texts and the standard buttons of every dialog.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QStringLiteral("Szukaj w:"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    // A folder without them: nothing is installed and the program goes on in the toolkit's texts.
    const test::TempFolder empty;
    EXPECT_EQ(loadToolkitTranslations({QString::fromStdString(empty.path().string())}), nullptr);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

// The title a message box shows, exactly: the one asked for with its padding,
// or the program's for a plain message asked for without one.
TEST(ProgramStart, MessageBoxTitlesAreExactlyTheirOwn)
{
    OpenWindows windows;
    QtUserDialogs dialogs(windows);
    dialogs.setProgramTitle("Zamiatek 9.1 Pro");
    struct Case {
        std::string title;
        QString shown;
    };
    const Case cases[] = {
        {"Błąd" + std::string(46, ' '), padded("Błąd", 50)},
        {"Aktualizacja bazy        ", QStringLiteral("Aktualizacja bazy        ")},
        {"", QStringLiteral("Zamiatek 9.1 Pro")},
    };
    for (const Case& c : cases) {
        QString shown = QStringLiteral("(no box)");
        QTimer::singleShot(0, [&shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) return;
            shown = box->windowTitle();
            box->buttons().front()->click();
        });
        EXPECT_EQ(dialogs.messageBox("tekst", c.title, MessageIcon::Error, MessageButtons::Ok), MessageResult::Ok);
        EXPECT_EQ(shown, c.shown) << c.title;
    }
}

// Every window of the main program carries its title exactly, padding and all.
TEST_F(SearchFormWindowTest, TheMainProgramsWindowsCarryTheirTitlesExactly)
{
    EXPECT_EQ(made->windowTitle(), padded(" Zamiatek 9.1 Professional", 46));
    const auto title = [this](const char* name) {
        const auto* window = made->findChild<QDialog*>(QString::fromLatin1(name));
        return window != nullptr ? window->windowTitle() : QStringLiteral("(no window)");
    };
    EXPECT_EQ(title("Form1"), padded("Wszystkie znalezione pliki", 60));
    EXPECT_EQ(title("Form9"), padded("Zaawansowanego odzyskiwania plików z kopii bezpieczeństwa", 91));
    // No title bar; the window system lists it under the application's title.
    EXPECT_EQ(title("Form8"), QStringLiteral("Zamiatek 9.1 Pro"));
}

TEST(ProgramStart, TheOtherProgramsWindowsCarryTheirTitlesExactly)
{
    FakePlatform platform;
    ScriptedDialogs dialogs;
    OpenWindows windows;
    QtFileDialogs fileDialogs(windows);
    EXPECT_EQ(MonitorWindow(platform, dialogs, 800).windowTitle(),
              QStringLiteral("Monitor Czystości Dysku - Zamiatek 9"));
    EXPECT_EQ(KreatorWindow(platform, dialogs, fileDialogs).windowTitle(),
              QStringLiteral("Kreator ustawień - Zamiatek 9.1 Pro (1.1)"));
    EXPECT_EQ(InstallMonitorWindow(platform, dialogs, fileDialogs).windowTitle(),
              QStringLiteral("Monitor Instalacji Programów 1.1"));
}

}  // namespace
}  // namespace zmk::window
