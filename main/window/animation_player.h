#pragma once

#include <vector>

#include <QImage>
#include <QLabel>
#include <QTimer>

namespace zmk::window {

// The frames of an uncompressed RIFF AVI clip (8-bit palette or 24/32-bit
// DIB frames), and how long each shows. Empty frames when the clip cannot be read.
struct AviClip {
    std::vector<QImage> frames;
    int frameMs = 125;
};
AviClip decodeAviClip(const QByteArray& bytes);

// The scan animation: plays a clip file in a loop, scaled to its size.
class AnimationPlayer : public QLabel {
    Q_OBJECT

  public:
    explicit AnimationPlayer(QWidget* parent);

    // Reads the clip anew when the file changes; an unreadable file shows nothing.
    void setFile(const QString& file);
    void setPlaying(bool playing);
    bool playing() const { return m_timer.isActive(); }
    int frameCount() const { return static_cast<int>(m_clip.frames.size()); }

  private:
    void showFrame(std::size_t frame);

    QString m_file;
    AviClip m_clip;
    std::size_t m_frame = 0;
    QTimer m_timer;
};

}  // namespace zmk::window
