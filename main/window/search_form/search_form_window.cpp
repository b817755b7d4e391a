/*
 * Shows the search form as a Qt window that owns the form logic (m_form) and redraws itself from
 * that logic's state. Every user action goes through run(), which calls one logic handler and then
 * render(). render() passes the state to the binders, the tabs and the window's own parts, and
 * each part changes a widget only where it differs from the state. Worker threads only post queued
 * calls, so the logic runs on the window thread. Walk batches are spaced by kDeliveryMs, and
 * renders during a scan by kFrameMs. create() must run before the folder tree exists, and
 * showFirstTime() comes after it.
 */
#include "main/window/search_form/search_form_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFile>
#include <QFileSystemModel>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "main/forms/search_form/control_hints.h"
#include "main/forms/search_form/window_commands.h"
#include "main/window/advanced_restore/advanced_restore_window.h"
#include "main/window/file_details/file_details_window.h"
#include "main/window/full_list/full_list_window.h"
#include "main/window/qt_dialogs.h"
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
    // The widgets must exist before any binder or wire step below, because those find their
    // controls by object name among this window's children.
    m_widgets = buildSearchFormWidgets(*this);
    wireTimers();
    // The main binder's change callback ignores the control name it is given and renders the whole
    // window; the update panel's binder gets no callback.
    m_binder = std::make_unique<ControlBinder<SearchFormState>>(
        *this, m_form.state(), searchFormControls(), [this](std::string_view) { render(); });
    m_updatePanel = std::make_unique<ControlBinder<UpdatePanelState>>(*this, m_form.updatePanel().state(),
                                                                      updatePanelControls(), nullptr);
    // One runner for every binding, so their handlers also end in a full render, the same as the
    // window's own.
    const Runner runner = [this](const std::function<void()>& handler) { run(handler); };
    m_settings = std::make_unique<SettingsBinding>(*this, m_form, runner);
    m_modeTab = std::make_unique<ModeTabBinding>(*this, m_form, runner);
    m_descriptionsTab = std::make_unique<DescriptionsTabBinding>(*this, m_form, runner);
    m_infoTab = new InfoTabBinding(*this, *m_widgets.infoTab, m_widgets.skinGroup, m_form, runner);
    wireButtons();
    wireLists();
    wireLinks();
    wireTray();
    // Runs last so that widgets made by the bindings and wire steps above, the tray menu included,
    // are searched for hints too.
    collectHintedWidgets();
    // The id is kept for the destructor; the callback lets OpenWindows re-render this window, as
    // renderAll() does before a modal window opens.
    m_openWindowId = m_windows.add([this] { render(); });
    m_windows.setTopWindow(this);
}

SearchFormWindow::~SearchFormWindow()
{
    // Unregisters, so that OpenWindows no longer calls render() on a window being destroyed.
    m_windows.remove(m_openWindowId);
}

std::vector<std::string_view> SearchFormWindow::missingControls() const
{
    // Joins the main binder's list, then the update panel's, then the mode tab editor's; names in
    // more than one list are kept as they are.
    std::vector<std::string_view> missing = m_binder->missing();
    for (const auto* more : {&m_updatePanel->missing(), &m_modeTab->editorBinder().missing()})
        missing.insert(missing.end(), more->begin(), more->end());
    return missing;
}

StartupResult SearchFormWindow::create()
{
    // While FormCreate runs, m_folders is still null, so renderFolderTree() returns at once for
    // the renders it causes.
    const StartupResult result = m_form.FormCreate();
    wireFolderTree();  // after the settings gave the scan root
    render();
    return result;
}

namespace {

// The hints of a window and of everything in it stay that long on screen.
void applyHintPause(QWidget& window, int ms)
{
    window.setToolTipDuration(ms);
    // findChildren searches recursively, so widgets nested at any depth get the same duration.
    for (QWidget* widget : window.findChildren<QWidget*>()) widget->setToolTipDuration(ms);
}

}  // namespace

