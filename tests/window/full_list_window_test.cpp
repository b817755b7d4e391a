/*
 * Tests the window that shows the whole result list, built over a TForm1 with a fake platform and
 * scripted dialogs. The fixture finds the list view by the name ListBox2 and the menu by the name
 * PelnaLista. The tests fill ListBox2.Items in the form's state and check three things: the view
 * shows the items through a StringListModel without adding a widget per row, the row the user
 * makes current goes back to the form's ItemIndex, and the menu commands reach the platform's
 * shell calls. whileShown runs checks inside the modal loop and then closes the window.
 */
#include "main/window/full_list/full_list_window.h"

#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include "main/results/path_list.h"
#include "main/window/qt_dialogs.h"
#include "main/window/string_list_model.h"
#include "platform/fake/fake_platform.h"

namespace zmk::window {
namespace {

class FullListWindowTest : public ::testing::Test {
  protected:
    // Throws rather than returning a null reference, so a renamed or missing view fails the test
    // with a message.
    QListView& list()
    {
        auto* view = qobject_cast<QListView*>(findControl(window, "ListBox2"));
        if (view == nullptr) throw std::runtime_error("no ListBox2");
        return *view;
    }
    QMenu& menu() { return *window.findChild<QMenu*>(QStringLiteral("PelnaLista")); }
    // Compares the whole entry text, so a trailing blank, as in the sort entry, must be given too.
    QAction& command(const char* text)
    {
        for (QAction* action : menu().actions())
            if (action->text() == QString::fromUtf8(text)) return *action;
        throw std::runtime_error(std::string("no menu entry ") + text);
    }
    std::vector<std::string> rowsShown()
    {
        std::vector<std::string> rows;
        const QAbstractItemModel& model = *list().model();
        for (int row = 0; row < model.rowCount(); ++row) rows.push_back(model.index(row, 0).data().toString().toStdString());
        return rows;
    }

    // The lambda is queued to run once showModal's loop has started, and it rejects the window so
    // showModal returns. Capturing inside by reference holds because showModal blocks until the
    // lambda has run.
    void whileShown(const std::function<void()>& inside)
    {
        QTimer::singleShot(0, &window, [&] {
            inside();
            window.done(QDialog::Rejected);
        });
        window.showModal();
    }

    // Members are built in declaration order, so results, platform and dialogs exist before form,
    // and form and windows exist before window.
    PathList results;
    FakePlatform platform;
    ScriptedDialogs dialogs;
    TForm1 form{results, platform, dialogs};
    OpenWindows windows;
    FullListWindow window{form, windows, nullptr};
};

TEST_F(FullListWindowTest, OneLongListUnderItsCaptionWithTheMenuPelnaLista)
{
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Wszystkie znalezione pliki  ")));
    // The prefix is 28 characters, and mid(26) starts right after "pliki", so the new window's
    // title has only blanks after that word.
    EXPECT_TRUE(window.windowTitle().mid(26).trimmed().isEmpty());
    EXPECT_EQ(qobject_cast<QListWidget*>(&list()), nullptr);
    EXPECT_NE(qobject_cast<StringListModel*>(list().model()), nullptr);

    QStringList entries;
    for (const QAction* action : menu().actions()) entries.append(action->isSeparator() ? "-" : action->text());
    EXPECT_EQ(entries, (QStringList{"Uruchom zaznaczony plik", "Idź do lokalizacji pliku", "-",
                                    "Sortuj alfabetycznie listę "}));

    // A right click on the list brings the menu up.
    emit list().customContextMenuRequested(QPoint(4, 4));
    EXPECT_TRUE(menu().isVisible());
    menu().hide();
}

TEST_F(FullListWindowTest, AHundredThousandPathsShowWithoutAWidgetPerRow)
{
    // The rows are pushed straight into the form's state, and the child count is taken before
    // showing, so the check at the end proves the rows add no objects.
    std::vector<std::string>& items = form.state().ListBox2.Items;
    for (int i = 0; i < 100000; ++i) items.push_back("/dom/katalog/plik" + std::to_string(i) + ".tmp");
    const qsizetype widgetsBefore = window.findChildren<QObject*>().size();

    QWidget mainWindow;
    windows.setTopWindow(&mainWindow);
    whileShown([&] {
        // While shown, the window takes over as top window from mainWindow, and it hands the place
        // back once closed.
        EXPECT_EQ(windows.topWindow(), &window);
        EXPECT_EQ(list().model()->rowCount(), 100000);
        list().scrollToBottom();
        // Lets the scroll and layout settle before the last row's rectangle is measured against
        // the viewport.
        QCoreApplication::processEvents();
        const QModelIndex last = list().model()->index(99999, 0);
        EXPECT_EQ(last.data().toString(), "/dom/katalog/plik99999.tmp");
        EXPECT_TRUE(list().viewport()->rect().contains(list().visualRect(last)));
        EXPECT_EQ(window.findChildren<QObject*>().size(), widgetsBefore);
    });
    EXPECT_EQ(windows.topWindow(), &mainWindow);
}

TEST_F(FullListWindowTest, MenuCommandsActOnTheRowTheUserMadeCurrent)
{
    form.state().ListBox2.Items = {"/dom/Cebula.txt", "/dom/owoce/banan.txt", "/dom/arbuz.txt"};
    window.render();
    // Making row 1 current in the view sets ItemIndex to 1 in the form's state.
    list().setCurrentIndex(list().model()->index(1, 0));
    EXPECT_EQ(form.state().ListBox2.ItemIndex, 1);

    command("Uruchom zaznaczony plik").trigger();
    command("Idź do lokalizacji pliku").trigger();
    ASSERT_EQ(platform.shellCalls.calls.size(), 2u);
    EXPECT_EQ(platform.shellCalls.calls[0].target, "/dom/owoce/banan.txt");
    // The location command targets the folder, which is the path up to and including its last '/'.
    EXPECT_EQ(platform.shellCalls.calls[1].target, "/dom/owoce/");

    // Sorting ignores letter case and leaves no row current, so the commands do nothing.
    command("Sortuj alfabetycznie listę ").trigger();
    // With case ignored, "arbuz" comes before "Cebula", which comes before "owoce".
    const std::vector<std::string> sorted{"/dom/arbuz.txt", "/dom/Cebula.txt", "/dom/owoce/banan.txt"};
    EXPECT_EQ(form.state().ListBox2.Items, sorted);
    EXPECT_EQ(rowsShown(), sorted);
    EXPECT_FALSE(list().currentIndex().isValid());
    command("Uruchom zaznaczony plik").trigger();
    // Still two calls, so the run command with no current row reached no shell call.
    EXPECT_EQ(platform.shellCalls.calls.size(), 2u);
}

}  // namespace
}  // namespace zmk::window
