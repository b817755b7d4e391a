#include "monitor/window/monitor_window.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSvgRenderer>

#include "main/window/control_widgets.h"
#include "main/window/place_widget.h"
#include "main/window/text_fader.h"
#include "monitor/window_shape.h"

namespace zmk::window {
namespace {

constexpr int kWidth = 334;
constexpr int kHeight = 152;
constexpr const char* kBackground = ":/images/monitor_tlo.svg";
constexpr int kCounterRight = 252;  // where the level icons begin

// A verdict line that names a long path (a Linux home folder, say) would not
// fit the fading lines' box: the path is cut in the middle, as much as it
// takes for the line, wrapped at its words, to fit.
QString fittedLine(const QString& line, const QString& path, const QFont& font, const QRect& box)
{
    const QFontMetrics metrics(font);
    const auto fits = [&](const QString& text) {
        const QRect needed = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text);
        return needed.width() <= box.width() && needed.height() <= box.height();
    };
    if (path.isEmpty() || !line.contains(path) || fits(line)) return line;
    QString shortest = line;
    for (int width = box.width(); width >= metrics.horizontalAdvance(QStringLiteral("/…/")); width -= 8) {
        QString shortened = line;
        shortened.replace(path, metrics.elidedText(path, Qt::ElideMiddle, width));
        if (fits(shortened)) return shortened;
        shortest = shortened;
    }
    return shortest;
}

QImage backgroundPicture()
{
    QImage picture(kWidth, kHeight, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    QSvgRenderer(QString::fromLatin1(kBackground)).render(&painter);
    return picture;
}


// A window manager keeps a window it maps at least partly on the screen, so one
// shown off the screen would peek out before it slides. Placed by its screen,
// the window is left to no window manager: it appears nowhere until it slides in
// and goes exactly where it is moved. It stays on top all the same.
Qt::WindowFlags monitorWindowFlags()
{
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool;
    if constexpr (kMonitorPlacement == MonitorPlacement::AvailableArea) flags |= Qt::X11BypassWindowManagerHint;
    return flags;
}

ScreenArea screenArea(const QRect& rect)
{
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

QLabel* levelIcon(QWidget* parent, const char* name, const char* picture, QRect geometry)
{
    auto* icon = place<QLabel>(parent, name, geometry);
    icon->setPixmap(QIcon(QString::fromLatin1(picture)).pixmap(64, 64));
    icon->setAlignment(Qt::AlignCenter);
    icon->hide();
    return icon;
}

QIcon trayPicture(const std::optional<monitor::LevelIcon>& level)
{
    if (!level) return QIcon(QStringLiteral(":/images/zamiatek.svg"));
    switch (*level) {
    case monitor::LevelIcon::Ikona_Niski: return QIcon(QStringLiteral(":/images/alert_niski.svg"));
    case monitor::LevelIcon::Ikona_Sredni: return QIcon(QStringLiteral(":/images/alert_sredni.svg"));
    case monitor::LevelIcon::Ikona_Wysoki: return QIcon(QStringLiteral(":/images/alert_wysoki.svg"));
    }
    return {};
}

}  // namespace

MonitorWindow::MonitorWindow(Platform& platform, UserDialogs& dialogs, int desktopWidth)
    : QWidget(nullptr, monitorWindowFlags()),
      m_form(platform, dialogs, *this),
      m_desktopWidth(desktopWidth),
      m_position(monitorWindowPosition(desktopWidth))
{
    if constexpr (kMonitorPlacement == MonitorPlacement::AvailableArea) {
        if (const QScreen* screen = QApplication::primaryScreen())
            placeIn(screenArea(screen->geometry()), screenArea(screen->availableGeometry()));
    }
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QStringLiteral("Monitor Czystości Dysku - Zamiatek 9"));
    setFixedSize(kWidth, kHeight);
    QFont small = font();  // the window's texts are small: 8 points unless a label says otherwise
    small.setPointSize(8);
    setFont(small);
    buildWidgets();
    m_binder = std::make_unique<ControlBinder<monitor::MonitorState>>(*this, m_form.state(), monitor::monitorControls(),
                                                                       nullptr);
    wire();
    m_slide.setInterval(kSlideStepMs);
    connect(&m_slide, &QTimer::timeout, this, [this] { slideStep(); });
}

MonitorWindow::~MonitorWindow() = default;

void MonitorWindow::buildWidgets()
{
    auto* picture = place<QLabel>(this, "CoolForm", rect());
    picture->setPixmap(QPixmap::fromImage(backgroundPicture()));
    picture->setMouseTracking(true);
    picture->installEventFilter(this);

    auto* headline = place<QLabel>(this, "Label_Info1", {8, 8, 321, 13});
    headline->setAlignment(Qt::AlignCenter);
    headline->setStyleSheet(QStringLiteral("font-weight: bold; color: rgb(0,0,151); background: transparent;"));

    m_fader = new TextFader({}, this, 9000, 1000);  // a line fades in over a second and stays 8 s
    m_fader->setObjectName(QStringLiteral("Label_Info2"));
    m_fader->setGeometry(8, 30, 241, 67);
    m_fader->setStyleSheet(QStringLiteral("font-weight: bold; color: white;"));
    QFont bold = m_fader->font();
    bold.setBold(true);
    m_fader->setFont(bold);
    QPalette white = m_fader->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_fader->setPalette(white);
    m_fader->setMouseTracking(true);
    m_fader->installEventFilter(this);

    // The counter follows its caption, whatever the caption's width in the system's font,
    // with room for six digits before the level icons.
    const QString captionText = QStringLiteral("Niepotrzebnych plików:");
    QFont captionFont = font();
    captionFont.setBold(true);
    const QFontMetrics captionMetrics(captionFont);
    const int captionWidth = captionMetrics.horizontalAdvance(captionText) + 2;
    auto* caption = place<QLabel>(this, "Label3", {8, 102, captionWidth, std::max(13, captionMetrics.height())}, captionText);
    caption->setStyleSheet(QStringLiteral("font-weight: bold; color: white; background: transparent;"));
    const int counterLeft = 8 + captionWidth + 4;
    auto* counter = place<QLabel>(this, "LabelPlikowNaDysku", {counterLeft, 99, kCounterRight - counterLeft, 20});
    counter->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A light red: pure red does not read on the picture's dark blue.
    counter->setStyleSheet(QStringLiteral("font-weight: bold; color: #ff8080; font-size: 10pt; background: transparent;"));

    levelIcon(this, "Ikona_Niski", ":/images/alert_niski.svg", {256, 39, 70, 70});
    levelIcon(this, "Ikona_Wysoki", ":/images/alert_wysoki.svg", {256, 39, 70, 70});
    levelIcon(this, "Ikona_Sredni", ":/images/alert_sredni.svg", {264, 39, 70, 70});

    const struct {
        const char* name;
        const char* caption;
        QRect geometry;
    } buttons[] = {{"SpeedButton6", "Zamiataj", {9, 128, 65, 23}},
                   {"SpeedButton1", "Jakie to pliki ?", {74, 128, 104, 23}},  // room for the bold caption
                   {"SpeedButton8", "Zamknij", {178, 128, 65, 23}}};
    for (const auto& made : buttons) {
        auto* button = place<QPushButton>(this, made.name, made.geometry, QString::fromUtf8(made.caption));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { font-family: Arial; font-weight: bold; color: rgb(225,242,255);"
                                             " border: none; background: transparent; }"
                                             "QPushButton:hover { text-decoration: underline; }"));
        button->setMouseTracking(true);
        button->installEventFilter(this);
    }
    for (const char* name : {"TimerWysun", "ZamknijMonitor", "handOffTimer", "stopTimer"}) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
    }
}

