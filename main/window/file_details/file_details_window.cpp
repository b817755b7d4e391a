/*
 * Builds the frameless, modal, always-on-top window that shows one found file's details. setupUi
 * creates every widget under the object name the logic's control table uses, so it must run before
 * the ControlBinder is made, since the binder looks widgets up by name only once. The binder then
 * carries state both ways. connectHandlers sends button clicks, the timer, hovers and the
 * mail-link click to TForm8 through run(). render() shows the state and also draws what the table
 * does not cover: risk badges, category icon and commonness text. The window paints its own cached
 * background and is dragged by its header strip.
 */
#include "main/window/file_details/file_details_window.h"

#include <algorithm>
#include <utility>

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "main/results/application_title.h"
#include "main/window/control_widgets.h"
#include "main/window/dialog_widgets.h"
#include "main/window/qt_dialogs.h"

namespace zmk::window {
namespace {

// Fixed with setFixedSize, so the cached background never needs redrawing for a new size.
constexpr int kWidth = 467;
constexpr int kHeight = 440;
// The background's dark strip with the title; the window is dragged by it.
constexpr int kHeaderHeight = 36;

// Sizes and colours fit the background picture: a teal strip on top and a
// light card (8, 46, 450 × 385) under the fields.
constexpr const char* kLook = R"(
QLabel { color: #1d2b36; }
QLabel[role="caption"] { color: #5b6b78; }
QLabel#Label9, QLabel#Label14 { font-weight: bold; }
QLabel#Label18 { color: #ffffff; }
QLabel#LabelWyslijRaport { color: #d00000; font-weight: bold; }
QFrame#separator { color: #d3dde6; }
QFrame#descriptionBox { background: #ffffff; border: 1px solid #cfd9e2; border-radius: 4px; }
QScrollArea#descriptionScroll { background: transparent; border: none; }
QLineEdit#Nazwa {
    color: #ffffff; background: #000000; border: 1px solid #3b4a55; border-radius: 3px;
    padding: 2px 5px; selection-background-color: #1f7a8c;
}
QProgressBar#Spotykalnosc {
    color: #1d2b36; background: #ffffff; border: 1px solid #b9c7d2; border-radius: 3px;
    text-align: center; max-height: 14px;
}
QProgressBar#Spotykalnosc::chunk { background: #7cc2cf; border-radius: 2px; }
QPushButton#Button4, QPushButton#Button5 {
    color: #ffffff; background: rgba(255, 255, 255, 30); font-weight: bold;
    border: 1px solid rgba(255, 255, 255, 90); border-radius: 3px;
    min-width: 26px; max-width: 26px; min-height: 20px; max-height: 20px; padding: 0;
}
QPushButton#Button4:hover, QPushButton#Button5:hover { background: rgba(255, 255, 255, 60); }
QPushButton#Button4:pressed, QPushButton#Button5:pressed { background: rgba(0, 0, 0, 50); }
QPushButton#Button4:disabled, QPushButton#Button5:disabled {
    color: rgba(255, 255, 255, 80); border-color: rgba(255, 255, 255, 40); background: transparent;
}
)";

// Maps the logic's category to a resource path. None, or any value not listed, gives null, and
// renderCategoryIcon then hides the icon.
const char* categoryPicture(CategoryIcon icon)
{
    switch (icon) {
    case CategoryIcon::None: return nullptr;
    case CategoryIcon::Typ_Internet: return ":/images/typ_internet.svg";
    case CategoryIcon::Typ_Temp: return ":/images/typ_temp.svg";
    case CategoryIcon::Typ_Raport: return ":/images/typ_raport.svg";
    case CategoryIcon::Typ_Antywirus: return ":/images/typ_antywirus.svg";
    case CategoryIcon::Typ_Rejestr: return ":/images/typ_rejestr.svg";
    case CategoryIcon::Typ_Kopia: return ":/images/typ_kopia.svg";
    case CategoryIcon::Typ_Info: return ":/images/typ_info.svg";
    case CategoryIcon::Typ_Recent: return ":/images/typ_recent.svg";
    case CategoryIcon::Typ_Media: return ":/images/typ_media.svg";
    }
    return nullptr;
}

