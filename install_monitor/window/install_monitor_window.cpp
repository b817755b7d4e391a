/*
 * Builds the Qt widgets of the installation monitor and connects them to InstallMonitorForm, which
 * holds the logic and the state. Each widget gets an object name through named or button.
 * ControlBinder and findControl find widgets by these names, so the names in buildWidgets, wire
 * and controlChanged must match. Every click, list selection and worker notice goes through run,
 * which calls the form's handler and then redraws the widgets from the form's state.
 */
#include "install_monitor/window/install_monitor_window.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QSplitter>
#include <QStandardPaths>
#include <QVBoxLayout>

#include "install_monitor/install_monitor_texts.h"
#include "main/window/control_widgets.h"
#include "main/window/dialog_widgets.h"
#include "main/window/string_list_model.h"

namespace zmk::window {
namespace {

namespace t = texts::install_monitor;
using install_monitor::ResultList;

// A result list: its caption with the count over a long list of paths.
QWidget* resultPane(QWidget* parent, const char* captionName, const char* listName)
{
    // The caption and the list are named so that the binder can fill them by name. The
    // StringListModel is parented to its list, and the list is read-only with single selection.
    auto* pane = new QWidget(parent);
    auto* rows = new QVBoxLayout(pane);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(2);
    auto* heading = named(new QLabel(pane), captionName);
    heading->setStyleSheet(QStringLiteral("font-weight: bold;"));
    rows->addWidget(heading);
    auto* list = named(new QListView(pane), listName);
    list->setModel(new StringListModel(list));
    list->setUniformItemSizes(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    rows->addWidget(list);
    return pane;
}

}  // namespace

InstallMonitorWindow::InstallMonitorWindow(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs)
    : QWidget(nullptr)
{
    // The form is created first because the binder is built over its state; the form gets this
    // window as its view.
    m_form = std::make_unique<install_monitor::InstallMonitorForm>(platform, dialogs, fileDialogs, *this);
    setObjectName(QStringLiteral("FormInstallMonitor"));
    setWindowTitle(QString::fromUtf8(t::kTitle));
    resize(860, 680);
    // The widgets must exist before ControlBinder is built over them and before wire looks them up
    // by name.
    buildWidgets();
    m_binder = std::make_unique<ControlBinder<install_monitor::InstallMonitorState>>(
        *this, m_form->state(), install_monitor::installMonitorControls(),
        [this](std::string_view control) { controlChanged(control); });
    wire();
}

InstallMonitorWindow::~InstallMonitorWindow() = default;

void InstallMonitorWindow::buildWidgets()
{
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(10, 10, 10, 10);

    auto* howTo = new QLabel(QString::fromUtf8(t::kHowTo), this);
    howTo->setWordWrap(true);
    howTo->setStyleSheet(
        QStringLiteral("background: #eef5fb; border: 1px solid #c5d9ea; border-radius: 4px; padding: 6px;"));
    rows->addWidget(howTo);

    auto* folders = new QGroupBox(QString::fromUtf8(t::kFoldersCaption), this);
    auto* folderRow = new QHBoxLayout(folders);
    auto* folderList = named(new QListWidget(folders), "ListBoxFoldery");
    folderList->setMaximumHeight(120);
    folderRow->addWidget(folderList);
    auto* folderButtons = new QVBoxLayout;
    folderButtons->addWidget(button("ButtonDodajFolder", t::kAddFolder, folders));
    folderButtons->addWidget(button("ButtonUsunFolder", t::kRemoveFolder, folders));
    folderButtons->addWidget(button("ButtonDomyslne", t::kDefaultFolders, folders));
    folderButtons->addStretch();
    folderRow->addLayout(folderButtons);
    rows->addWidget(folders);

    auto* steps = new QHBoxLayout;
    // The two main steps get a taller, bold button each; the cancel button after them keeps the
    // plain look.
    for (const auto& [name, text] :
         {std::pair{"ButtonZapiszStan", t::kTakeSnapshot}, std::pair{"ButtonPorownaj", t::kCompare}}) {
        auto* step = button(name, text, this);
        step->setMinimumHeight(34);
        step->setStyleSheet(QStringLiteral("font-weight: bold; padding: 0 14px;"));
        steps->addWidget(step);
    }
    steps->addWidget(button("ButtonPrzerwij", t::kCancel, this));
    steps->addStretch();
    rows->addLayout(steps);

    auto* progress = named(new QProgressBar(this), "ProgressBarPraca");
    progress->setTextVisible(false);
    progress->setMaximumHeight(12);
    rows->addWidget(progress);
    auto* progressText = named(new QLabel(this), "LabelPostep");
    progressText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addWidget(progressText);
    auto* stored = named(new QLabel(this), "LabelStan");
    stored->setWordWrap(true);
    rows->addWidget(stored);
    auto* notes = named(new QLabel(this), "LabelUwagi");
    notes->setWordWrap(true);
    notes->setStyleSheet(QStringLiteral("color: #8a5a00;"));
    rows->addWidget(notes);

    auto* results = new QSplitter(Qt::Vertical, this);
    results->setChildrenCollapsible(false);
    results->addWidget(resultPane(results, "LabelDodane", "ListBoxDodane"));
    results->addWidget(resultPane(results, "LabelZmienione", "ListBoxZmienione"));
    results->addWidget(resultPane(results, "LabelUsuniete", "ListBoxUsuniete"));
    results->setStretchFactor(0, 3);
    results->setStretchFactor(1, 1);
    results->setStretchFactor(2, 1);
    rows->addWidget(results, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(button("ButtonZapiszListe", t::kSaveAdded, this));
    bottom->addWidget(button("ButtonOtworzFolder", t::kOpenFolder, this));
    bottom->addStretch();
    bottom->addWidget(button("ButtonZamknij", t::kClose, this));
    rows->addLayout(bottom);
}

void InstallMonitorWindow::wire()
{
    install_monitor::InstallMonitorForm& f = *m_form;
    const auto onButton = [this](const char* name, std::function<void()> handler) {
        // The button is looked up by the name given in buildWidgets, and the handler is copied
        // into the connection.
        auto* pushButton = qobject_cast<QAbstractButton*>(findControl(*this, name));
        connect(pushButton, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
    };
    onButton("ButtonDodajFolder", [&f] { f.ButtonDodajFolderClick(); });
    onButton("ButtonUsunFolder", [&f] { f.ButtonUsunFolderClick(); });
    onButton("ButtonDomyslne", [&f] { f.ButtonDomyslneClick(); });
    onButton("ButtonZapiszStan", [&f] { f.ButtonZapiszStanClick(); });
    onButton("ButtonPorownaj", [&f] { f.ButtonPorownajClick(); });
    onButton("ButtonPrzerwij", [&f] { f.ButtonPrzerwijClick(); });
    onButton("ButtonZapiszListe", [&f] { f.ButtonZapiszListeClick(); });
    onButton("ButtonOtworzFolder", [&f] { f.ButtonOtworzFolderClick(); });
    onButton("ButtonZamknij", [&f] { f.ButtonZamknijClick(); });
    // A double click on a found file opens its folder.
    for (const char* name : {"ListBoxDodane", "ListBoxZmienione", "ListBoxUsuniete"}) {
        auto* list = qobject_cast<QAbstractItemView*>(findControl(*this, name));
        // All three lists run the same form handler, which is told nothing of which list or row
        // was double-clicked.
        connect(list, &QAbstractItemView::doubleClicked, this,
                [this] { run([this] { m_form->ButtonOtworzFolderClick(); }); });
    }
}

// Selections in the folder list and the three result lists go to the form; a change to any other
// control only redraws.
void InstallMonitorWindow::controlChanged(std::string_view control)
{
    if (control == "ListBoxFoldery")
        run([this] { m_form->ListBoxFolderyClick(); });
    else if (control == "ListBoxDodane")
        run([this] { m_form->ResultListClick(ResultList::Added); });
    else if (control == "ListBoxZmienione")
        run([this] { m_form->ResultListClick(ResultList::Changed); });
    else if (control == "ListBoxUsuniete")
        run([this] { m_form->ResultListClick(ResultList::Removed); });
    else
        render();
}

std::vector<std::string> InstallMonitorWindow::toolkitFiles() const
{
#ifdef _WIN32
    return {};  // the file dialogs keep their state in the registry
#else
    // Where the file dialogs keep the folder they showed last.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // GenericConfigLocation is the user's general configuration folder, such as ~/.config on
    // Linux.
    return {(config + QStringLiteral("/QtProject.conf")).toStdString()};
#endif
}

// May be called on the worker's thread. The queued invokeMethod moves the work onto this window's
// thread, where the form takes the news and the window redraws.
void InstallMonitorWindow::workNewsWaiting()
{
    QMetaObject::invokeMethod(
        this, [this] { run([this] { m_form->deliverWorkNews(); }); }, Qt::QueuedConnection);
}

void InstallMonitorWindow::run(const std::function<void()>& handler)
{
    handler();
    render();
}

void InstallMonitorWindow::render()
{
    m_binder->render();
}

void InstallMonitorWindow::closeEvent(QCloseEvent* event)
{
    // The base class handles the event first; then the form's close handler runs and the program
    // ends through m_end, which by default leaves the event loop.
    QWidget::closeEvent(event);
    m_form->FormClose();
    m_end();
}

}  // namespace zmk::window
