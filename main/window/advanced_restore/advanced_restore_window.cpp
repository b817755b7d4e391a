/*
 * Builds the Qt dialog for the advanced-restore logic TForm9 and keeps the two in step. setupUi
 * creates widgets under object names that findChild and the style sheet look up. The ControlBinder
 * links those widgets to TForm9State, and connectHandlers routes buttons, archive clicks and title
 * clicks to TForm9 handlers. Every handler goes through run(), which calls the logic and then
 * render(). The widgets then show the new state, and a Visible flag cleared by the logic closes
 * the dialog. showModal() drives one showing, from FormShow to the end of the modal loop.
 */
#include "main/window/advanced_restore/advanced_restore_window.h"

#include <span>
#include <utility>

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "common/size_text.h"
#include "main/window/control_widgets.h"
#include "main/window/dialog_widgets.h"
#include "main/window/qt_dialogs.h"
#include "main/window/string_list_model.h"

namespace zmk::window {
namespace {

// The client area without the hidden panel; the panel adds its height below.
constexpr int kBodyWidth = 616;
// The minimum size of the body widget; the outer margins of 12 on each side come on top.
constexpr int kBodyHeight = 456;

// The selectors match the object names MeFiles and Panel3 given in setupUi, so renaming those
// widgets drops their look.
constexpr const char* kLook = R"(
QListView#MeFiles {
    color: #ffffff; background: #000000;
    selection-color: #ffffff; selection-background-color: #1f7a8c;
}
QFrame#Panel3 { border: 1px solid #b9c7d2; border-radius: 3px; }
)";

// Indexed by TRestoreMode.
constexpr const char* kRestoreModes[] = {
    "Odzyskaj z nadpisywaniem istniejących plików",
    "Odzyskaj bez nadpisywania istniejących plików",
    "Nie odzyskuj",
    "Odzyskaj nawet jeśli istnieją",
    "Nie odzyskuj jeśli pliki już istnieją",
};

// Indexed by TBackupMode.
constexpr const char* kBackupModes[] = {"bmAll", "bmIncremental"};

// Radio buttons in the group's order, which is the ordinal the logic keeps.
QGroupBox* radioGroup(const char* name, const char* title, std::span<const char* const> items, QWidget* parent)
{
    // Buttons are added in the order of items, so the first item is ordinal 0. Radio buttons
    // sharing this group as parent exclude each other.
    auto* group = named(new QGroupBox(QString::fromUtf8(title), parent), name);
    auto* column = new QVBoxLayout(group);
    column->setSpacing(2);
    for (const char* item : items) column->addWidget(new QRadioButton(QString::fromUtf8(item), group));
    column->addStretch();
    return group;
}

