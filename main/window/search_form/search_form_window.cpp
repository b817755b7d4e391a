#include "main/window/search_form/search_form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "main/forms/search_form/control_hints.h"
#include "main/forms/search_form/window_commands.h"
#include "main/window/advanced_restore/advanced_restore_window.h"
#include "main/window/file_details/file_details_window.h"
#include "main/window/full_list/full_list_window.h"
#include "main/window/qt_dialogs.h"
#include "main/window/search_form/list_menus.h"
#include "main/window/search_form/search_form_captions.h"
#include "main/window/search_form/settings_binding.h"
#include "main/window/search_form/tab_bindings.h"

namespace zmk::window {

SearchFormWindow::SearchFormWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                                   OpenWindows& windows, SearchFormClock& clock, std::vector<std::string> arguments)
    : m_windows(windows), m_form(platform, dialogs, fileDialogs, *this, clock, std::move(arguments))
{
    setObjectName(QStringLiteral("SearchForm"));
    m_renderTimer.setSingleShot(true);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { render(); });
    m_deliveryTimer.setSingleShot(true);
    connect(&m_deliveryTimer, &QTimer::timeout, this, [this] { deliverWalkBatchSoon(); });
    setWindowTitle(QString::fromUtf8(texts::kMainWindowTitle));
    setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    m_widgets = buildSearchFormWidgets(*this);
    wireTimers();
    m_binder = std::make_unique<ControlBinder<SearchFormState>>(
        *this, m_form.state(), searchFormControls(), [this](std::string_view) { render(); });
    m_updatePanel = std::make_unique<ControlBinder<UpdatePanelState>>(*this, m_form.updatePanel().state(),
                                                                      updatePanelControls(), nullptr);
    const Runner runner = [this](const std::function<void()>& handler) { run(handler); };
    m_settings = std::make_unique<SettingsBinding>(*this, m_form, runner);
    m_modeTab = std::make_unique<ModeTabBinding>(*this, m_form, runner);
    m_descriptionsTab = std::make_unique<DescriptionsTabBinding>(*this, m_form, runner);
    m_infoTab = new InfoTabBinding(*this, *m_widgets.infoTab, m_widgets.skinGroup, m_form, runner);
    wireButtons();
    wireLists();
    wireLinks();
    wireTray();
    collectHintedWidgets();
    m_openWindowId = m_windows.add([this] { render(); });
    m_windows.setTopWindow(this);
}

SearchFormWindow::~SearchFormWindow()
{
    m_windows.remove(m_openWindowId);
}

std::vector<std::string_view> SearchFormWindow::missingControls() const
{
    std::vector<std::string_view> missing = m_binder->missing();
    for (const auto* more : {&m_updatePanel->missing(), &m_modeTab->editorBinder().missing()})
        missing.insert(missing.end(), more->begin(), more->end());
    return missing;
}

StartupResult SearchFormWindow::create()
{
    const StartupResult result = m_form.FormCreate();
    wireFolderTree();  // after the settings gave the scan root
    render();
    return result;
}

void SearchFormWindow::createFileDetailsWindow()
{
    m_details = std::make_unique<FileDetailsWindow>(m_form.Form8(), m_windows, this);
}

void SearchFormWindow::createFullListWindow()
{
    m_fullList = std::make_unique<FullListWindow>(m_form.Form1(), m_windows, this);
}

void SearchFormWindow::createAdvancedRestoreWindow()
{
    m_advancedRestore = std::make_unique<AdvancedRestoreWindow>(m_form.Form9(), m_windows, this);
}

void SearchFormWindow::showFirstTime()
{
    m_shown = true;
    show();
    run([this] { m_form.FormShow(); });
}

void SearchFormWindow::run(const std::function<void()>& handler)
{
    handler();
    render();
}

void SearchFormWindow::render()
{
    m_renderTimer.stop();
    m_sinceRender.start();
    m_binder->render();
    m_updatePanel->render();
    m_settings->render();
    m_modeTab->render();
    m_descriptionsTab->render();
    m_infoTab->render();
    renderLeftColumn();
    renderHints();
    renderLinks();
    renderLook();
    renderWindowState();
}

// The walk and the archive worker call these on their own threads.
void SearchFormWindow::walkBatchWaiting()
{
    QMetaObject::invokeMethod(this, [this] { deliverWalkBatchSoon(); }, Qt::QueuedConnection);
}

// The walk asks as soon as anything waits; taking what piled up a few
// milliseconds apart costs one call instead of thousands.
void SearchFormWindow::deliverWalkBatchSoon()
{
    const bool backlog = m_form.scan().filesLeftForNextTurn();  // goes on at once, a turn at a time
    if (!backlog && m_sinceDelivery.isValid() && m_sinceDelivery.elapsed() < kDeliveryMs) {
        if (!m_deliveryTimer.isActive()) m_deliveryTimer.start(kDeliveryMs - static_cast<int>(m_sinceDelivery.elapsed()));
        return;
    }
    m_deliveryTimer.stop();
    m_sinceDelivery.start();
    m_form.deliverWalkBatch();
    // The screen follows a scan a few times a second, and its end at once.
    if (m_form.scan().scanning())
        renderSoon();
    else
        render();
}

