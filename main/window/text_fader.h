#pragma once

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

namespace zmk::window {

// Lines of text shown one at a time, each for a while, cross-fading into the
// next. Stopped, it holds the line it shows.
class TextFader : public QWidget {
    Q_OBJECT

  public:
    static constexpr int kLineMs = 10000;  // a line's time on screen, its fade included
    static constexpr int kFadeMs = 1200;
    static constexpr int kFrameMs = 40;

    explicit TextFader(QStringList lines, QWidget* parent = nullptr, int lineMs = kLineMs, int fadeMs = kFadeMs);

    // New lines start from the first.
    void setLines(const QStringList& lines);
    const QStringList& lines() const { return m_lines; }

    void setRunning(bool running);
    bool running() const { return m_running; }
    int currentLine() const { return m_line; }
    // Goes on to the next line at once, as the end of a line's time does.
    void advance();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void tick();
    void drawLine(QPainter& painter, int line, qreal opacity);

    QStringList m_lines;
    int m_lineMs;
    int m_fadeMs;
    int m_line = 0;
    bool m_running = false;
    QTimer m_frames;
    QElapsedTimer m_sinceLineStart;
    qreal m_fade = 0;  // 0: the current line alone; towards 1: the next one
};

}  // namespace zmk::window