QLineEdit* readOnlyEdit(const char* name, QWidget* parent)
{
    auto* edit = named(new QLineEdit(parent), name);
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

AdvancedRestoreWindow::AdvancedRestoreWindow(zmk::TForm9& form, OpenWindows& windows, QWidget* parent)
    : QDialog(parent), m_form(form), m_windows(windows)
{
    // The widgets must exist before the binder, and the binder before connectHandlers, since every
    // handler ends in render(), which uses it. The closing render() puts the initial state on
    // screen.
    setupUi();
    // Models are set before binding: the binder follows a view's current row through its selection model.
    m_binder = std::make_unique<ControlBinder<TForm9State>>(
        *this, m_form.state(), form9Controls(), [this](std::string_view control) { userChanged(control); });
    connectHandlers();
    render();
}

AdvancedRestoreWindow::~AdvancedRestoreWindow()
{
    // The views go before the binder, which hears of their current rows.
    delete m_archives;
    // Members such as m_binder are destroyed before the QDialog base deletes its children. Without
    // these deletes, the views would outlive the binder.
    delete findChild<QListView*>(QStringLiteral("MeFiles"));
    delete findChild<QListWidget*>(QStringLiteral("FileListBox"));
}

void AdvancedRestoreWindow::setupUi()
{
    setObjectName(QStringLiteral("Form9"));
    setWindowTitle(qt(padTitle(texts::kAdvancedRestoreTitle, texts::kAdvancedRestoreTitleWidth)));
    // Only a title and a close button: no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    setModal(true);
    setStyleSheet(QString::fromUtf8(kLook));

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(10);
    // A fixed border that still makes room for the hidden panel when it shows.
    outer->setSizeConstraint(QLayout::SetFixedSize);

    auto* body = named(new QWidget(this), "body");
    body->setMinimumSize(kBodyWidth, kBodyHeight);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(8);

    // The archives on the left, the chosen one's information on the right.
    auto* top = new QGridLayout;
    top->setHorizontalSpacing(12);
    top->setVerticalSpacing(3);
    // Extra width splits 2:3 between the archive list and the information column.
    top->setColumnStretch(0, 2);
    top->setColumnStretch(1, 3);
    top->addWidget(caption("Dostępne pliki kopii zapasowych", body), 0, 0);
    m_archives = named(new QListWidget(body), "FileListBox1");
    m_archives->setSelectionMode(QAbstractItemView::SingleSelection);
    // The archive list spans rows 1 to 5 of column 0, the full height of the information column.
    top->addWidget(m_archives, 1, 0, 5, 1);
    top->addWidget(caption("Data utworzenia kopii zapasowej:", body), 0, 1);
    m_title = readOnlyEdit("Edit2", body);
    top->addWidget(m_title, 1, 1);
    top->addWidget(caption("Informacje o plikach w kopii zapasowej:", body), 2, 1);
    top->addWidget(readOnlyEdit("Edit1", body), 3, 1);
    top->addItem(new QSpacerItem(0, 4, QSizePolicy::Minimum, QSizePolicy::Fixed), 4, 1);
    auto* files = named(new QListView(body), "MeFiles");
    // The model is parented to the view and is deleted with it.
    files->setModel(new StringListModel(files));
    files->setUniformItemSizes(true);
    files->setEditTriggers(QAbstractItemView::NoEditTriggers);
    files->setWordWrap(false);
    files->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    files->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    top->addWidget(files, 5, 1);
    // Row 5, the file list, takes all extra height.
    top->setRowStretch(5, 1);
    bodyColumn->addLayout(top, 1);

    // The restore mode and where the files go.
    auto* options = new QHBoxLayout;
    options->setSpacing(12);
    options->addWidget(radioGroup("rgRestoreMode", "Opcje odzyskiwania", kRestoreModes, body), 1);
    auto* target = named(new QGroupBox(QStringLiteral("Opcje odzyskiwania:"), body), "gbRestorepath");
    auto* targetColumn = new QVBoxLayout(target);
    targetColumn->setSpacing(4);
    targetColumn->addWidget(
        named(new QRadioButton(QStringLiteral("Oryginalna lokalizacja (nadpis istniejących plików)"), target),
              "rbOrigpath"));
    targetColumn->addWidget(named(new QRadioButton(QStringLiteral("Inna lokalizacja:"), target), "rbOtherPath"));
    auto* pathRow = new QHBoxLayout;
    pathRow->setSpacing(4);
    pathRow->addWidget(named(new QLineEdit(target), "EdPath"), 1);
    QPushButton* browse = button("WskazFolder", "...", target);
    browse->setFixedWidth(32);
    browse->setToolTip(QString::fromUtf8(texts::kChooseAnyFolder));
    pathRow->addWidget(browse);
    targetColumn->addLayout(pathRow);
    targetColumn->addWidget(
        named(new QCheckBox(QStringLiteral("(łącznie z oryginalnymi ścieżkami)"), target), "CbFullPath"));
    targetColumn->addStretch();
    options->addWidget(target, 1);
    bodyColumn->addLayout(options);

    auto* progress = named(new QProgressBar(body), "ProgressBar1");
    progress->setTextVisible(false);
    progress->setMaximumHeight(12);
    QSizePolicy keepPlace = progress->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);  // the window does not jump when a restore ends
    progress->setSizePolicy(keepPlace);
    bodyColumn->addWidget(progress);
    auto* status = named(new QLabel(body), "Label1");
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Fixed at two text lines plus 2 pixels, so a longer status wraps inside the label instead of
    // resizing the window.
    status->setFixedHeight(2 * status->fontMetrics().lineSpacing() + 2);
    bodyColumn->addWidget(status);

    auto* commands = new QHBoxLayout;
    commands->setSpacing(6);
    QPushButton* restore = button("Button3", "Odzyskaj pliki z wybranej kopii", body);
    QPushButton* cancel = button("Button6", "Anuluj odzyskiwanie", body);
    QPushButton* close = button("Button7", "Zamknij", body);
    commands->addWidget(restore);
    commands->addWidget(cancel);
    commands->addStretch();
    commands->addWidget(close);
    for (QPushButton* command : {restore, cancel, close}) command->setMinimumHeight(25);
    bodyColumn->addLayout(commands);
    outer->addWidget(body);

    // Backups by hand; a double click on the archive's title shows it.
    auto* panel = named(new QFrame(this), "Panel3");
    panel->setFrameShape(QFrame::StyledPanel);
    auto* panelRow = new QHBoxLayout(panel);
    panelRow->setContentsMargins(8, 8, 8, 8);
    panelRow->setSpacing(10);
    auto* backupList = named(new QListWidget(panel), "FileListBox");
    backupList->setMinimumHeight(140);
    panelRow->addWidget(backupList, 1);
    auto* panelColumn = new QVBoxLayout;
    panelColumn->setSpacing(4);
    panelColumn->addWidget(button("Tworzenie", "Tworzenie...", panel));
    panelColumn->addWidget(button("DodajWszystko", "Dodaj wszystko z folderu (nie korzystane)", panel));
    panelColumn->addWidget(button("KasowanieListy", "Kasowanie listy (nie korzystane)", panel));
    panelColumn->addWidget(button("BtnCancel", "Anulowanie", panel));
    panelColumn->addWidget(radioGroup("rgBackupMode", "Backup mode", kBackupModes, panel));
    panelColumn->addWidget(named(new QCheckBox(QStringLiteral("SaveFileID"), panel), "CbSaveFileID"));
    panelColumn->addStretch();
    panelRow->addLayout(panelColumn);
    // Hidden at the start; because the outer layout fixes the size, showing the panel grows the
    // window.
    panel->hide();
    outer->addWidget(panel);

    // A read-only line edit has no click signal, so eventFilter watches its mouse events.
    m_title->installEventFilter(this);
    setTabOrder(m_archives, restore);
}