// A picture of the resources at that size; empty when it is missing.
QPixmap picture(const QString& path, QSize size, qreal pixelRatio)
{
    // Drawn at the screen's pixel ratio, so on a 2× screen a 16×16 request yields 32×32 pixels.
    return QIcon(path).pixmap(size, pixelRatio);
}

// One line that never widens the window: what does not fit is elided.
class ElidedLabel : public QLabel {
  public:
    // Ignored horizontal policy: the layout sets the width, and a long name never widens the grid.
    ElidedLabel(Qt::TextElideMode mode, QWidget* parent) : QLabel(parent), m_mode(mode)
    {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    // A zero width hint keeps long text from asking the layout for room.
    QSize sizeHint() const override { return {0, lineHeight()}; }
    QSize minimumSizeHint() const override { return {0, lineHeight()}; }

  protected:
    // text() keeps the whole string. Only painting elides it, so renderText's comparison with the
    // full text still holds.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect area = contentsRect();
        // Elided anew on each paint to the current width, so a resize needs no new text.
        const QString shown = fontMetrics().elidedText(text(), m_mode, area.width());
        style()->drawItemText(&painter, area, (alignment() | Qt::AlignVCenter).toInt(), palette(), isEnabled(),
                              shown, foregroundRole());
    }

  private:
    // The height of one line plus margins, so the row never grows for a long text.
    int lineHeight() const
    {
        const QMargins margins = contentsMargins();
        return fontMetrics().height() + margins.top() + margins.bottom();
    }

    Qt::TextElideMode m_mode;
};

// The background image is drawn with SVG or a fallback fill.
QPixmap drawBackground(QSize size, qreal pixelRatio)
{
    // Sized in device pixels and then tagged with the ratio, so the painter works in logical
    // units. At ratio 1.5, the 467×440 window gives a pixmap of about 700×660.
    QPixmap background(size * pixelRatio);
    background.setDevicePixelRatio(pixelRatio);
    QPainter painter(&background);
    QSvgRenderer renderer(QStringLiteral(":/images/szczegoly_tlo.svg"));
    const QRectF area(QPointF(0, 0), QSizeF(size));
    if (renderer.isValid()) {
        renderer.render(&painter, area);
    } else {
        // Without the picture the strip still carries the white header texts.
        painter.fillRect(area, QColor(0xf3, 0xf6, 0xf8));
        // Only the header band; its white texts need the dark teal beneath them.
        painter.fillRect(QRectF(0, 0, size.width(), kHeaderHeight), QColor(0x17, 0x68, 0x7a));
    }
    return background;
}

}  // namespace

// The constructor runs in a fixed order: build the widgets, bind them by name, connect the
// handlers, then show the initial state.
FileDetailsWindow::FileDetailsWindow(zmk::TForm8& form, OpenWindows& windows, QWidget* parent)
    : QDialog(parent), m_form(form), m_windows(windows)
{
    setupUi();
    // A user edit lands in the state first, then userChanged may run a handler.
    m_binder = std::make_unique<ControlBinder<TForm8State>>(
        *this, m_form.state(), form8Controls(), [this](std::string_view control) { userChanged(control); });
    connectHandlers();
    render();
}

FileDetailsWindow::~FileDetailsWindow() = default;

