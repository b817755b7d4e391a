#pragma once

#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "main/window/control_binder.h"
#include "monitor/monitor_form.h"
#include "monitor/window_position.h"

namespace zmk::window {

class TextFader;

// The monitor window of zmk_mon: borderless, always on top, without a
// taskbar button, shaped by its picture; it slides in from the right edge of
// the desktop with the verdict and out again before the program ends.
class MonitorWindow : public QWidget, public monitor::MonitorView {
    Q_OBJECT

  public:
    static constexpr int kSlideStepMs = 1;  // a pixel a step

    // desktopWidth: the width of all screens together, which places the window
    // where the position table decides; elsewhere the primary screen's available
    // area does. Tests give their own (placeIn).
    MonitorWindow(Platform& platform, UserDialogs& dialogs, int desktopWidth);
    ~MonitorWindow() override;

    monitor::TSearchForm& form() { return m_form; }
    const ControlBinder<monitor::MonitorState>& binder() const { return *m_binder; }
    const MonitorWindowPosition& position() const { return m_position; }
    // Every left edge the window took while sliding, in order.
    const std::vector<int>& slidLefts() const { return m_slid; }
    bool sliding() const { return m_slide.isActive(); }
    // What ending the program does: leaving the event loop, unless a test gives its own.
    void setEnd(std::function<void()> end) { m_end = std::move(end); }

    // Start-up: the shape, then the logic's checks and the drive pass.
    monitor::MonitorStart create();
    // Places the window by this available area instead of the primary screen's.
    void placeIn(const ScreenArea& screen, const ScreenArea& available);
    // Puts the window where it starts (off the desktop on the known widths) and shows it.
    void showAtStart();

    void run(const std::function<void()>& handler);
    void render();

    // MonitorView.
    void callsWaiting() override;
    void slideIn() override;
    void slideOutAndEnd() override;
    void endProgram() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildWidgets();
    void applyShape();
    void wire();
    void slide(std::vector<int> lefts, bool endAfter);
    void slideStep();
    void renderTray();

    monitor::TSearchForm m_form;
    int m_desktopWidth;
    MonitorWindowPosition m_position;
    std::unique_ptr<ControlBinder<monitor::MonitorState>> m_binder;
    QPointer<TextFader> m_fader;
    QStringList m_faderLines;  // the logic's lines, as the fader shows them fitted
    QSystemTrayIcon* m_tray = nullptr;
    std::optional<std::optional<monitor::LevelIcon>> m_trayShown;  // the level whose picture the tray shows
    QTimer m_slide;
    std::vector<int> m_slideLefts;
    std::size_t m_slideNext = 0;
    bool m_endAfterSlide = false;
    std::vector<int> m_slid;
    QPoint m_dragFrom;  // where a drag grabbed the picture, in the window
    bool m_dragging = false;
    std::function<void()> m_end = [] { QCoreApplication::exit(0); };
};

}  // namespace zmk::window