void AdvancedRestoreWindow::connectHandlers()
{
    // Each button's object name paired with the TForm9 handler it runs.
    const std::pair<const char*, void (TForm9::*)()> commands[] = {
        {"Button3", &TForm9::Button3Click},
        {"Button6", &TForm9::Button6Click},
        {"Button7", &TForm9::Button7Click},
        {"BtnCancel", &TForm9::BtnCancelClick},
        {"WskazFolder", &TForm9::WskazFolderClick},
        {"Tworzenie", &TForm9::TworzenieClick},
        {"DodajWszystko", &TForm9::DodajWszystkoClick},
        {"KasowanieListy", &TForm9::KasowanieListyClick},
    };
    for (const auto& [name, handler] : commands) {
        // The member pointer is copied into the lambda, so each connection keeps its own handler
        // after the loop.
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, click = handler] { run([&] { (m_form.*click)(); }); });
    }
    // A click on the row that is already current changes nothing in the
    // list, yet shows that archive when the folder was re-read since.
    connect(m_archives, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // Setting ItemIndex here passes the click on even when the row did not change.
        // FileListBox1Click still runs only when this row is not m_archiveShown, which showModal
        // resets to -1.
        m_form.state().FileListBox1.ItemIndex = m_archives->row(item);
        userChanged("FileListBox1");
    });
}

void AdvancedRestoreWindow::userChanged(std::string_view control)
{
    if (control == "FileListBox1") {
        // A click changes both the selection and the current row: one reading.
        const int current = m_form.state().FileListBox1.ItemIndex;
        // A negative row means nothing is chosen. Example: clicking row 2 while row 0 shows
        // reports twice. The first call sets m_archiveShown to 2 and loads the archive; the second
        // sees 2 == 2 and returns.
        if (current < 0 || current == m_archiveShown) return;
        m_archiveShown = current;
        run([&] { m_form.FileListBox1Click(); });
    } else if (control == "rbOrigpath") {
        run([&] { m_form.rbOrigpathClick(); });
    } else if (control == "rbOtherPath") {
        run([&] { m_form.rbOtherPathClick(); });
    }
}

bool AdvancedRestoreWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_title) {
        const QEvent::Type type = event->type();
        const bool left = (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
                          static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        // Qt delivers a double click as a press followed by a double-click event, so a double
        // click runs Edit2Click and then Edit2DblClick.
        if (left && type == QEvent::MouseButtonPress) run([&] { m_form.Edit2Click(); });
        if (left && type == QEvent::MouseButtonDblClick) run([&] { m_form.Edit2DblClick(); });
    }
    // The event is never consumed, so the line edit still receives it.
    return QDialog::eventFilter(watched, event);
}

void AdvancedRestoreWindow::render()
{
    m_binder->render();
    // done() ends the modal loop without passing through reject(), so Button7Click does not run a
    // second time.
    if (!m_form.state().Visible && isVisible()) done(QDialog::Rejected);
}

void AdvancedRestoreWindow::showModal()
{
    // Visible is set before FormShow, so the logic can clear it to cancel the showing; runModal is
    // then skipped.
    m_form.state().Visible = true;
    m_archiveShown = -1;  // FormShow re-reads the folder
    run([&] { m_form.FormShow(); });
    placeOnScreen();
    m_archives->setFocus();
    if (m_form.state().Visible) m_windows.runModal(*this, [this] { render(); });
    // Cleared however the loop ended, so the state never reports a visible window after return.
    m_form.state().Visible = false;
}

void AdvancedRestoreWindow::reject()
{
    // The dialog closes only if Button7Click clears Visible, which render() then turns into
    // done(). QDialog::reject is not called.
    run([&] { m_form.Button7Click(); });
}

void AdvancedRestoreWindow::placeOnScreen()
{
    // adjustSize comes first, so size() reflects the fixed layout, including the panel when it
    // shows.
    adjustSize();
    QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, the window stays where Qt placed it.
    if (screen == nullptr) return;
    QRect placed(QPoint(), size());
    placed.moveCenter(screen->availableGeometry().center());
    move(placed.topLeft());
}

}  // namespace zmk::window
