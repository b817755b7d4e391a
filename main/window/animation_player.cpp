/*
 * Decodes uncompressed AVI files into images and plays them in a label. RiffReader walks the RIFF
 * chunks and descends into LIST chunks. It takes the frame time from avih and the pixel format
 * from strf, and turns each 00db or 00dc chunk that follows a usable format into a QImage.
 * AnimationPlayer loads a file on setFile, steps through the frames on a QTimer and scales each
 * frame to its own size.
 */
#include "main/window/animation_player.h"

#include <QFile>
#include <QPixmap>

#include <cstdint>
#include <optional>

namespace zmk::window {
namespace {

// The BITMAPINFOHEADER fields held in a video strf chunk.
struct Format {
    int width = 0;
    int height = 0;  // positive: rows bottom-up
    int bitCount = 0;
    QList<QRgb> palette;
};

class RiffReader {
  public:
    explicit RiffReader(const QByteArray& bytes) : m_bytes(bytes) {}

    AviClip read()
    {
        // Requires the RIFF tag and the AVI form type; the chunks start at offset 12, after both.
        if (m_bytes.size() < 12 || m_bytes.left(4) != "RIFF" || m_bytes.mid(8, 4) != "AVI ") return {};
        walk(12, m_bytes.size());
        return m_clip;
    }

  private:
    // Little-endian, and a read past the end gives 0. Example: bytes 10 27 00 00 give 0x2710,
    // which is 10000.
    std::uint32_t u32(qsizetype at) const
    {
        if (at < 0 || at + 4 > m_bytes.size()) return 0;
        const auto* data = reinterpret_cast<const unsigned char*>(m_bytes.constData() + at);
        return data[0] | (data[1] << 8) | (data[2] << 16) | (static_cast<std::uint32_t>(data[3]) << 24);
    }

    void walk(qsizetype at, qsizetype end)
    {
        while (at + 8 <= end) {
            const QByteArray id = m_bytes.mid(at, 4);
            const qsizetype size = u32(at + 4);
            const qsizetype data = at + 8;
            if (size > end - data) return;  // damaged: keep what was read
            if (id == "LIST" && size >= 4) {
                // Skips the four-byte list type and walks the list's own chunks within its size.
                walk(data + 4, data + size);
            } else if (id == "avih" && size >= 4) {
                const auto microseconds = u32(data);
                // avih starts with microseconds per frame: 66666 gives frameMs 66, while 0 leaves
                // frameMs unchanged.
                if (microseconds > 0) m_clip.frameMs = static_cast<int>(microseconds / 1000);
            } else if (id == "strf" && size >= 40) {
                readFormat(data, size);
            } else if ((id == "00db" || id == "00dc") && m_format) {
                readFrame(data, size);
            }
            // Chunks are padded to an even length: a 5-byte chunk whose data starts at 20 puts the
            // next chunk at 26.
            at = data + size + (size % 2);
        }
    }

    void readFormat(qsizetype at, qsizetype size)
    {
        Format format;
        format.width = static_cast<int>(u32(at + 4));
        format.height = static_cast<int>(u32(at + 8));
        // Offset 12 holds the 16-bit plane count followed by the bit count, hence the shift.
        format.bitCount = static_cast<int>(u32(at + 12) >> 16);  // after the planes
        if (u32(at + 16) != 0 || format.width <= 0 || format.width > 4096 || format.height == 0) return;  // compressed or absurd
        if (format.bitCount == 8) {
            // A colour count of 0 means the full 256.
            qsizetype colours = u32(at + 32);
            if (colours == 0) colours = 256;
            // The palette is cut at the end of the chunk: a 104-byte strf yields 16 entries even
            // when 256 are claimed.
            for (qsizetype i = 0; i < colours && 40 + 4 * i + 4 <= size; ++i) {
                const std::uint32_t bgr = u32(at + 40 + 4 * i);
                // Entries are stored blue, green, red, reserved, so the third byte is red.
                format.palette.append(qRgb((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF));
            }
        } else if (format.bitCount != 24 && format.bitCount != 32) {
            return;
        }
        m_format = format;
    }

    void readFrame(qsizetype at, qsizetype size)
    {
        const Format& format = *m_format;
        const int height = std::abs(format.height);
        // Rows are padded to 4 bytes: width 10 at 24 bits gives (240 + 31) / 32 * 4 = 32 bytes per
        // row, of which 30 are used.
        const qsizetype stride = ((format.width * format.bitCount + 31) / 32) * 4;
        if (size < stride * height) return;
        QImage image(format.width, height, QImage::Format_RGB32);
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes.constData() + at);
        for (int y = 0; y < height; ++y) {
            // Bottom-up data is flipped: with height 4, image row 0 comes from stored row 3.
            const int row = format.height > 0 ? height - 1 - y : y;
            const unsigned char* source = bytes + stride * row;
            auto* target = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < format.width; ++x) {
                if (format.bitCount == 8) {
                    const int index = source[x];
                    target[x] = index < format.palette.size() ? format.palette[index] : qRgb(0, 0, 0);
                } else {
                    const unsigned char* pixel = source + x * (format.bitCount / 8);
                    // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is
                    // ignored.
                    target[x] = qRgb(pixel[2], pixel[1], pixel[0]);
                }
            }
        }
        m_clip.frames.push_back(std::move(image));
    }

    // Held by reference, so the reader must not outlive the array passed in.
    const QByteArray& m_bytes;
    std::optional<Format> m_format;
    AviClip m_clip;
};

}  // namespace

AviClip decodeAviClip(const QByteArray& bytes)
{
    return RiffReader(bytes).read();
}

AnimationPlayer::AnimationPlayer(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    // Each timeout asks for the next frame; showFrame wraps the index.
    connect(&m_timer, &QTimer::timeout, this, [this] { showFrame(m_frame + 1); });
}

void AnimationPlayer::setFile(const QString& file)
{
    if (file == m_file) return;
    m_file = file;
    QFile clip(file);
    // An unreadable file gives an empty clip, so the label is cleared.
    m_clip = clip.open(QIODevice::ReadOnly) ? decodeAviClip(clip.readAll()) : AviClip{};
    m_timer.setInterval(m_clip.frameMs);
    showFrame(0);
}

void AnimationPlayer::setPlaying(bool playing)
{
    if (playing == m_timer.isActive()) return;
    // Playing an empty clip is treated as stopping, and stopping rewinds to the first frame.
    if (playing && !m_clip.frames.empty()) {
        m_timer.start();
    } else {
        m_timer.stop();
        showFrame(0);
    }
}

void AnimationPlayer::showFrame(std::size_t frame)
{
    if (m_clip.frames.empty()) {
        clear();
        return;
    }
    // Example: with 10 frames, frame 10 wraps to 0.
    m_frame = frame % m_clip.frames.size();
    // Each frame is scaled to the label's current size, keeping its aspect ratio.
    setPixmap(QPixmap::fromImage(m_clip.frames[m_frame].scaled(size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

}  // namespace zmk::window