void SearchFormWindow::createFileDetailsWindow()
{
    m_details = std::make_unique<FileDetailsWindow>(m_form.Form8(), m_windows, this);
    // renderHintPause() only reaches children that exist when the pause changes, so a window
    // created later copies the value already applied; -1 means none has been applied yet and Qt's
    // default stays.
    if (m_renderedHintPause >= 0) applyHintPause(*m_details, m_renderedHintPause);
}

void SearchFormWindow::createFullListWindow()
{
    m_fullList = std::make_unique<FullListWindow>(m_form.Form1(), m_windows, this);
    if (m_renderedHintPause >= 0) applyHintPause(*m_fullList, m_renderedHintPause);
}

void SearchFormWindow::createAdvancedRestoreWindow()
{
    m_advancedRestore = std::make_unique<AdvancedRestoreWindow>(m_form.Form9(), m_windows, this);
    if (m_renderedHintPause >= 0) applyHintPause(*m_advancedRestore, m_renderedHintPause);
}

void SearchFormWindow::showFirstTime()
{
    // Set before show() so that renderWindowState() may show the window again from now on; before
    // this, no render shows it.
    m_shown = true;
    show();
    // The show sequence goes through run() so that what it changes is rendered.
    run([this] { m_form.FormShow(); });
}

void SearchFormWindow::run(const std::function<void()>& handler)
{
    handler();
    render();
}

void SearchFormWindow::render()
{
    // This render covers any pending renderSoon() request, so its timer is stopped, and the frame
    // clock that renderSoon() measures starts again from now.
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
    renderHintPause();
    renderFolderTree();
    renderWindowState();
}

// The walk and the archive worker call these on their own threads.
void SearchFormWindow::walkBatchWaiting()
{
    // A queued call is posted to the window thread's event loop; each call from the walk posts
    // one, and deliverWalkBatchSoon() merges those that arrive close together.
    QMetaObject::invokeMethod(this, [this] { deliverWalkBatchSoon(); }, Qt::QueuedConnection);
}

// The walk asks as soon as anything waits; taking what piled up a few
// milliseconds apart costs one call instead of thousands.
void SearchFormWindow::deliverWalkBatchSoon()
{
    const bool backlog = m_form.scan().filesLeftForNextTurn();  // goes on at once, a turn at a time
    // With no backlog and a delivery under kDeliveryMs ago, the delivery is postponed: for
    // example, 4 ms after the last one the timer is set for 6 ms. The first call has an invalid
    // clock and delivers at once.
    if (!backlog && m_sinceDelivery.isValid() && m_sinceDelivery.elapsed() < kDeliveryMs) {
        // An armed timer is left running, so many calls within the interval end in a single
        // delivery when it fires.
        if (!m_deliveryTimer.isActive()) m_deliveryTimer.start(kDeliveryMs - static_cast<int>(m_sinceDelivery.elapsed()));
        return;
    }
    // Stopped before delivering, so that a pending timeout does not deliver again right after this
    // one.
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
    // The same spacing for renders: 30 ms after the last render, the timer is set for 70 ms.
    // Before the first render the clock is invalid and this renders at once.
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
            // Rendered after run(), so it shows the events that run() just delivered.
            if (m_advancedRestore) m_advancedRestore->render();
        },
        Qt::QueuedConnection);
}

void SearchFormWindow::updateEventsWaiting()
{
    // Posted like the other waiting calls, so the update events are handled on the window thread
    // followed by a render.
    QMetaObject::invokeMethod(this, [this] { run([this] { m_form.deliverUpdateEvents(); }); }, Qt::QueuedConnection);
}

void SearchFormWindow::showModal(ModalWindow window)
{
    // Every registered window is brought up to the current state before the modal one opens; a
    // window that has not been created yet is skipped without notice.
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
    // Ends the application's event loop with exit code 0.
    QCoreApplication::exit(0);
}