void FileDetailsWindow::setupUi()
{
    // findControl checks the root's own name first, so the window itself can be the "Form8"
    // control.
    setObjectName(QStringLiteral("Form8"));
    // No title bar; the window system still lists it, under the application's title.
    setWindowTitle(QString::fromUtf8(zmk::kApplicationTitle));
    // Frameless, so the header strip serves as the title bar for dragging, handled in
    // mousePressEvent.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    setWindowIcon(QIcon(QStringLiteral(":/images/zamiatek.svg")));
    setStyleSheet(QString::fromUtf8(kLook));
    // Used for the badge pixmaps made below. The category icon asks for the ratio again at render
    // time.
    const qreal ratio = devicePixelRatioF();

    // On the strip, right of the title: the position and the step buttons.
    auto* header = named(new QWidget(this), "header");
    // Placed by absolute geometry outside the body layout. The body's top margin leaves this strip
    // free.
    header->setGeometry(0, 0, kWidth, kHeaderHeight);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(12, 0, 10, 0);
    headerRow->setSpacing(4);
    headerRow->addStretch();
    auto* position = named(new QLabel(header), "Label18");
    position->setTextFormat(Qt::PlainText);
    headerRow->addWidget(position);
    headerRow->addSpacing(10);
    QPushButton* previous = button("Button4", "/\\", header);
    previous->setToolTip(QStringLiteral("Poprzedni znaleziony plik"));
    QPushButton* next = button("Button5", "\\/", header);
    next->setToolTip(QStringLiteral("Następny znaleziony plik."));
    headerRow->addWidget(previous);
    headerRow->addWidget(next);

    auto* body = new QVBoxLayout(this);
    // The top margin is the header's height plus a gap, so the fields begin under the strip.
    body->setContentsMargins(20, kHeaderHeight + 17, 20, 18);
    body->setSpacing(8);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(3);
    fields->setColumnStretch(1, 1);
    int row = 0;
    // Each call adds a caption and its value at the next row and advances the counter shared with
    // the rows added by hand below.
    const auto addRow = [&](const char* text, QWidget* value) {
        fields->addWidget(caption(text, this), row, 0);
        fields->addWidget(value, row, 1);
        ++row;
    };
    // Object names such as Label9 serve twice: the style sheet rules above and the binder's
    // lookup.
    addRow("Nazwa pliku:", named(new ElidedLabel(Qt::ElideMiddle, this), "Label9"));
    addRow("Typ pliku:", named(new ElidedLabel(Qt::ElideRight, this), "Label10"));
    addRow("Rozmiar:", named(new ElidedLabel(Qt::ElideRight, this), "Label11"));
    // Kept so the event filter can tell its hovers apart from others.
    m_location = named(new ElidedLabel(Qt::ElideMiddle, this), "Label12");
    addRow("Lokalizacja:", m_location);

    // The three badges share one place; at most one shows.
    auto* risk = new QWidget(this);
    auto* riskRow = new QHBoxLayout(risk);
    riskRow->setContentsMargins(0, 0, 0, 0);
    riskRow->setSpacing(6);
    // All badges share one 16×16 spot. render() sets each one's visibility from state.riskIcons.
    auto* badges = new QWidget(risk);
    badges->setFixedSize(16, 16);
    const std::pair<const char*, const char*> riskPictures[] = {
        {"Alert_Niski", ":/images/alert_niski.svg"},
        {"Alert_Sredni", ":/images/alert_sredni.svg"},
        {"Alert_Wysoki", ":/images/alert_wysoki.svg"},
    };
    for (std::size_t level = 0; level < m_riskIcons.size(); ++level) {
        QLabel* badge = named(new QLabel(badges), riskPictures[level].first);
        badge->setGeometry(0, 0, 16, 16);
        badge->setPixmap(picture(QString::fromLatin1(riskPictures[level].second), {16, 16}, ratio));
        // Hidden until the first render decides which badge, if any, shows.
        badge->hide();
        m_riskIcons[level] = badge;
    }
    riskRow->addWidget(badges);
    riskRow->addWidget(named(new ElidedLabel(Qt::ElideRight, risk), "Label14"), 1);
    addRow("Poziom ryzyka:", risk);

    addRow("Data modyfikacji:", named(new ElidedLabel(Qt::ElideRight, this), "Label15"));
    addRow("Atrybuty:", named(new ElidedLabel(Qt::ElideRight, this), "Label16"));

    // The risk comments run to two lines.
    auto* comment = named(new QLabel(this), "Label13");
    comment->setTextFormat(Qt::PlainText);
    comment->setWordWrap(true);
    comment->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Two lines of the current font plus 2 pixels. The height is fixed, so a longer comment is
    // clipped rather than moving the rows below.
    comment->setFixedHeight(2 * comment->fontMetrics().lineSpacing() + 2);
    QLabel* commentCaption = caption("Komentarz:", this);
    fields->addWidget(commentCaption, row, 0, Qt::AlignTop);
    fields->addWidget(comment, row, 1);
    ++row;

    auto* separator = named(new QFrame(this), "separator");
    separator->setFrameShape(QFrame::HLine);
    // Spans both columns, then advances the row.
    fields->addWidget(separator, row++, 0, 1, 2);

    m_signature = named(new ElidedLabel(Qt::ElideRight, this), "Label21");
    addRow("Sygnatura:", m_signature);
    m_commonness = named(new QProgressBar(this), "Spotykalnosc");
    // Range 0 to 100; render() sets the shown text separately through setFormat.
    m_commonness->setRange(0, 100);
    m_commonness->setTextVisible(true);
    addRow("Spotykalność:", m_commonness);
    body->addLayout(fields);

    // The description, with its category icon left and the unknown-file
    // picture right; the mail link under it shows for unknown files.
    auto* box = named(new QFrame(this), "descriptionBox");
    auto* boxRow = new QHBoxLayout(box);
    boxRow->setContentsMargins(8, 7, 8, 7);
    boxRow->setSpacing(8);
    m_categoryIcon = named(new QLabel(box), "categoryIcon");
    m_categoryIcon->setFixedSize(16, 16);
    QSizePolicy keepPlace = m_categoryIcon->sizePolicy();
    // RetainSizeWhenHidden keeps the 16-pixel slot when hidden.
    keepPlace.setRetainSizeWhenHidden(true);  // the text keeps its place from file to file
    m_categoryIcon->setSizePolicy(keepPlace);
    m_categoryIcon->hide();
    boxRow->addWidget(m_categoryIcon, 0, Qt::AlignTop);

    auto* textColumn = new QVBoxLayout;
    textColumn->setSpacing(4);
    auto* scroll = named(new QScrollArea(box), "descriptionScroll");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; setWidget reparents it to the scroll area.
    auto* description = named(new QLabel, "Label17");
    description->setTextFormat(Qt::PlainText);
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scroll->setWidget(description);
    // The box's white shows through the scrolled text.
    description->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    textColumn->addWidget(scroll, 1);
    // Clicks on it are caught in eventFilter, since a plain-text QLabel has no link signal.
    m_mailLink = named(new QLabel(box), "LabelWyslijRaport");
    m_mailLink->setTextFormat(Qt::PlainText);
    m_mailLink->setWordWrap(true);
    m_mailLink->setCursor(Qt::PointingHandCursor);
    textColumn->addWidget(m_mailLink);
    boxRow->addLayout(textColumn, 1);

    auto* unknown = named(new QLabel(box), "Alert_Nieznany");
    unknown->setFixedSize(40, 40);
    unknown->setPixmap(picture(QStringLiteral(":/images/nieznany.svg"), {40, 40}, ratio));
    boxRow->addWidget(unknown, 0, Qt::AlignTop);
    body->addWidget(box, 1);

    auto* nameRow = new QHBoxLayout;
    nameRow->setSpacing(8);
    m_name = named(new QLineEdit(this), "Nazwa");
    m_name->setMinimumHeight(25);
    nameRow->addWidget(m_name, 1);
    // The caption text is cut short to fit the row.
    QPushButton* addToIgnored = button("Button7", "Dodaj do filtra ignorow.", this);
    addToIgnored->setToolTip(
        QStringLiteral("Dodaje ten typ pliku do listy ignorowanych plików (obsługuje znaki wieloznaczne: *, ?)"));
    nameRow->addWidget(addToIgnored);
    body->addLayout(nameRow);

    auto* commands = new QHBoxLayout;
    commands->setSpacing(6);
    QPushButton* open = button("Button6", "Otwórz plik", this);
    QPushButton* location = button("Button2", "Idź do lokalizacji", this);
    QPushButton* descriptions = button("Button3", "Opisy filtrów", this);
    m_close = button("Button1", "Zamknij", this);
    commands->addWidget(open);
    commands->addWidget(location);
    commands->addWidget(descriptions);
    commands->addStretch();
    commands->addWidget(m_close);
    body->addLayout(commands);
    // One minimum height for every command button, so the two button rows line up.
    for (QPushButton* command : {addToIgnored, open, location, descriptions, m_close}) command->setMinimumHeight(25);

    // Controls that only hold values for the logic.
    auto* hidden = named(new QWidget(this), "hiddenControls");
    named(new QLabel(hidden), "Label_Pos");
    named(new QLabel(hidden), "Label_Typ");
    named(new QLineEdit(hidden), "Rozszerzenie");
    hidden->hide();

    // Found by name like the other controls, so the binder's renderTimer starts and stops it from
    // the state.
    named(new QTimer(this), "reportReadyTimer");

    // Tab goes from the name field to the button that uses it.
    setTabOrder(m_name, addToIgnored);
}