void SearchFormWindow::renderSoon()
{
    if (m_sinceRender.isValid() && m_sinceRender.elapsed() < kFrameMs) {
        if (!m_renderTimer.isActive()) m_renderTimer.start(kFrameMs - static_cast<int>(m_sinceRender.elapsed()));
        return;
    }
    render();
}

void SearchFormWindow::archiveEventsWaiting()
{
    // The advanced-restore window shows the same operation's progress while it is open.
    QMetaObject::invokeMethod(
        this,
        [this] {
            run([this] { m_form.deliverArchiveEvents(); });
            if (m_advancedRestore) m_advancedRestore->render();
        },
        Qt::QueuedConnection);
}

void SearchFormWindow::showModal(ModalWindow window)
{
    m_windows.renderAll();
    switch (window) {
    case ModalWindow::FileDetails:
        if (m_details) m_details->showModal();
        break;
    case ModalWindow::FullList:
        if (m_fullList) m_fullList->showModal();
        break;
    case ModalWindow::AdvancedRestore:
        if (m_advancedRestore) m_advancedRestore->showModal();
        break;
    }
}

void SearchFormWindow::openUpdatePanel()
{
    m_form.updatePanel().open();
}

void SearchFormWindow::endProgram()
{
    QCoreApplication::exit(0);
}

void SearchFormWindow::onButton(const char* name, std::function<void()> handler)
{
    auto* button = qobject_cast<QAbstractButton*>(findControl(*this, name));
    if (button == nullptr) return;
    connect(button, &QAbstractButton::clicked, this, [this, handler = std::move(handler)] { run(handler); });
}

void SearchFormWindow::onTimer(const char* name, std::function<void()> handler)
{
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
    connect(view, &QAbstractItemView::clicked, this, [this, click] { run(click); });
    connect(list, &PathListBinding::currentChangedByUser, this, [this, click] {
        if (QApplication::mouseButtons() == Qt::NoButton) run(click);  // a mouse press: its click follows
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this, doubleClick] { run(doubleClick); });
}

void SearchFormWindow::onContextMenu(QAbstractItemView& view, QMenu& menu)
{
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&view, &QWidget::customContextMenuRequested, this,
            [&view, &menu](const QPoint& at) { menu.popup(view.viewport()->mapToGlobal(at)); });
}

void SearchFormWindow::wireButtons()
{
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
    onButton("Button7", [&f] { f.updatePanel().Button7Click(); });
}

void SearchFormWindow::wireTimers()
{
    TSearchForm& f = m_form;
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
}

void SearchFormWindow::wireLists()
{
    TSearchForm& f = m_form;
    const auto runner = [this](const std::function<void()>& handler) { run(handler); };
    onContextMenu(*m_widgets.resultList, *buildMenu(*this, "PopupGlowny", resultListMenu(), f, runner));
    onContextMenu(*m_widgets.pathIgnoreList,
                  *buildMenu(*this, "PopupIgnorujPliki", pathIgnoreListMenu(), f, runner));
    onContextMenu(*m_widgets.typeIgnoreList,
                  *buildMenu(*this, "PopupIgnorujTypy", typeIgnoreListMenu(), f, runner));
    onListClicks("ListBox_ListaWynikow", [&f] { f.ListBox_ListaWynikowClick(); },
                 [&f] { f.ListBox_ListaWynikowDblClick(); });
    onListClicks("ListaIgnorowania", [&f] { f.ignoreLists().ListaIgnorowaniaClick(); },
                 [&f] { f.ignoreLists().ListaIgnorowaniaDblClick(); });

    connect(m_widgets.tabs, &QTabWidget::currentChanged, this, [this, &f](int index) {
        if (f.state().activeTab == index) return;  // the render's own
        run([&f, index] {
            f.state().activeTab = index;
            if (index == 3) f.restoreTab().TabSheet6Show();
        });
    });
}

void SearchFormWindow::wireFolderTree()
{
    // Drives and folders; the highlighted folder becomes the scan root.
    m_folders = new QFileSystemModel(this);
    m_folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QString());
    QTreeView* tree = m_widgets.folderTree;
    tree->setModel(m_folders);
    for (int column = 1; column < m_folders->columnCount(); ++column) tree->hideColumn(column);
    // The folders load in the background: the scan root is highlighted once its folder has come.
    const QString root = QDir::cleanPath(qt(m_form.state().SkanujDysk.text));
    const auto highlightRoot = [this, tree, root] {
        const QModelIndex start = m_folders->index(root);
        if (!start.isValid() || tree->currentIndex() == start) return;
        const QSignalBlocker quiet(tree->selectionModel());
        tree->setCurrentIndex(start);
        tree->scrollTo(start, QAbstractItemView::PositionAtCenter);
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [highlightRoot] { highlightRoot(); });
    highlightRoot();
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        const std::string path = utf8(QDir::toNativeSeparators(m_folders->filePath(index)));
        run([this, path] { m_form.DhCheckFolder1Change(path); });
    });
}

