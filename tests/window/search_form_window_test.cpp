/*
 * Drives the search form window through its real Qt widgets, using the SearchFormWindowTest
 * fixture's window `made`, `disk` folder and recording `dialogs`. It checks that controls,
 * tooltips, popup menus, labels and the folder tree match the form's state, and that clicks, menu
 * entries and scans run the form's logic. Modal windows block the action that opens them. So each
 * test queues a QTimer::singleShot callback before that action, which inspects the active modal
 * widget and clicks a button to close it. Asynchronous work, such as scans and QFileSystemModel
 * directory loads, is awaited with waitFor, QSignalSpy or processEvents before the state is
 * compared.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QAbstractItemView>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QDir>
#include <QFileSystemModel>
#include <QSignalSpy>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/paths.h"
#include "main/forms/search_form/control_hints.h"
#include "main/window/qt_dialogs.h"
#include "main/window/search_form/list_menus.h"
#include "main/window/search_form/search_form_window.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"
#include "search_form_fixture.h"

namespace zmk::window {
namespace {

using test::TempFolder;

TEST_F(SearchFormWindowTest, EveryControlOfTheLogicIsAWidgetWithItsHint)
{
    // The streamed front() is evaluated only when the check fails, so it never reads an empty
    // list.
    EXPECT_TRUE(made->missingControls().empty()) << made->missingControls().front();
    for (const char* name : {"RozpocznijSkanowanie", "SpeedButton4", "btnStop", "Zamknij_Zmk", "Alert_Wysoki"}) {
        ASSERT_NE(widget(name), nullptr) << name;
        // Carriage returns are stripped from the hint text because the widget's tooltip is
        // expected to hold it without them.
        EXPECT_EQ(widget(name)->toolTip(), QString::fromUtf8(controlHint(name)).remove('\r')) << name;
    }
    EXPECT_EQ(made->windowTitle().trimmed(), QStringLiteral("Zamiatek 9.1 Professional"));
    EXPECT_EQ(made->size(), QSize(939, 510));
}

TEST_F(SearchFormWindowTest, TheResultListMenuHasItsTwentyOneEntriesInOrder)
{
    const std::vector<std::string> expected{
        "Szczegóły obiektu", "Zaznacz wszystkie pliki", "Usuń tylko jeden zaznaczony plik",
        "Usuń wszystkie zaznaczone pliki", "Zrób kopię tylko wybranego pliku", "Utwórz kopię wszystkich plików",
        "Odzyskaj pliki z kopii zapasowej", "Wyrzuć pliki z listy (nie usuwaj)", "Dodaj pliki do listy Ignorowań",
        "Zaznacz pliki jako \"Ignorowane\"", "Odznacz pliki jako \"Ignorowane\"", "Uruchom zaznaczony plik",
        "Ustaw normalny atrybut", "Idź do lokalizacji pliku...", "Sortuj alfabetycznie listę ",
        "Sprawdź antywirusem", "Exportuj raport do HTMa", "Zapisz listę plików", "Wczytaj listę plików",
        "Napraw błędne wpisy listy", "Czyść listę znalez. plików"};
    std::vector<std::string> captions;
    // Separators are skipped, so only the 21 captions are compared, in menu order; the trailing
    // space of the sort entry is part of its caption.
    for (QAction* action : widget<QMenu>("PopupGlowny")->actions()) {
        if (!action->isSeparator()) captions.push_back(action->text().toStdString());
    }
    EXPECT_EQ(captions, expected);

    // An entry runs its logic: with an empty list it says so.
    for (QAction* action : widget<QMenu>("PopupGlowny")->actions()) {
        // trigger() runs the entry at once; the recorded dialog stands in for the message box, so
        // nothing blocks.
        if (action->text() == QStringLiteral("Uruchom zaznaczony plik")) action->trigger();
    }
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().text, "Brak plików na liście !");
}

TEST_F(SearchFormWindowTest, TheIgnoreListsHaveTheirMenus)
{
    // Collects a named menu's non-separator captions, the same way as the result-list test does.
    const auto captionsOf = [this](const char* menu) {
        std::vector<std::string> captions;
        for (QAction* action : widget<QMenu>(menu)->actions()) {
            if (!action->isSeparator()) captions.push_back(action->text().toStdString());
        }
        return captions;
    };
    EXPECT_EQ(captionsOf("PopupIgnorujPliki"),
              (std::vector<std::string>{"Szczegóły obiektu", "Usuń zaznaczone pliki z dysku",
                                        "Napraw błędne wpisy ścieżek", "Usuń zazn. z listy ignorowania",
                                        "Posortuj listę", "Usuń listę"}));
    EXPECT_EQ(captionsOf("PopupIgnorujTypy"),
              (std::vector<std::string>{"Usuń filtr z listy", "Posortuj listę", "Usuń listę"}));

    // "Usuń listę" of the type list asks first; the answer "Tak" empties it and its counter.
    made->form().state().ListBoxIgnorujTypy.Items = {"a*.tmp", "b*.log"};
    // The last action is "Usuń listę", matching the last expected caption; the state was given two
    // items directly, so there is something to clear.
    widget<QMenu>("PopupIgnorujTypy")->actions().back()->trigger();
    ASSERT_FALSE(dialogs.shown.empty());
    EXPECT_EQ(dialogs.shown.back().buttons, MessageButtons::YesNo);
    EXPECT_EQ(widget<QListWidget>("ListBoxIgnorujTypy")->count(), 0);
    EXPECT_EQ(widget<QLabel>("Label_IgnorowanTypy")->text(), QStringLiteral("0"));
}

TEST_F(SearchFormWindowTest, TheMenuOpensTheAdvancedRestoreWindow)
{
    std::string shownTitle;
    // Runs once the modal restore window's event loop processes events. Clicking Button7 closes
    // it, and only then does trigger() below return. The ASSERT only leaves this lambda.
    QTimer::singleShot(0, [&] {
        QWidget* restore = QApplication::activeModalWidget();
        ASSERT_NE(restore, nullptr);
        shownTitle = restore->windowTitle().trimmed().toStdString();
        restore->findChild<QAbstractButton*>("Button7")->click();  // "Zamknij"
    });
    for (QAction* action : widget<QMenu>("PopupGlowny")->actions()) {
        if (action->text() == QStringLiteral("Odzyskaj pliki z kopii zapasowej")) action->trigger();
    }
    EXPECT_EQ(shownTitle, "Zaawansowanego odzyskiwania plików z kopii bezpieczeństwa");
    // Closing through the window's button is also reflected in the form's own state for Form9.
    EXPECT_FALSE(made->form().Form9().state().Visible);
}

TEST_F(SearchFormWindowTest, AScanThroughTheWindowFillsTheListAndTheCounters)
{
    // Only the two .tmp files are listed, and keep.txt is not, which is why two rows are expected.
    // The 700000-byte file is the one whose click shows "Średni" below.
    disk.write("a.tmp", std::string(700000, 'a'));
    disk.write("sub/b.tmp", "b");
    disk.write("sub/keep.txt", "k");
    scan(disk.path().string());

    auto* list = widget<QAbstractItemView>("ListBox_ListaWynikow");
    ASSERT_EQ(list->model()->rowCount(), 2);
    // Label50 counts the listed files, and Label12 must show the same text as the state's Label12.
    EXPECT_EQ(widget<QLabel>("Label50")->text(), QStringLiteral("2 plików"));
    EXPECT_EQ(widget<QLabel>("Label12")->text().toStdString(), made->form().state().Label12.text);
    // After the scan ends, the stop button is disabled and the scan status widget is hidden again.
    EXPECT_FALSE(widget<QAbstractButton>("btnStop")->isEnabled());
    EXPECT_TRUE(widget("StatusSkanowania")->isHidden());

    // A click on the big file shows its risk level.
    const QModelIndex big = list->model()->index(list->model()->data(list->model()->index(0, 0)).toString().endsWith("a.tmp") ? 0 : 1, 0);
    // Row order is not fixed, so the line above picks whichever row ends with "a.tmp" as the big
    // file before clicking its centre.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(big).center());
    EXPECT_EQ(widget<QLabel>("LabelAlerty")->text(), QStringLiteral("Średni"));
    EXPECT_FALSE(widget("Alert_Sredni")->isHidden());
    EXPECT_TRUE(widget("Alert_Niski")->isHidden());
}

TEST_F(SearchFormWindowTest, TheDetailsWindowOpensOnADoubleClickAndStepsToTheNextFile)
{
    disk.write("a.tmp", "a");
    disk.write("b.tmp", "bb");
    scan(disk.path().string());
    auto* list = widget<QAbstractItemView>("ListBox_ListaWynikow");
    ASSERT_EQ(list->model()->rowCount(), 2);
    // The single click selects row 0 first, so the double click below opens the details for that
    // file.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());

    std::vector<std::string> shownNames;
    // Polls every 10 ms until the modal details window is active. The first visit records Label9
    // and steps to the next file, then re-arms after 30 ms to read the second name. The second
    // visit closes the window.
    std::function<void()> inspect = [&] {
        QWidget* details = QApplication::activeModalWidget();
        if (details == nullptr) {
            QTimer::singleShot(10, inspect);
            return;
        }
        shownNames.push_back(details->findChild<QLabel*>("Label9")->text().toStdString());
        const char* next = shownNames.size() == 1 ? "Button5" : "Button1";  // "\/" once, then "Zamknij"
        details->findChild<QAbstractButton*>(next)->click();
        if (shownNames.size() == 1) QTimer::singleShot(30, inspect);
    };
    QTimer::singleShot(0, inspect);
    // The double click runs the modal details loop; inspect's timers fire inside it.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(0, 0)).center());
    // Done only when both names are recorded and no modal window remains.
    ASSERT_TRUE(waitFor([&] { return shownNames.size() == 2 && QApplication::activeModalWidget() == nullptr; }));

    const std::string first = list->model()->data(list->model()->index(0, 0)).toString().toStdString();
    const std::string second = list->model()->data(list->model()->index(1, 0)).toString().toStdString();
    EXPECT_EQ(shownNames[0], fileNameOf(first));
    EXPECT_EQ(shownNames[1], fileNameOf(second));
    // Stepping to the next file in the details window also moved the result list's selection to
    // row 1.
    EXPECT_EQ(made->form().state().ListBox_ListaWynikow.ItemIndex, 1);
}

// The folder tree follows the scan root: the folder the user chose stays
// highlighted and in view through a scan and while other folders load.
TEST_F(SearchFormWindowTest, TheFolderTreeKeepsTheChosenFolderThroughAScan)
{
    disk.write("dom/notatka.txt", "n");
    disk.write("wybrany/a.tmp", "a");
    disk.write("inny/b.txt", "b");
    disk.write("zzz/pod/c.txt", "c");
    // The scan root carries a trailing separator, while the tree's filePath has none; `current`
    // compares through QDir::cleanPath for that reason.
    platform.folders.scanRoot = withTrailingSeparator((disk.path() / "dom").string());
    start();
    made->show();
    auto* tree = widget<QTreeView>("DhCheckFolder1");
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(folders, nullptr);
    const auto current = [&] { return QDir::cleanPath(folders->filePath(tree->currentIndex())); };
    // The model loads folders asynchronously, so the highlight on the start's root is awaited
    // rather than read at once.
    EXPECT_TRUE(waitFor([&] { return current() == QString::fromStdString((disk.path() / "dom").string()); }));

    const QString chosen = QString::fromStdString((disk.path() / "wybrany").string());
    // Choosing a tree row updates SkanujDysk, the scan target, synchronously.
    tree->setCurrentIndex(folders->index(chosen));
    EXPECT_EQ(made->form().state().SkanujDysk.text, chosen.toStdString());
    QTest::mouseClick(widget<QAbstractButton>("RozpocznijSkanowanie"), Qt::LeftButton);
    // The start button is enabled again once the scan has ended. Only wybrany/a.tmp lies under the
    // chosen folder, hence one result.
    ASSERT_TRUE(waitFor([this] { return widget<QAbstractButton>("RozpocznijSkanowanie")->isEnabled(); }));
    EXPECT_EQ(made->form().state().ListBox_ListaWynikow.size(), 1u);
    // True when the current row's rectangle overlaps the visible viewport area.
    const auto inView = [&] { return tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())); };
    EXPECT_EQ(current(), chosen);
    EXPECT_TRUE(inView());

    // Another folder loading (one below it, which moves no row above it) does
    // not take the highlight back to the start's root.
    QSignalSpy loaded(folders, &QFileSystemModel::directoryLoaded);
    // Expanding zzz loads its subfolder pod below it, so no row above the chosen folder moves.
    // wait() allows up to 5000 ms, and its result is not checked.
    tree->expand(folders->index(QString::fromStdString((disk.path() / "zzz").string())));
    loaded.wait(5000);
    // Flushes the handlers queued by the load before the highlight is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(current(), chosen);
    EXPECT_EQ(made->form().state().SkanujDysk.text, chosen.toStdString());
    EXPECT_TRUE(inView());
}

// A folder given on the command line is highlighted and in view at start.
TEST_F(SearchFormWindowTest, TheCommandLinesFolderIsHighlightedInTheTree)
{
    disk.write("z linii/a.tmp", "a");
    const std::string root = (disk.path() / "z linii").string();
    // The fixture's window is destroyed first, and a new one is built with the folder as its
    // command-line argument.
    made.reset();
    made = std::make_unique<SearchFormWindow>(platform, dialogs, fileDialogs, windows, clock,
                                              std::vector<std::string>{root});
    // The secondary windows are created before showFirstTime, which shows the window and starts
    // from the command-line folder.
    made->create();
    made->createFileDetailsWindow();
    made->createFullListWindow();
    made->createAdvancedRestoreWindow();
    made->showFirstTime();
    auto* tree = widget<QTreeView>("DhCheckFolder1");
    auto* folders = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_NE(folders, nullptr);
    const auto current = [&] { return QDir::cleanPath(folders->filePath(tree->currentIndex())).toStdString(); };
    // The highlight is checked immediately after showFirstTime, without waiting for the model.
    EXPECT_EQ(current(), root);
    // Its scan starts by itself; the tree stays on the folder.
    ASSERT_TRUE(waitFor([this] { return made->form().state().ListBox_ListaWynikow.size() == 1 &&
                                        widget<QAbstractButton>("RozpocznijSkanowanie")->isEnabled(); }));
    // One result and a re-enabled start button mean the scan that started by itself has ended.
    EXPECT_EQ(current(), root);
    EXPECT_TRUE(tree->viewport()->rect().intersects(tree->visualRect(tree->currentIndex())));
}

// The details window shows the level in its colour, from the result list's
// own selection handler; the comment turns blue at the top level and stays
// blue for the files shown after it.
TEST_F(SearchFormWindowTest, TheDetailsWindowShowsTheRiskColourAndTheCommentTurnsBlue)
{
    disk.write("maly.tmp", "a");
    // Three sizes give the three levels. resize_file gives the large file its length without
    // writing its content; disk.write returns the file's path.
    disk.write("sredni.tmp", std::string(670000, 'b'));
    std::filesystem::resize_file(disk.write("wielki.tmp", ""), 10200000);
    made->form().state().settings.setChecked(OptionBox::CheckBox141, false);  // listed, not ignored for its size
    scan(disk.path().string());
    auto* list = widget<QAbstractItemView>("ListBox_ListaWynikow");
    ASSERT_EQ(list->model()->rowCount(), 3);
    // Finds a row by file-name suffix; it returns an invalid index if no row matches.
    const auto rowOf = [&](const char* name) {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (list->model()->data(index).toString().endsWith(QLatin1String(name))) return index;
        }
        return QModelIndex();
    };

    // What the details window showed: Label14's level text and colour, and Label13's comment
    // colour.
    struct Shown {
        QString level;
        QColor levelColour;
        QColor commentColour;
    };
    const auto openDetails = [&](const char* name) {
        Shown shown;
        bool seen = false;
        // Same polling as the earlier details test, but it records the labels and closes with
        // Button1 at once.
        std::function<void()> inspect = [&] {
            QWidget* details = QApplication::activeModalWidget();
            if (details == nullptr) {
                QTimer::singleShot(10, inspect);
                return;
            }
            const auto* level = details->findChild<QLabel*>("Label14");
            shown = {level->text(), level->palette().color(QPalette::WindowText),
                     details->findChild<QLabel*>("Label13")->palette().color(QPalette::WindowText)};
            seen = true;
            details->findChild<QAbstractButton*>("Button1")->click();
        };
        QTimer::singleShot(0, inspect);
        const QModelIndex index = rowOf(name);
        // The mouse's clicks are the test above; here the list's click, then its double click.
        made->run([&] {
            made->form().state().ListBox_ListaWynikow.ItemIndex = index.row();
            made->form().ListBox_ListaWynikowClick();
        });
        emit list->doubleClicked(index);
        EXPECT_TRUE(waitFor([&] { return seen && QApplication::activeModalWidget() == nullptr; })) << name;
        return shown;
    };

    // The order matters. The medium file comes first, while the comment is not yet blue. The top
    // level turns it blue, and the low file checks that it stays blue.
    const QColor blue = screenColour(TextColour::Blue);
    const Shown medium = openDetails("sredni.tmp");
    EXPECT_EQ(medium.level, QStringLiteral("Średni"));
    EXPECT_EQ(medium.levelColour, screenColour(TextColour::Ochre));
    EXPECT_NE(medium.commentColour, blue);
    const Shown top = openDetails("wielki.tmp");
    EXPECT_EQ(top.level, QStringLiteral("Wysoki"));
    EXPECT_EQ(top.levelColour, screenColour(TextColour::Red));
    EXPECT_EQ(top.commentColour, blue);
    const Shown low = openDetails("maly.tmp");
    EXPECT_EQ(low.level, QStringLiteral("Niski"));
    EXPECT_EQ(low.levelColour, screenColour(TextColour::Green));
    EXPECT_EQ(low.commentColour, blue);
}

}  // namespace
}  // namespace zmk::window