void FileDetailsWindow::connectHandlers()
{
    // Object names paired with TForm8 handlers; each button is found again by its name below.
    const std::pair<const char*, void (TForm8::*)()> commands[] = {
        {"Button1", &TForm8::Button1Click}, {"Button2", &TForm8::Button2Click}, {"Button3", &TForm8::Button3Click},
        {"Button4", &TForm8::Button4Click}, {"Button5", &TForm8::Button5Click}, {"Button6", &TForm8::Button6Click},
        {"Button7", &TForm8::Button7Click},
    };
    for (const auto& [name, handler] : commands) {
        // Each click runs its handler inside run().
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
                [this, click = handler] { run([&] { (m_form.*click)(); }); });
    }
    connect(findChild<QTimer*>(QStringLiteral("reportReadyTimer")), &QTimer::timeout, this,
            [this] { run([&] { m_form.reportReadyTimerTimer(); }); });

    // A single filter handles hovers on the location and signature labels and clicks on the mail
    // link.
    for (QLabel* label : {m_location, m_signature, m_mailLink}) label->installEventFilter(this);
    // Without tracking, MouseMove arrives only while a button is held.
    m_location->setMouseTracking(true);
    m_signature->setMouseTracking(true);
}

// Only the name field has a handler. Other user changes are already in the state and need nothing
// more.
void FileDetailsWindow::userChanged(std::string_view control)
{
    if (control != "Nazwa") return;
    // The logic lower-cases what was typed; the cursor stays where the user typed.
    const int cursor = m_name->cursorPosition();
    run([&] { m_form.NazwaChange(m_form.state().Nazwa.text); });
    // Clamped in case the handler shortened the text: a cursor at 7 in a text cut to 5 characters
    // goes to 5.
    m_name->setCursorPosition(std::min<int>(cursor, static_cast<int>(m_name->text().size())));
}