void MonitorWindow::wire()
{
    monitor::TSearchForm& f = m_form;
    const auto onButton = [this](const char* name, std::function<void()> handler) {
        auto* button = findChild<QAbstractButton*>(QString::fromLatin1(name));
        connect(button, &QAbstractButton::clicked, this, [this, handler] { run(handler); });
    };
    onButton("SpeedButton6", [&f] { f.SpeedButton6Click(); });
    onButton("SpeedButton1", [&f] { f.SpeedButton1Click(); });
    onButton("SpeedButton8", [&f] { f.SpeedButton8Click(); });
    const auto onTimer = [this](const char* name, std::function<void()> handler) {
        auto* timer = findChild<QTimer*>(QString::fromLatin1(name));
        connect(timer, &QTimer::timeout, this, [this, handler] { run(handler); });
    };
    onTimer("TimerWysun", [&f] { f.TimerWysunTimer(); });
    onTimer("ZamknijMonitor", [&f] { f.ZamknijMonitorTimer(); });
    onTimer("handOffTimer", [&f] { f.handOffTimerTimer(); });
    onTimer("stopTimer", [&f] { f.stopTimerTimer(); });

    m_tray = new QSystemTrayIcon(trayPicture(std::nullopt), this);
    m_tray->setObjectName(QStringLiteral("Tray"));
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupTray"));
    const auto entry = [&](const char* caption, std::function<void()> handler) {
        QAction* action = menu->addAction(QString::fromUtf8(caption));
        connect(action, &QAction::triggered, this, [this, handler] { run(handler); });
    };
    entry("Pokaż pliki", [&f] { f.PokazPlikiClick(); });
    menu->addSeparator();
    entry("Zatrzymaj", [&f] { f.ZatrzymajClick(); });
    entry("Wyłącz", [&f] { f.WylaczClick(); });
    m_tray->setContextMenu(menu);
    m_tray->show();
}

