/*
 * Tests the Qt advanced-restore window bound to the TForm9 logic. Archives are packed with the
 * form's own engine into a real temporary kopie folder, then the window is shown modally and
 * driven by simulated clicks and keys. The view's notification does nothing, so the tests pump
 * archive work themselves with finishArchiveWork, which waits, delivers events and renders until
 * the form is no longer busy. whileShown queues the test body on a zero-delay timer so that it
 * runs inside the modal loop, and it rejects the window afterwards if it is still open.
 */
#include "main/window/advanced_restore/advanced_restore_window.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "main/window/qt_dialogs.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::window {
namespace {

namespace fs = std::filesystem;

// The main window's part: it would queue a delivery; the tests deliver by hand.
struct IdleArchiveView : ArchiveWorkView {
    // Left empty so that no delivery is queued; the tests call finishArchiveWork instead.
    void archiveEventsWaiting() override {}
};

// Counts how many times the backup step ran, so a test can see the Tworzenie button reach it.
struct CountingBackupStep : BackupStep {
    int runs = 0;
    void runBackupStep() override { ++runs; }
};

class AdvancedRestoreWindowTest : public ::testing::Test {
  protected:
    AdvancedRestoreWindowTest()
    {
        // kopie is created first, and the form's archive list is pointed at it with a trailing
        // separator, so the window lists the archives made there.
        fs::create_directories(folder.path() / "kopie");
        form.state().FileListBox1.Directory = withTrailingSeparator(folder / "kopie");
    }

    // Finds a control by name and casts it to the expected type; it throws rather than return
    // null, so a missing or wrongly typed widget fails the test with its name.
    template <typename Widget>
    Widget& widget(const char* name)
    {
        auto* found = qobject_cast<Widget*>(findControl(window, name));
        if (found == nullptr) throw std::runtime_error(std::string("no widget ") + name);
        return *found;
    }

    std::vector<std::string> filesShown()
    {
        // Reads the first column of each row of the MeFiles model as UTF-8 strings, in row order.
        std::vector<std::string> rows;
        const QAbstractItemModel& model = *widget<QListView>("MeFiles").model();
        for (int row = 0; row < model.rowCount(); ++row) rows.push_back(utf8(model.index(row, 0).data().toString()));
        return rows;
    }

    QStringList captions(const char* group)
    {
        // Radio texts in the order findChildren returns them, which the tests compare with the
        // ordinals the logic keeps.
        QStringList texts;
        for (const QRadioButton* radio : widget<QGroupBox>(group).findChildren<QRadioButton*>())
            texts.append(radio->text());
        return texts;
    }

    // Packs src/<name> (each n * 100 bytes) into kopie/<archive> with the
    // window's own engine; returns the packed files' paths.
    std::vector<std::string> makeArchive(const std::string& archive, const std::vector<std::string>& names,
                                         bool withIdList)
    {
        std::vector<std::string> paths;
        for (std::size_t n = 0; n < names.size(); ++n)
            paths.push_back(folder.write("src/" + names[n], std::string((n + 1) * 100, 'x')));
        // SaveFileID decides whether the archive carries the ID list the window later shows file
        // by file.
        form.Backupfile1().SaveFileID = withIdList;
        form.Backupfile1().BackupTitle = "Plik z: " + archive;
        bool ended = false;
        // startBackup returns whether the work began; the callback records success only once
        // finishArchiveWork has delivered the outcome.
        EXPECT_TRUE(form.startBackup(paths, joinPath(folder / "kopie", archive),
                                     [&](const ArchiveOutcome& outcome) { ended = outcome.succeeded; }));
        finishArchiveWork();
        EXPECT_TRUE(ended) << archive;
        return paths;
    }

    // What the main window does for each archiveEventsWaiting().
    void finishArchiveWork()
    {
        // Loops until the form is idle: it waits for pending work, hands its events to the logic,
        // then renders so the widgets show the result.
        while (form.busy()) {
            form.waitForArchiveWork();
            form.deliverArchiveEvents();
            window.render();
        }
    }

    void clickArchive(int row)
    {
        QListWidget& list = widget<QListWidget>("FileListBox1");
        // List items take mouse events through the viewport, so the click goes to the centre of
        // the row's rectangle there.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(row)).center());
    }

