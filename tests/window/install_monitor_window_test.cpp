/*
 * Tests the install monitor window over real files in a temporary folder. The fixture points the
 * scan root and user data folders inside it, writes one file under home/.config, runs FormCreate
 * and renders. The test clears the watched folders, adds home/.config through ChosenFolders, saves
 * the state, writes two new files and compares. It then checks the labels, the added list and the
 * buttons. The worker's news arrive as queued events, so waitForWork must spin the event loop
 * between checks.
 */
#include <QAbstractButton>
#include <QLabel>
#include <QListView>
#include <QTest>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "install_monitor/window/install_monitor_window.h"
#include "main/window/qt_dialogs.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::window {
namespace {

// Folder choices answered from a list; the other dialogs are cancelled.
struct ChosenFolders : FileDialogs {
    // Answers chooseFolder in order, front first; when the list is empty the choice counts as
    // cancelled.
    std::vector<std::string> folders;
    std::optional<std::string> openFile(const FileOpenRequest&) override { return std::nullopt; }
    std::optional<std::string> saveFile(const FileSaveRequest&) override { return std::nullopt; }
    std::optional<std::string> chooseFolder(const std::string&) override
    {
        if (folders.empty())
            return std::nullopt;
        std::string folder = folders.front();
        folders.erase(folders.begin());
        return folder;
    }
    std::optional<std::string> inputText(const std::string&, const std::string&, const std::string&) override
    {
        return std::nullopt;
    }
};

// The window over real files in a temporary folder, on the offscreen platform.
class InstallMonitorWindowTest : public ::testing::Test {
  protected:
    InstallMonitorWindowTest()
    {
        platform.folders.scanRoot = withTrailingSeparator(temp / "home");
        platform.folders.userData = withTrailingSeparator(temp / "home/.local/share/Zamiatek");
        temp.write("home/.config/stary.conf", "a");
        // Counts each end instead of ending the application, so a test can check that Zamknij ends
        // the window exactly once.
        window.setEnd([this] { ++ends; });  // the test's event loop goes on
        window.form().FormCreate();
        window.render();
    }
    QAbstractButton* button(const char* name)
    {
        return window.findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    QString text(const char* label) { return window.findChild<QLabel*>(QString::fromLatin1(label))->text(); }
    // Lets the worker's queued news in until the work has ended.
    void waitForWork()
    {
        // At most 500 waits of 10 ms, about five seconds, each of which lets queued events in.
        for (int i = 0; i < 500 && window.form().busy(); ++i)
            QTest::qWait(10);
        ASSERT_FALSE(window.form().busy());
    }

    test::TempFolder temp;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    ChosenFolders fileDialogs;
    InstallMonitorWindow window{platform, dialogs, fileDialogs};
    int ends = 0;
};

TEST_F(InstallMonitorWindowTest, EveryControlHasItsWidgetAndACompareShowsTheInstalledFiles)
{
    // The streamed front() runs only when the check fails, that is, only when missing() is not
    // empty.
    EXPECT_TRUE(window.binder().missing().empty()) << window.binder().missing().front();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Monitor Instalacji Programów 1.1"));
    EXPECT_TRUE(button("ButtonPrzerwij")->isHidden());

    // Watch only the fixture's folder.
    auto& folders = window.form().state().ListBoxFoldery;
    // Removes the first watched folder each time until none is left, so only the fixture's folder
    // is watched afterwards.
    while (!window.form().watchedFolders().empty()) {
        folders.ItemIndex = 0;
        window.run([this] { window.form().ButtonUsunFolderClick(); });
    }
    fileDialogs.folders = {temp / "home/.config"};
    button("ButtonDodajFolder")->click();
    ASSERT_EQ(window.form().watchedFolders().size(), 1u);

    button("ButtonZapiszStan")->click();
    // Compare is disabled while the save is still running.
    EXPECT_FALSE(button("ButtonPorownaj")->isEnabled());
    waitForWork();
    // The one file is stary.conf, written by the fixture, in the one watched folder.
    EXPECT_TRUE(text("LabelStan").contains(QStringLiteral(": 1 plików w 1 folderach.")));

    temp.write("home/.config/NowyProgram/a.conf", "nowy");
    temp.write("home/.config/NowyProgram/b.conf", "nowy");
    button("ButtonPorownaj")->click();
    waitForWork();
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(text("LabelDodane"), QStringLiteral("Dodane (2)"));
    EXPECT_EQ(text("LabelZmienione"), QStringLiteral("Zmienione (0)"));
    auto* added = window.findChild<QListView*>(QStringLiteral("ListBoxDodane"));
    ASSERT_EQ(added->model()->rowCount(), 2);
    // The added rows are the two new files under NowyProgram.
    EXPECT_TRUE(added->model()->index(0, 0).data().toString().startsWith(
        QString::fromStdString(temp / "home/.config/NowyProgram")));
    EXPECT_TRUE(button("ButtonZapiszListe")->isEnabled());
    EXPECT_TRUE(button("ButtonPrzerwij")->isHidden());

    // Choosing a file lets its folder open.
    added->setCurrentIndex(added->model()->index(1, 0));
    // Open folder becomes enabled only once a file in the added list is made current.
    EXPECT_TRUE(button("ButtonOtworzFolder")->isEnabled());

    button("ButtonZamknij")->click();
    EXPECT_EQ(ends, 1);
}

}  // namespace
}  // namespace zmk::window
