/*
 * Builds the TForm1 window: one list view, styled by kLook and bound to the form's state through
 * ControlBinder, plus a context menu whose three commands call TForm1 handlers. Each command goes
 * through run, which calls the handler and then render, so the list shows whatever the handler
 * changed. showModal renders once before handing the window to OpenWindows::runModal, and it
 * passes render as that call's callback too.
 */
#include "main/window/full_list/full_list_window.h"

#include <QAction>
#include <QListView>
#include <QMenu>
#include <QVBoxLayout>

#include "common/size_text.h"
#include "main/window/control_widgets.h"
#include "main/window/qt_dialogs.h"
#include "main/window/string_list_model.h"

namespace zmk::window {
namespace {

// The caption is filled up with blanks like the program's other titles.
constexpr std::size_t kCaptionLength = 60;

// The selectors match the object name ListBox2 given to the view in setupUi, so renaming the view
// drops this look.
constexpr const char* kLook = R"(
QListView#ListBox2 {
    color: #ffffff; background: #000000; border: none;
    selection-color: #ffffff; selection-background-color: #1f7a8c;
}
QListView#ListBox2::item { padding: 1px 6px; }
)";

}  // namespace

FullListWindow::FullListWindow(zmk::TForm1& form, OpenWindows& windows, QWidget* parent)
    : QDialog(parent), m_form(form), m_windows(windows)
{
    setupUi();
    // The model is set before binding: the binder follows the view's current row through its selection model.
    m_binder = std::make_unique<ControlBinder<TForm1State>>(*this, m_form.state(), form1Controls(), nullptr);
    render();
}

FullListWindow::~FullListWindow()
{
    // The view goes before the binder, which hears of its current row.
    delete m_list;
}

void FullListWindow::setupUi()
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(qt(padTitle(texts::kFullListCaption, kCaptionLength)));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    setSizeGripEnabled(true);
    resize(900, 600);
    setStyleSheet(QString::fromUtf8(kLook));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("ListBox2"));
    // Up to a million paths: one row height for all, no item objects.
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setTextElideMode(Qt::ElideMiddle);
    // The model's parent is the view, so deleting m_list in the destructor frees the model with
    // it.
    m_list->setModel(new StringListModel(m_list));
    layout->addWidget(m_list);

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("PelnaLista"));
    // The member-function pointer is captured by value, so each action keeps its own handler after
    // addCommand returns; run makes a render follow every command.
    const auto addCommand = [this](const char* text, void (TForm1::*handler)()) {
        QAction* action = m_menu->addAction(QString::fromUtf8(text));
        connect(action, &QAction::triggered, this, [this, handler] { run([&] { (m_form.*handler)(); }); });
    };
    addCommand("Uruchom zaznaczony plik", &TForm1::UruchomZaznaczonyPlikClick);
    addCommand("Idź do lokalizacji pliku", &TForm1::IdzDoLokalizacjiPlikuClick);
    m_menu->addSeparator();
    addCommand("Sortuj alfabetycznie listę ", &TForm1::SortujAlfabetycznieClick);

    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area the requested position is in the viewport's coordinates, so it is mapped
    // from the viewport, not from the list itself, to the screen.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
}

void FullListWindow::render()
{
    m_binder->render();
}

void FullListWindow::showModal()
{
    // Rendered before the window is shown, so it opens with the form's current list.
    render();
    m_windows.runModal(*this, [this] { render(); });
}

}  // namespace zmk::window
