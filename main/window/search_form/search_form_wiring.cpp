/*
 * Connects each named button, timer and list of the main window to its handler on the form logic
 * or on one of its parts. Every handler is wrapped in run(), so each click, timeout or list action
 * ends in a full render of the state. A control that cannot be found by its name is skipped
 * without notice. The timers are created here with a name and a handler but are not started. The
 * tab change handler writes the active tab into the state; the render sets the same index back,
 * and the handler then ignores it.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "main/window/search_form/list_menus.h"
#include "main/window/search_form/search_form_window.h"

// What each button, timer and list of the main window runs.
namespace zmk::window {

void SearchFormWindow::onButton(const char* name, std::function<void()> handler)
{
    // A missing control, or one that is not a button, leaves that handler unconnected.
    auto* button = qobject_cast<QAbstractButton*>(findControl(*this, name));
    if (button == nullptr) return;
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { run(handler); });
}

void SearchFormWindow::onTimer(const char* name, std::function<void()> handler)
{
    // Parented to the window and named after its control, so it lives as long as the window and
    // can be looked up by that name.
    auto* timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    connect(timer, &QTimer::timeout, this, [this, handler = std::move(handler)] { run(handler); });
}

// A click runs the list's click handler, on the row already current too; the
// keys that move the current row run it as well. A double click runs its own.
void SearchFormWindow::onListClicks(const char* name, std::function<void()> click, std::function<void()> doubleClick)
{
    auto* view = findChild<QAbstractItemView*>(QString::fromLatin1(name));
    PathListBinding* list = m_binder->pathList(name);
    if (view == nullptr || list == nullptr) return;
    // clicked fires on the row that is already current too, so clicking that row again still runs
    // the handler.
    connect(view, &QAbstractItemView::clicked, this, [this, click] { run(click); });
    connect(list, &PathListBinding::currentChangedByUser, this, [this, click] {
        // A mouse press changes the current row and is then followed by clicked, so running the
        // handler here too would run it twice; only a change made with the keys runs it here.
        if (QApplication::mouseButtons() == Qt::NoButton) run(click);  // a mouse press: its click follows
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this, doubleClick] { run(doubleClick); });
}

void SearchFormWindow::onContextMenu(QAbstractItemView& view, QMenu& menu)
{
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in viewport coordinates and is mapped to the screen before the menu pops
    // up there.
    connect(&view, &QWidget::customContextMenuRequested, this,
            [&view, &menu](const QPoint& at) { menu.popup(view.viewport()->mapToGlobal(at)); });
}

void SearchFormWindow::wireButtons()
{
    // The handlers capture the form by reference; it is a member of this window, and the
    // connections also end with the window.
    TSearchForm& f = m_form;
    onButton("RozpocznijSkanowanie", [&f] { f.RozpocznijSkanowanieClick(); });
    onButton("btnStop", [&f] { f.btnStopClick(); });
    onButton("SpeedButton4", [&f] { f.SpeedButton4Click(); });
    onButton("Button4", [&f] { f.Button4Click(); });
    onButton("Praca_W_Tle", [&f] { f.commands().Praca_W_TleClick(); });
    onButton("Zamknij_Zmk", [&f] { f.Zamknij_ZmkClick(); });
    // The panels.
    onButton("Button32", [&f] { f.results().Button32Click(); });
    onButton("Button33", [&f] { f.results().Button33Click(); });
    onButton("PanelErrorZamknij", [&f] { f.scan().PanelErrorZamknijClick(); });
    onButton("Autoustawienie", [&f] { f.folderChoosers().AutoustawienieClick(); });
    onButton("SamWskazeFolder", [&f] { f.folderChoosers().SamWskazeFolderClick(); });
    onButton("AnulujWskazTemporary", [&f] { f.folderChoosers().AnulujWskazTemporaryClick(); });
    onButton("Button_Backup_Anuluj", [&f] { f.Button_Backup_AnulujClick(); });
    // "Odzyskiwanie".
    onButton("Button3", [&f] { f.restoreTab().Button3Click(); });
    onButton("Button2", [&f] { f.restoreTab().Button2Click(); });
    onButton("Button23", [&f] { f.restoreTab().Button23Click(); });
    onButton("Button24", [&f] { f.restoreTab().Button24Click(); });
    onButton("Button17", [&f] { f.Button17Click(); });
    // "Ignorowania".
    onButton("Button31", [&f] { f.ignoreLists().Button31Click(); });
    onButton("Button5", [&f] { f.ignoreLists().Button5Click(); });
    onButton("Button16", [&f] { f.ignoreLists().Button16Click(); });
    // "Wybór trybu" and its filter editor.
    onButton("ZapiszWyborTrybu", [&f] { f.ZapiszWyborTrybuClick(); });
    FilterEditor& editor = f.filterEditor();
    onButton("Button25", [&editor] { editor.Button25Click(); });
    onButton("Button10", [&editor] { editor.Button10Click(); });
    onButton("Button27", [&editor] { editor.Button27Click(); });
    onButton("Button14", [&editor] { editor.Button14Click(); });
    onButton("Button20", [&editor] { editor.Button20Click(); });
    onButton("Button29", [&editor] { editor.Button29Click(); });
    // "Ustawienia".
    onButton("ZapiszUstawienia", [&f] { f.ZapiszUstawieniaClick(); });
    onButton("SpeedButton1", [&f] { f.SpeedButton1Click(); });
    onButton("Button18", [&f] { f.folderChoosers().Button18Click(); });
    onButton("Button19", [&f] { f.folderChoosers().Button19Click(); });
    onButton("Button28", [&f] { f.folderChoosers().Button28Click(); });
    onButton("Button26", [&f] { f.Button26Click(); });
    onButton("Button30", [&f] { f.commands().Button30Click(); });
    onButton("Button8", [&f] { f.commands().Button8Click(); });
    onButton("SpeedButton2", [&f] { f.SpeedButton2Click(); });
    onButton("SpeedButton3", [&f] { f.SpeedButton3Click(); });
    onButton("Button35", [&f] { f.commands().Button35Click(); });
    onButton("Button6", [&f] { f.commands().Button6Click(); });
    // The update panel.
    onButton("Sprawdz_Nowosci", [&f] { f.updatePanel().Sprawdz_NowosciClick(); });
    onButton("Button7", [&f] { f.updatePanel().Button7Click(); });
}

void SearchFormWindow::wireTimers()
{
    TSearchForm& f = m_form;
    // Called from the constructor, before the binders exist; the timers are only created and named
    // here.
    onTimer("Timer1", [&f] { f.Timer1Timer(); });
    onTimer("Timer2", [&f] { f.Timer2Timer(); });
    onTimer("Timer4", [&f] { f.Timer4Timer(); });
    onTimer("commandLineTimer", [&f] { f.commandLineTimerTimer(); });
    onTimer("statusDoneTimer", [&f] { f.statusDoneTimerTimer(); });
    onTimer("cleaningTimer", [&f] { f.cleaningTimerTimer(); });
    onTimer("closeAfterCleaningTimer", [&f] { f.closeAfterCleaningTimerTimer(); });
    onTimer("TimerBackup", [&f] { f.TimerBackupTimer(); });
    onTimer("backupPanelHideTimer", [&f] { f.backupPanelHideTimerTimer(); });
    onTimer("cacheFolderTimer", [&f] { f.folderChoosers().cacheFolderTimerTimer(); });
    onTimer("installerTimer", [&f] { f.updatePanel().installerTimerTimer(); });
}

void SearchFormWindow::wireLists()
{
    TSearchForm& f = m_form;
    const auto runner = [this](const std::function<void()>& handler) { run(handler); };
    // Each list gets its own menu, built from its item table; the menu's actions go through the
    // same runner as the buttons do.
    onContextMenu(*m_widgets.resultList, *buildMenu(*this, "PopupGlowny", resultListMenu(), f, runner));
    onContextMenu(*m_widgets.pathIgnoreList,
                  *buildMenu(*this, "PopupIgnorujPliki", pathIgnoreListMenu(), f, runner));
    onContextMenu(*m_widgets.typeIgnoreList,
                  *buildMenu(*this, "PopupIgnorujTypy", typeIgnoreListMenu(), f, runner));
    onListClicks("ListBox_ListaWynikow", [&f] { f.ListBox_ListaWynikowClick(); },
                 [&f] { f.ListBox_ListaWynikowDblClick(); });
    onListClicks("ListaIgnorowania", [&f] { f.ignoreLists().ListaIgnorowaniaClick(); },
                 [&f] { f.ignoreLists().ListaIgnorowaniaDblClick(); });
    // A double click on a log shows it, as "Przeglądaj wybrany raport" does.
    if (auto* logs = findChild<QListWidget*>(QStringLiteral("FileListBox2")))
        connect(logs, &QListWidget::itemDoubleClicked, this, [this, &f] { run([&f] { f.FileListBox2DblClick(); }); });

    connect(m_widgets.tabs, &QTabWidget::currentChanged, this, [this, &f](int index) {
        // The tab the user picks is written into the state inside run(), so that render() finds
        // the widget and the state already equal.
        if (f.state().activeTab == index) return;  // the render's own
        run([&f, index] {
            f.state().activeTab = index;
            // When tab index 3 becomes current, the restore tab's show handler runs as well.
            if (index == 3) f.restoreTab().TabSheet6Show();
        });
    });
}

}  // namespace zmk::window