bool SearchFormWindow::notificationAreaAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SearchFormWindow::wireFolderTree()
{
    // Drives and folders; the highlighted folder becomes the scan root.
    m_folders = new QFileSystemModel(this);
    // Only drives and folders appear, without the "." and ".." entries; an empty root path makes
    // the model start at the file system's top level.
    m_folders->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    m_folders->setRootPath(QString());
    QTreeView* tree = m_widgets.folderTree;
    tree->setModel(m_folders);
    // Only the name column stays visible; the model's other columns are hidden.
    for (int column = 1; column < m_folders->columnCount(); ++column) tree->hideColumn(column);
    // The folders load in the background: as the folders on the way to the
    // scan root come, it is highlighted and brought into view again.
    const auto onTheWay = [this](const QString& folder) {
        const QString root = QDir::cleanPath(QDir::fromNativeSeparators(qt(m_treeRoot)));
        const QString loaded = QDir::cleanPath(folder);
        // True when the loaded folder is the scan root or one of its ancestors. For a root of
        // "C:/Data/Photos", the folder "C:/Data" matches through "C:/Data/", while "C:/Dat" does
        // not. A folder such as "C:/" already ends in '/' and gets no second one.
        return root == loaded || root.startsWith(loaded.endsWith(QLatin1Char('/')) ? loaded : loaded + QLatin1Char('/'));
    };
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this, onTheWay](const QString& folder) {
        if (onTheWay(folder)) showScanRootInTree();
    });
    // Folders sorted in above it move it down: it is brought back into view once they have settled.
    m_treeScroll.setSingleShot(true);
    connect(&m_treeScroll, &QTimer::timeout, this, [this, tree] {
        const QModelIndex root = m_folders->index(QDir::cleanPath(QDir::fromNativeSeparators(qt(m_treeRoot))));
        // The view is brought back only if the tree is still on the scan root; if the user has
        // moved elsewhere, the view stays where it is.
        if (root.isValid() && tree->currentIndex() == root) tree->scrollTo(root, QAbstractItemView::EnsureVisible);
    });
    connect(m_folders, &QAbstractItemModel::rowsInserted, this, [this, onTheWay](const QModelIndex& parent) {
        // A zero-length single-shot timer that is restarted on each insertion gives a single
        // scroll after a burst of insertions, once the event loop is free.
        if (onTheWay(m_folders->filePath(parent))) m_treeScroll.start(0);
    });
    connect(m_folders, &QAbstractItemModel::layoutChanged, this, [this] { m_treeScroll.start(0); });
    connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        // Set by showScanRootInTree() while it moves the tree itself, so a change the code makes
        // is not sent back to the logic as the user's choice.
        if (m_followingScanRoot) return;
        const std::string path = utf8(QDir::toNativeSeparators(m_folders->filePath(index)));
        // Stored before the handler runs, so the render that follows finds the scan root equal to
        // m_treeRoot and does not move or re-centre the tree, as long as the logic keeps the same
        // text.
        m_treeRoot = path;  // the user's own choice is where the tree already is
        run([this, path] { m_form.DhCheckFolder1Change(path); });
    });
    // Shows the scan root that FormCreate already set up.
    renderFolderTree();
}

// The scan root changes by the tree itself, by the settings and by the
// command line; a scan leaves it, and the tree with it, where it was.
void SearchFormWindow::renderFolderTree()
{
    const std::string& root = m_form.state().SkanujDysk.text;
    // Comparing with the last root shown means that only a change moves the tree, so the user's
    // own scrolling is not undone by every render.
    if (m_folders == nullptr || root == m_treeRoot) return;
    m_treeRoot = root;
    showScanRootInTree();
}

void SearchFormWindow::showScanRootInTree()
{
    const QModelIndex root = m_folders->index(QDir::cleanPath(QDir::fromNativeSeparators(qt(m_treeRoot))));
    // The index is invalid while the model has not yet loaded the path; the directoryLoaded
    // handler calls this again as the folders on the way arrive.
    if (!root.isValid()) return;
    QTreeView* tree = m_widgets.folderTree;
    if (tree->currentIndex() != root) {
        m_followingScanRoot = true;
        tree->setCurrentIndex(root);
        m_followingScanRoot = false;
    }
    tree->scrollTo(root, QAbstractItemView::PositionAtCenter);
}