bool FileDetailsWindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == m_location || watched == m_signature) {
        // Enter catches the first hover, and MouseMove repeats the handler while the pointer moves
        // over the label.
        if (type == QEvent::Enter || type == QEvent::MouseMove) {
            run([&] {
                if (watched == m_location)
                    m_form.Label12MouseMove();
                else
                    m_form.Label21MouseMove();
            });
        }
    } else if (watched == m_mailLink && type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release inside the label counts as a click. Pressing and dragging off before release
        // cancels it.
        if (mouse->button() == Qt::LeftButton && m_mailLink->rect().contains(mouse->position().toPoint())) {
            run([&] { m_form.LabelWyslijRaportClick(); });
            // Consumed, so the label does no further handling of the release.
            return true;
        }
    }
    // Everything else, including the hover events above, goes on to the base class unchanged.
    return QDialog::eventFilter(watched, event);
}

void FileDetailsWindow::render()
{
    // The binder goes first; the lines below draw what the control table does not hold.
    m_binder->render();
    const TForm8State& state = m_form.state();
    for (std::size_t level = 0; level < m_riskIcons.size(); ++level)
        renderVisible(*m_riskIcons[level], state.riskIcons[level]);
    renderCategoryIcon();
    const QString commonness = qt(state.spotykalnoscText());
    // Set only on change, so an unchanged text costs no repaint.
    if (m_commonness->format() != commonness) m_commonness->setFormat(commonness);
    // done() closes the dialog without calling the reject() override, so Button1Click does not run
    // again.
    if (!state.Visible && isVisible()) done(QDialog::Rejected);
}

