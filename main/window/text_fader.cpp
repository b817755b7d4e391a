/*
 * A frame timer calls tick() every kFrameMs while running. tick() measures the time since the
 * current line began, and then either moves on to the next line or sets m_fade, the cross-fade
 * fraction. paintEvent() draws the current line at opacity 1 - m_fade and the next one at m_fade.
 * setLines() and advance() restart the line clock.
 */
#include "main/window/text_fader.h"

#include <QPainter>

namespace zmk::window {

TextFader::TextFader(QStringList lines, QWidget* parent, int lineMs, int fadeMs)
    : QWidget(parent), m_lines(std::move(lines)), m_lineMs(lineMs), m_fadeMs(fadeMs)
{
    m_frames.setInterval(kFrameMs);
    connect(&m_frames, &QTimer::timeout, this, [this] { tick(); });
}

void TextFader::setRunning(bool running)
{
    if (running == m_running) return;
    m_running = running;
    if (running) {
        m_sinceLineStart.start();
        m_frames.start();
    } else {
        m_frames.stop();
        m_fade = 0;  // stopped, the line shows whole
        update();
    }
}

void TextFader::setLines(const QStringList& lines)
{
    if (lines == m_lines) return;
    m_lines = lines;
    m_line = 0;
    m_fade = 0;
    m_sinceLineStart.start();
    update();
}

void TextFader::advance()
{
    if (m_lines.isEmpty()) return;
    m_line = (m_line + 1) % static_cast<int>(m_lines.size());
    m_fade = 0;
    m_sinceLineStart.start();
    update();
}

void TextFader::tick()
{
    const qint64 elapsed = m_sinceLineStart.elapsed();
    if (elapsed >= m_lineMs) {
        advance();
        return;
    }
    const qint64 fadeStart = m_lineMs - m_fadeMs;
    // With the defaults 10000 and 1200, fading starts at 8800 ms. At 9400 ms the fade is 600 /
    // 1200 = 0.5, so both lines are drawn at half opacity.
    const qreal fade = elapsed <= fadeStart ? 0 : static_cast<qreal>(elapsed - fadeStart) / m_fadeMs;
    // Repainting only on a change means the long stretch at 0 triggers no repaints.
    if (fade != m_fade) {
        m_fade = fade;
        update();
    }
}

void TextFader::drawLine(QPainter& painter, int line, qreal opacity)
{
    if (opacity <= 0) return;
    painter.setOpacity(opacity);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_lines[line]);
}

void TextFader::paintEvent(QPaintEvent*)
{
    if (m_lines.isEmpty()) return;
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    drawLine(painter, m_line, 1 - m_fade);
    // With a single line, the next index wraps to the same line, which is then drawn twice at
    // opacities that sum to 1.
    drawLine(painter, (m_line + 1) % static_cast<int>(m_lines.size()), m_fade);
}

}  // namespace zmk::window