monitor::MonitorStart MonitorWindow::create()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    applyShape();
    QApplication::restoreOverrideCursor();
    const monitor::MonitorStart start = m_form.FormCreate();
    render();
    return start;
}

void MonitorWindow::applyShape()
{
    // The shape goes through its file, as it is kept between the two steps of start-up.
    const QImage picture = backgroundPicture();
    const std::string file = m_form.programFolderFile(std::string(kShapeFileName));
    writeShapeFile(file, shapeFromPicture(picture.width(), picture.height(), [&picture](int x, int y) {
                       return static_cast<std::uint32_t>(picture.pixel(x, y) & 0xFFFFFF);
                   }));
    const ShapeFileReading shape = readShapeFile(file);
    if (!shape.hasShape()) return;
    QRegion region;
    for (const ShapeRect& r : shape.rects) region += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    setMask(region);
}

void MonitorWindow::placeIn(const ScreenArea& screen, const ScreenArea& available)
{
    m_position = monitorWindowPosition(screen, available);
}

void MonitorWindow::showAtStart()
{
    if constexpr (kMonitorPlacement == MonitorPlacement::AvailableArea) {
        move(m_position.startLeft, m_position.top.value_or(y()));
    } else if (m_position.top) {
        // The table's top suits the usual height of each width; on a lower desktop
        // (1280 x 800, say) the window is lifted until it fits, or nobody would see it.
        int top = *m_position.top;
        if (const QScreen* screen = QApplication::primaryScreen())
            top = std::min(top, screen->availableVirtualGeometry().bottom() + 1 - kHeight);
        move(m_position.startLeft, top);
    }
    show();
}

void MonitorWindow::run(const std::function<void()>& handler)
{
    handler();
    render();
}

void MonitorWindow::render()
{
    m_binder->render();
    const monitor::FadingText& lines = m_form.state().Label_Info2;
    QStringList texts;
    for (const std::string& line : lines.lines) texts.append(QString::fromStdString(line));
    if (texts != m_faderLines) {  // fitted once, not on every call of the walk
        m_faderLines = texts;
        const QString drive = QString::fromStdString(m_form.state().LabelDysk.text);
        for (QString& text : texts) text = fittedLine(text, drive, m_fader->font(), m_fader->rect());
        m_fader->setLines(texts);
    }
    m_fader->setRunning(lines.running);
    renderTray();
}

void MonitorWindow::renderTray()
{
    const std::optional<monitor::LevelIcon> level = m_form.state().trayIcon;
    if (m_tray && (!m_trayShown || *m_trayShown != level)) {
        m_tray->setIcon(trayPicture(level));
        m_trayShown = level;
    }
}

void MonitorWindow::callsWaiting()
{
    QMetaObject::invokeMethod(this, [this] { run([this] { m_form.runWaitingCalls(); }); }, Qt::QueuedConnection);
}

void MonitorWindow::slideIn()
{
    raise();  // over whatever opened since the start
    slide(slideInLefts(m_position), false);
}

void MonitorWindow::slideOutAndEnd()
{
    slide(slideOutLefts(m_position), true);
}

void MonitorWindow::endProgram()
{
    m_end();
}

// One pixel a step on a timer, so that the window and the walker's calls go on meanwhile.
void MonitorWindow::slide(std::vector<int> lefts, bool endAfter)
{
    m_slideLefts = std::move(lefts);
    m_slideNext = 0;
    m_endAfterSlide = endAfter;
    m_slide.start();
}

void MonitorWindow::slideStep()
{
    if (m_slideNext < m_slideLefts.size()) {
        const int left = m_slideLefts[m_slideNext++];
        move(left, y());
        m_slid.push_back(left);
        return;
    }
    m_slide.stop();
    if (m_endAfterSlide) endProgram();
}

bool MonitorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseMove) {
        // Moving over the window keeps it: the auto-close timer goes off.
        if (m_form.state().ZamknijMonitor.enabled) run([this] { m_form.mouseMoved(); });
        auto* move = static_cast<QMouseEvent*>(event);
        if (m_dragging && (move->buttons() & Qt::LeftButton))
            this->move(move->globalPosition().toPoint() - m_dragFrom);
    } else if (event->type() == QEvent::MouseButtonPress && watched->objectName() == QLatin1String("CoolForm")) {
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_dragging = true;
            m_dragFrom = press->globalPosition().toPoint() - frameGeometry().topLeft();
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_dragging = false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace zmk::window