    // Runs inside the open window; closes it afterwards if it is still open.
    void whileShown(const std::function<void()>& inside)
    {
        // A zero-delay timer runs the body after showModal has entered its event loop; rejecting
        // the window afterwards lets showModal return.
        QTimer::singleShot(0, &window, [&] {
            inside();
            if (window.isVisible()) window.done(QDialog::Rejected);
        });
        window.showModal();
    }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
    test::ScriptedFileDialogs fileDialogs;
    IdleArchiveView view;
    CountingBackupStep backupStep;
    TForm9 form{platform, dialogs, fileDialogs, view, backupStep};
    OpenWindows windows;
    // Built last, after form and windows, which it takes by reference.
    AdvancedRestoreWindow window{form, windows, nullptr};
};

TEST_F(AdvancedRestoreWindowTest, EveryControlIsAWidgetWithTheWindowsCaptions)
{
    // missing() lists bound controls with no widget found; empty means each one exists.
    EXPECT_TRUE(window.binder().missing().empty());
    const QString title = window.windowTitle();
    // The title is padded to kAdvancedRestoreTitleWidth characters, and trimmed it equals the bare
    // title.
    EXPECT_EQ(title.size(), static_cast<qsizetype>(texts::kAdvancedRestoreTitleWidth));
    EXPECT_EQ(title.trimmed(), QString::fromUtf8(texts::kAdvancedRestoreTitle));

    // Radio buttons in the order of the ordinals the logic keeps.
    EXPECT_EQ(captions("rgRestoreMode"),
              (QStringList{"Odzyskaj z nadpisywaniem istniejących plików",
                           "Odzyskaj bez nadpisywania istniejących plików", "Nie odzyskuj",
                           "Odzyskaj nawet jeśli istnieją", "Nie odzyskuj jeśli pliki już istnieją"}));
    EXPECT_EQ(captions("rgBackupMode"), (QStringList{"bmAll", "bmIncremental"}));
    // The first restore mode is the one checked at start.
    EXPECT_TRUE(widget<QGroupBox>("rgRestoreMode").findChildren<QRadioButton*>().at(0)->isChecked());

    const std::pair<const char*, const char*> buttons[] = {
        {"Button3", "Odzyskaj pliki z wybranej kopii"},
        {"Button6", "Anuluj odzyskiwanie"},
        {"Button7", "Zamknij"},
        {"WskazFolder", "..."},
        {"Tworzenie", "Tworzenie..."},
        {"DodajWszystko", "Dodaj wszystko z folderu (nie korzystane)"},
        {"KasowanieListy", "Kasowanie listy (nie korzystane)"},
        {"BtnCancel", "Anulowanie"},
    };
    for (const auto& [name, text] : buttons) EXPECT_EQ(widget<QPushButton>(name).text(), QString::fromUtf8(text));

    // The first look: original place, its path fields off, the panel hidden.
    EXPECT_TRUE(widget<QRadioButton>("rbOrigpath").isChecked());
    EXPECT_FALSE(widget<QRadioButton>("rbOtherPath").isChecked());
    EXPECT_FALSE(widget<QLineEdit>("EdPath").isEnabled());
    EXPECT_FALSE(widget<QCheckBox>("CbFullPath").isEnabled());
    EXPECT_TRUE(widget<QCheckBox>("CbSaveFileID").isChecked());
    // Panel3 stays hidden until the title field is double-clicked.
    EXPECT_TRUE(widget<QWidget>("Panel3").isHidden());
    EXPECT_TRUE(widget<QLineEdit>("Edit2").isReadOnly());
    EXPECT_TRUE(widget<QLineEdit>("Edit1").isReadOnly());
    EXPECT_EQ(widget<QLabel>("Label1").text(), QString::fromUtf8(texts::kRestoreInstruction));
    EXPECT_TRUE(widget<QLabel>("Label1").wordWrap());
}

// Choosing an archive in the list shows its title, count and files; choosing
// another replaces them, and one without an ID list says so.
TEST_F(AdvancedRestoreWindowTest, ChoosingAnArchiveShowsItsInformation)
{
    // a.zmb keeps an ID list for two files; b.zmb holds one file and no ID list.
    makeArchive("a.zmb", {"pierwszy.tmp", "drugi.tmp"}, true);
    makeArchive("b.zmb", {"trzeci.tmp"}, false);
    whileShown([&] {
        ASSERT_EQ(widget<QListWidget>("FileListBox1").count(), 2);
        clickArchive(0);
        EXPECT_EQ(widget<QLineEdit>("Edit2").text(), "Plik z: a.zmb");
        // 100 + 200 = 300 bytes is under one kilobyte, so the total reads 0 KB.
        EXPECT_EQ(widget<QLineEdit>("Edit1").text(), QString::fromUtf8("2 plików, 0 KB wszystkiego"));
        const std::vector<std::string> rows = filesShown();
        ASSERT_EQ(rows.size(), 2u);
        // Only the name prefix and the size suffix of each row are checked.
        EXPECT_NE(rows[0].find("pierwszy.tmp z "), std::string::npos) << rows[0];
        EXPECT_TRUE(rows[0].ends_with(", 100 bajtów")) << rows[0];
        EXPECT_TRUE(rows[1].ends_with(", 200 bajtów")) << rows[1];

        clickArchive(1);
        EXPECT_EQ(widget<QLineEdit>("Edit2").text(), "Plik z: b.zmb");
        EXPECT_EQ(widget<QLineEdit>("Edit1").text(), QString::fromUtf8("1 plików, 0 KB wszystkiego"));
        // Without an ID list the files pane holds the single kNoBackupInformation row.
        EXPECT_EQ(filesShown(), std::vector<std::string>{texts::kNoBackupInformation});
    });

    // Shown again, the list is re-read; a click on the row still current
    // shows its archive once more.
    form.state().MeFiles.Items.clear();
    // Clearing the shown files and title in the state makes the next click prove it fills them
    // again.
    form.state().Edit2.text.clear();
    whileShown([&] {
        // Row 1 stays current in the logic between showings.
        ASSERT_EQ(form.state().FileListBox1.ItemIndex, 1);
        clickArchive(1);
        EXPECT_EQ(widget<QLineEdit>("Edit2").text(), "Plik z: b.zmb");
        EXPECT_EQ(filesShown().size(), 1u);
    });
}

// The restore from the window: the mode chosen by its radio button, another
// folder from "...", "Odzyskaj pliki z wybranej kopii".
TEST_F(AdvancedRestoreWindowTest, RestoresToAnotherFolderInTheChosenMode)
{
    const std::vector<std::string> sources = makeArchive("a.zmb", {"pierwszy.tmp", "drugi.tmp"}, true);
    // The sources are removed, so the restored files can only come from the archive.
    for (const std::string& source : sources) fs::remove(source);
    const std::string target = folder / "odzysk";
    // pierwszy.tmp already exists at the target with other content, which the no-overwrite mode
    // must leave untouched.
    folder.write("odzysk/pierwszy.tmp", "stary");
    // The folder dialog answers with target when "..." is clicked.
    fileDialogs.answers.push_back(target);

    whileShown([&] {
        clickArchive(0);
        // Choosing another path enables its path field and full-path checkbox and unchecks the
        // original-place option.
        widget<QRadioButton>("rbOtherPath").click();
        EXPECT_TRUE(widget<QLineEdit>("EdPath").isEnabled());
        EXPECT_TRUE(widget<QCheckBox>("CbFullPath").isEnabled());
        EXPECT_FALSE(widget<QRadioButton>("rbOrigpath").isChecked());
        QTest::mouseClick(&widget<QPushButton>("WskazFolder"), Qt::LeftButton);
        // The chosen folder is shown with a trailing separator.
        EXPECT_EQ(widget<QLineEdit>("EdPath").text(), qt(withTrailingSeparator(target)));
        widget<QGroupBox>("rgRestoreMode").findChildren<QRadioButton*>().at(1)->click();  // bez nadpisywania

        // Button3 starts the restore; the form stays busy until finishArchiveWork drains it, and
        // the window stays open afterwards.
        QTest::mouseClick(&widget<QPushButton>("Button3"), Qt::LeftButton);
        EXPECT_TRUE(form.busy());
        finishArchiveWork();
        EXPECT_TRUE(window.isVisible());
    });

    // The second radio of the restore group maps to rmNoOverwrite.
    EXPECT_EQ(form.Backupfile1().RestoreMode, rmNoOverwrite);
    // value_or turns a missing file into a text that cannot match.
    EXPECT_EQ(readWholeFile(joinPath(target, "pierwszy.tmp")).value_or("<none>"), "stary");
    EXPECT_EQ(readWholeFile(joinPath(target, "drugi.tmp")).value_or("<none>"), std::string(200, 'x'));
    for (const std::string& source : sources) EXPECT_FALSE(fs::exists(source));
    // Exactly one dialog, reporting success, ends the restore.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.shown[0].text.starts_with("Odzyskanie plików z kopii zapasowej zakończone sukcesem."))
        << dialogs.shown[0].text;
    // The progress display ends empty.
    EXPECT_EQ(widget<QLabel>("Label1").text(), "");
    EXPECT_TRUE(widget<QProgressBar>("ProgressBar1").isHidden());
}

// Each way out while nothing runs hides the window through the logic.
TEST_F(AdvancedRestoreWindowTest, ClosingClearsVisible)
{
    // Four ways out, each going through the logic, which clears Visible and takes the window off
    // the top of windows.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Zamknij", [&] { QTest::mouseClick(&widget<QPushButton>("Button7"), Qt::LeftButton); }},
        {"Anuluj odzyskiwanie", [&] { QTest::mouseClick(&widget<QPushButton>("Button6"), Qt::LeftButton); }},
        {"close box", [&] { window.close(); }},
        {"Escape", [&] { QTest::keyClick(&window, Qt::Key_Escape); }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        bool stillOpen = true;
        whileShown([&] {
            EXPECT_TRUE(form.state().Visible);
            // While it is open the window is the top window.
            EXPECT_EQ(windows.topWindow(), &window);
            close();
            stillOpen = window.isVisible();
        });
        EXPECT_FALSE(stillOpen);
        EXPECT_FALSE(form.state().Visible);
        EXPECT_EQ(windows.topWindow(), nullptr);
    }
    // The main window renders after every delivery, open or not.
    window.render();
    EXPECT_FALSE(window.isVisible());
}

// The hidden panel: a double click on the title shows it, a click hides it;
// its buttons reach the logic.
TEST_F(AdvancedRestoreWindowTest, TheHiddenPanelForBackupsByHand)
{
    // The one answer queued serves the input request that DodajWszystko makes; that request is
    // counted at the end.
    fileDialogs.answers.push_back("C:\\dane\\*.*");
    whileShown([&] {
        QLineEdit& title = widget<QLineEdit>("Edit2");
        QTest::mouseDClick(&title, Qt::LeftButton);
        EXPECT_FALSE(widget<QWidget>("Panel3").isHidden());
        EXPECT_TRUE(widget<QWidget>("Panel3").isVisible());

        // DodajWszystko adds one entry from the answer; KasowanieListy later empties the list
        // again.
        QTest::mouseClick(&widget<QPushButton>("DodajWszystko"), Qt::LeftButton);
        EXPECT_EQ(widget<QListWidget>("FileListBox").count(), 1);
        QTest::mouseClick(&widget<QPushButton>("Tworzenie"), Qt::LeftButton);
        EXPECT_EQ(backupStep.runs, 1);
        QTest::mouseClick(&widget<QPushButton>("KasowanieListy"), Qt::LeftButton);
        EXPECT_EQ(widget<QListWidget>("FileListBox").count(), 0);
        // Clicking the second backup-mode radio sets the logic's ItemIndex to 1.
        widget<QGroupBox>("rgBackupMode").findChildren<QRadioButton*>().at(1)->click();
        EXPECT_EQ(form.state().rgBackupMode.ItemIndex, 1);

        QTest::mouseClick(&title, Qt::LeftButton);
        EXPECT_TRUE(widget<QWidget>("Panel3").isHidden());
    });
    EXPECT_EQ(fileDialogs.inputRequests.size(), 1u);
}

}  // namespace
}  // namespace zmk::window