void FileDetailsWindow::renderCategoryIcon()
{
    const CategoryIcon icon = m_form.state().categoryIcon;
    // The pixmap is loaded only when the category changes between renders.
    if (m_shownCategory == icon) return;
    m_shownCategory = icon;
    const char* path = categoryPicture(icon);
    if (path == nullptr) {
        m_categoryIcon->clear();
        m_categoryIcon->hide();
        return;
    }
    // Loaded at the current pixel ratio, which may differ from the one setupUi used if the window
    // has moved screens.
    m_categoryIcon->setPixmap(picture(QString::fromLatin1(path), {16, 16}, devicePixelRatioF()));
    m_categoryIcon->show();
}

// FormShow fills the state first. The window is then placed and focused before the modal run,
// which renders after each event it handles.
void FileDetailsWindow::showModal()
{
    run([&] { m_form.FormShow(); });
    centreOnScreen();
    m_close->setFocus();
    m_windows.runModal(*this, [this] { render(); });
}

void FileDetailsWindow::reject()
{
    // Escape and the close request go through the logic's close button. The dialog closes only
    // when the state's Visible turns false and render() calls done().
    run([&] { m_form.Button1Click(); });
}

// At every opening, the step buttons' too: centred on the screen of the main
// window (the whole screen, as the window stays on top of everything).
void FileDetailsWindow::centreOnScreen()
{
    // The parent's top-level window decides the screen; with no parent, the primary screen is
    // used.
    const QWidget* over = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    QScreen* screen = over != nullptr ? over->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    QRect placed(QPoint(), size());
    // Centred on the full screen geometry, which includes taskbars.
    placed.moveCenter(screen->geometry().center());
    move(placed.topLeft());
}

void FileDetailsWindow::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    // Redrawn only when there is no pixmap yet or the pixel ratio has changed, such as after a
    // move to another screen.
    if (m_background.isNull() || m_background.devicePixelRatio() != ratio) m_background = drawBackground(size(), ratio);
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_background);
}

void FileDetailsWindow::mousePressEvent(QMouseEvent* event)
{
    // Only a left press in the header strip starts a drag; other presses go to the dialog.
    if (event->button() == Qt::LeftButton && event->position().y() < kHeaderHeight) {
        // The window system's own move is tried first. The offset below is the fallback when it
        // reports failure.
        if (windowHandle() != nullptr && windowHandle()->startSystemMove()) return;
        // The offset from the frame's top-left corner keeps the grabbed point under the pointer
        // while moving.
        m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    QDialog::mousePressEvent(event);
}

void FileDetailsWindow::mouseMoveEvent(QMouseEvent* event)
{
    // Set only by the fallback drag, so ordinary moves pass through.
    if (m_dragOffset) {
        move(event->globalPosition().toPoint() - *m_dragOffset);
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void FileDetailsWindow::mouseReleaseEvent(QMouseEvent* event)
{
    // Any release ends a fallback drag.
    m_dragOffset.reset();
    QDialog::mouseReleaseEvent(event);
}

}  // namespace zmk::window
