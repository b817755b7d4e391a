#pragma once

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "main/window/qt_dialogs.h"
#include "main/window/search_form/search_form_window.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::window {

// Spins the event loop until done() or a generous limit.
inline bool waitFor(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 20000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The main window over real files: a program folder with the shipped filter
// database, boxes answered by a script, and a tree to scan.
class SearchFormWindowTest : public ::testing::Test {
  protected:
    SearchFormWindowTest()
    {
        std::filesystem::copy(std::filesystem::path(ZMK_TEST_DATA_DIR) / "Filtry", program.path() / "Filtry",
                              std::filesystem::copy_options::recursive);
        platform.folders.program = withTrailingSeparator(program.path().string());
        start();
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.front().text;
    }

    // Starts the program anew over the same store and folders, as a restart does.
    void start()
    {
        made.reset();
        made = std::make_unique<SearchFormWindow>(platform, dialogs, fileDialogs, windows, clock,
                                                  std::vector<std::string>{});
        made->create();
        made->createFileDetailsWindow();
        made->createFullListWindow();
        made->createAdvancedRestoreWindow();
    }

    template <typename Widget = QWidget>
    Widget* widget(const char* name)
    {
        return made->findChild<Widget*>(QString::fromLatin1(name));
    }

    void scan(const std::string& root)
    {
        made->form().state().SkanujDysk.text = root;
        QTest::mouseClick(widget<QAbstractButton>("RozpocznijSkanowanie"), Qt::LeftButton);
        ASSERT_TRUE(waitFor([this] { return widget<QAbstractButton>("RozpocznijSkanowanie")->isEnabled(); }));
    }

    test::TempFolder program;
    test::TempFolder disk;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    OpenWindows windows;
    QtFileDialogs fileDialogs{windows};
    SearchFormClock clock;
    std::unique_ptr<SearchFormWindow> made;  // once the program folder holds the database
};

}  // namespace zmk::window