void SearchFormWindow::wireLinks()
{
    // This label gets the filter only for its click; it is not one of the link labels handled
    // below.
    if (QObject* fontDefault = findControl(*this, "Label_RozmiarDomyslny")) fontDefault->installEventFilter(this);
    for (const LinkLabel& link : linkLabels()) {
        auto* label = findChild<QLabel*>(qt(link.control));
        // A link with no label of that name is skipped; the labels kept are held as QPointer, so
        // renderLinks() can skip one that has been deleted.
        if (label == nullptr) continue;
        label->setText(qt(link.caption));
        if (!label->wordWrap()) label->resize(label->sizeHint().width(), label->height());  // the hover shows the text, not the box
        label->setCursor(Qt::PointingHandCursor);
        label->setMouseTracking(true);
        label->installEventFilter(this);
        m_links.emplace_back(label, std::string(link.control));
    }
}

bool SearchFormWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Compared by object name, so this filter handles both kinds of label it was installed on.
    const std::string name = utf8(watched->objectName());
    if (name == "Label_RozmiarDomyslny" && event->type() == QEvent::MouseButtonRelease)
        run([this] { m_form.commands().Label_RozmiarDomyslnyClick(); });
    if (findLinkLabel(name) != nullptr) {
        // A click on a link is passed on to the widget after the handler runs; only mouse moves
        // are consumed.
        if (event->type() == QEvent::MouseButtonRelease) {
            run([this, name] { m_form.commands().LinkClick(name); });
        } else if (event->type() == QEvent::MouseMove) {
            run([this, name] { m_form.commands().LinkMouseMove(name); });
            return true;  // the tab under the link would set it back to blue at once
        }
    }
    // Every event not consumed above reaches the label as usual.
    return QWidget::eventFilter(watched, event);
}

void SearchFormWindow::wireTray()
{
    // The icon is parented to the window, and its visibility and tooltip are set later by
    // renderWindowState().
    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("TrayIcon1"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupTray"));
    QAction* restore = menu->addAction(QString::fromUtf8(captions::kRestoreWindow));
    restore->setObjectName(QStringLiteral("Przywrokno1"));
    connect(restore, &QAction::triggered, this, [this] { run([this] { m_form.commands().Przywrokno1Click(); }); });
    m_tray->setContextMenu(menu);
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Only a double click acts; other activation reasons do nothing.
        if (reason == QSystemTrayIcon::DoubleClick) run([this] { m_form.commands().TrayIconDblClick(); });
    });
}

void SearchFormWindow::collectHintedWidgets()
{
    for (QWidget* widget : findChildren<QWidget*>()) {
        const std::string name = utf8(widget->objectName());
        // Only widgets that exist now and whose control has a non-empty hint text are collected;
        // renderHints() later turns each one's tooltip on or off.
        if (!name.empty() && !controlHint(name).empty()) m_hinted.emplace_back(widget, name);
    }
}

void SearchFormWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    // Only a minimization the state does not already record counts as the user's, and only that
    // one runs the minimize command; when the state already says minimised or hidden, the change
    // came from renderWindowState().
    if (isMinimized() && !m_form.state().windowMinimised && !m_form.state().windowHidden) {
        run([this] { m_form.commands().FormMinimize(); });
    } else if (!isMinimized()) {
        // Written straight into the state, with no handler and no render.
        m_form.state().windowMinimised = false;  // the user brought it back
    }
}

void SearchFormWindow::closeEvent(QCloseEvent* event)
{
    // Once the base handling is done, endProgram() ends the event loop.
    QWidget::closeEvent(event);
    endProgram();
}