void SearchFormWindow::wireLinks()
{
    if (QObject* fontDefault = findControl(*this, "Label_RozmiarDomyslny")) fontDefault->installEventFilter(this);
    for (const LinkLabel& link : linkLabels()) {
        auto* label = findChild<QLabel*>(qt(link.control));
        if (label == nullptr) continue;
        label->setText(qt(link.caption));
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        m_links.emplace_back(label, std::string(link.control));
    }
}

bool SearchFormWindow::eventFilter(QObject* watched, QEvent* event)
{
    const std::string name = utf8(watched->objectName());
    if (name == "Label_RozmiarDomyslny" && event->type() == QEvent::MouseButtonRelease)
        run([this] { m_form.commands().Label_RozmiarDomyslnyClick(); });
    if (findLinkLabel(name) != nullptr) {
        if (event->type() == QEvent::MouseButtonRelease) {
            run([this, name] { m_form.commands().LinkClick(name); });
        } else if (event->type() == QEvent::MouseMove) {
            run([this, name] { m_form.commands().LinkMouseMove(name); });
            return true;  // the tab under the link would set it back to blue at once
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SearchFormWindow::wireTray()
{
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon1"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupTray"));
    QAction* restore = menu->addAction(QString::fromUtf8(captions::kRestoreWindow));
    restore->setObjectName(QStringLiteral("Przywrokno1"));
    connect(restore, &QAction::triggered, this, [this] { run([this] { m_form.commands().Przywrokno1Click(); }); });
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick) run([this] { m_form.commands().TrayIconDblClick(); });
    });
}

void SearchFormWindow::collectHintedWidgets()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        const std::string name = utf8(widget->objectName());
        if (!name.empty() && !controlHint(name).empty()) m_hinted.emplace_back(widget, name);
    }
}

void SearchFormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (isMinimized() && !m_form.state().windowMinimised && !m_form.state().windowHidden) {
        run([this] { m_form.commands().FormMinimize(); });
    } else if (!isMinimized()) {
        m_form.state().windowMinimised = false;  // the user brought it back
    }
}

void SearchFormWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    endProgram();
}

void SearchFormWindow::renderWindowState()
{
    const SearchFormState& s = m_form.state();
    if (s.windowHidden && isVisible()) hide();
    if (!s.windowHidden && isHidden() && m_shown) showNormal();
    if (s.windowMinimised && !isMinimized() && isVisible()) showMinimized();
    if (!s.windowMinimised && isMinimized() && !s.windowHidden) showNormal();
    if (m_widgets.tabs->currentIndex() != s.activeTab) m_widgets.tabs->setCurrentIndex(s.activeTab);
    const bool trayShown = s.trayIconVisible && s.trayIconEnabled;
    if (m_tray->isVisible() != trayShown) m_tray->setVisible(trayShown);
    if (m_tray->toolTip() != qt(s.trayHint)) m_tray->setToolTip(qt(s.trayHint));
}

void SearchFormWindow::renderLeftColumn()
{
    const SearchFormState& s = m_form.state();
    const RiskIcon icons[3] = {RiskIcon::Alert_Niski, RiskIcon::Alert_Sredni, RiskIcon::Alert_Wysoki};
    for (int i = 0; i < 3; ++i) renderVisible(*m_widgets.alertIcons[i], s.alertIcon == icons[i]);
    m_widgets.animation->setFile(qt(s.animationFile));
    m_widgets.animation->setPlaying(s.animationPlaying);
    renderEnabled(*m_widgets.resultList, s.resultListEnabled);
    renderListFont(*m_widgets.resultList, s.ListBox_ListaWynikow_Font);
}

void SearchFormWindow::renderLinks()
{
    for (const auto& [label, name] : m_links) {
        if (!label.isNull()) renderTextColour(*label, linkColour(m_form.state(), name));
    }
}

void SearchFormWindow::renderHints()
{
    const SearchFormState& s = m_form.state();
    for (const auto& [widget, name] : m_hinted) {
        if (widget.isNull()) continue;
        renderToolTip(*widget, hintShown(s, name) ? std::string(controlHint(name)) : std::string());
    }
}

void SearchFormWindow::renderLook()
{
    // The skin is a style sheet file; without one the built-in look.
    const std::string& skin = m_form.state().work.appliedSkin;
    if (skin == m_renderedLook) return;
    m_renderedLook = skin;
    QFile sheet(skin.empty() ? QStringLiteral(":/styles/wbudowany.qss") : qt(skin));
    if (!sheet.open(QIODevice::ReadOnly)) sheet.setFileName(QStringLiteral(":/styles/wbudowany.qss"));
    if (sheet.isOpen() || sheet.open(QIODevice::ReadOnly)) qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace zmk::window