void SearchFormWindow::renderWindowState()
{
    const SearchFormState& s = m_form.state();
    // Each step acts only when the window and the state differ, so a render that changes nothing
    // calls no show or hide.
    if (s.windowHidden && isVisible()) hide();
    // m_shown keeps renders made before showFirstTime() from showing the window.
    if (!s.windowHidden && isHidden() && m_shown) showNormal();
    if (s.windowMinimised && !isMinimized() && isVisible()) showMinimized();
    if (!s.windowMinimised && isMinimized() && !s.windowHidden) showNormal();
    // Setting the index emits currentChanged; the handler in wireLists() returns early because
    // activeTab already holds this index.
    if (m_widgets.tabs->currentIndex() != s.activeTab) m_widgets.tabs->setCurrentIndex(s.activeTab);
    // The tray icon is visible only when both flags are true.
    const bool trayShown = s.trayIconVisible && s.trayIconEnabled;
    if (m_tray->isVisible() != trayShown) m_tray->setVisible(trayShown);
    if (m_tray->toolTip() != qt(s.trayHint)) m_tray->setToolTip(qt(s.trayHint));
}

void SearchFormWindow::renderLeftColumn()
{
    const SearchFormState& s = m_form.state();
    const RiskIcon icons[3] = {RiskIcon::Alert_Niski, RiskIcon::Alert_Sredni, RiskIcon::Alert_Wysoki};
    // Exactly one of the three alert icons is visible when alertIcon matches it, and none is for
    // any other value.
    for (int i = 0; i < 3; ++i) renderVisible(*m_widgets.alertIcons[i], s.alertIcon == icons[i]);
    m_widgets.animation->setFile(qt(s.animationFile));
    m_widgets.animation->setPlaying(s.animationPlaying);
    renderEnabled(*m_widgets.resultList, s.resultListEnabled);
    renderListFont(*m_widgets.resultList, s.ListBox_ListaWynikow_Font);
}

void SearchFormWindow::renderLinks()
{
    for (const auto& [label, name] : m_links) {
        if (label.isNull()) continue;
        const TextColour colour = linkColour(m_form.state(), name);
        renderTextColour(*label, colour);
        // White on the tab's white would vanish: a link turned white shows on the accent colour.
        const bool onAccent = colour == TextColour::White;
        // autoFillBackground doubles as a record of the label's current mode, so the palette is
        // only touched when the label switches between normal and accent.
        if (label->autoFillBackground() != onAccent) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, QColor(0x1f, 0x7a, 0x8c));
            label->setPalette(palette);
            label->setAutoFillBackground(onAccent);
        }
    }
}

void SearchFormWindow::renderHints()
{
    const SearchFormState& s = m_form.state();
    for (const auto& [widget, name] : m_hinted) {
        if (widget.isNull()) continue;
        // A hint that is switched off gets an empty tooltip, so no tooltip shows for that widget.
        renderToolTip(*widget, hintShown(s, name) ? std::string(controlHint(name)) : std::string());
    }
}

void SearchFormWindow::renderHintPause()
{
    const int pause = m_form.state().hintHidePauseMs;
    // Starting from -1, the first render applies whatever pause the state holds, for example 5000,
    // and later renders do nothing until that value changes.
    if (pause == m_renderedHintPause) return;
    m_renderedHintPause = pause;
    // The secondary windows are the main window's children.
    applyHintPause(*this, pause);
}

void SearchFormWindow::renderLook()
{
    // The skin is a style sheet file; without one the built-in look.
    const std::string& skin = m_form.state().work.appliedSkin;
    // Starting from "-", the first render applies the skin even when it is empty and the built-in
    // sheet is meant.
    if (skin == m_renderedLook) return;
    m_renderedLook = skin;
    QFile sheet(skin.empty() ? QStringLiteral(":/styles/wbudowany.qss") : qt(skin));
    // If the skin file cannot be opened, the name switches to the built-in sheet, which is then
    // opened in the next step.
    if (!sheet.open(QIODevice::ReadOnly)) sheet.setFileName(QStringLiteral(":/styles/wbudowany.qss"));
    // If neither file opens, the application's style sheet stays as it was.
    if (sheet.isOpen() || sheet.open(QIODevice::ReadOnly)) qApp->setStyleSheet(QString::fromUtf8(sheet.readAll()));
}

}  // namespace zmk::window
