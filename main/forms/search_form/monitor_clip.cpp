#include "main/forms/search_form/monitor_clip.h"

#include <array>
#include <string_view>
#include <vector>

namespace zmk {
namespace {

constexpr std::uint32_t kPaletteColours = 16;
constexpr std::uint32_t kFrameBytes = kMonitorClipWidth * kMonitorClipHeight;  // 8 bits a pixel, rows of 32
constexpr std::uint32_t kMicrosecondsPerFrame = 125000;                        // 8 frames a second

// Little-endian RIFF writer that back-fills chunk sizes.
class RiffWriter {
  public:
    void fourCC(std::string_view code) { m_bytes.insert(m_bytes.end(), code.begin(), code.end()); }
    void u16(std::uint16_t value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
        m_bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void u32(std::uint32_t value)
    {
        u16(static_cast<std::uint16_t>(value & 0xFFFF));
        u16(static_cast<std::uint16_t>(value >> 16));
    }
    void byte(std::uint8_t value) { m_bytes.push_back(value); }

    // Writes the id and a size placeholder; returns where the chunk's data starts.
    std::size_t beginChunk(std::string_view id)
    {
        fourCC(id);
        u32(0);
        return m_bytes.size();
    }
    std::size_t beginList(std::string_view listType, std::string_view id = "LIST")
    {
        const std::size_t start = beginChunk(id);
        fourCC(listType);
        return start;
    }
    void endChunk(std::size_t dataStart)
    {
        const auto size = static_cast<std::uint32_t>(m_bytes.size() - dataStart);
        for (int i = 0; i < 4; ++i)
            m_bytes[dataStart - 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        if (size % 2 != 0)
            byte(0);  // chunks are word-aligned
    }
    std::size_t size() const { return m_bytes.size(); }
    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

void writeMainHeader(RiffWriter& avi)
{
    const std::size_t avih = avi.beginChunk("avih");
    avi.u32(kMicrosecondsPerFrame);
    avi.u32(kFrameBytes * 8);  // max bytes per second
    avi.u32(0);                // padding granularity
    avi.u32(0x10);             // AVIF_HASINDEX
    avi.u32(kMonitorClipFrames);
    avi.u32(0);  // initial frames
    avi.u32(1);  // streams
    avi.u32(kFrameBytes);
    avi.u32(kMonitorClipWidth);
    avi.u32(kMonitorClipHeight);
    for (int reserved = 0; reserved < 4; ++reserved)
        avi.u32(0);
    avi.endChunk(avih);
}

void writeStreamHeaders(RiffWriter& avi)
{
    const std::size_t strl = avi.beginList("strl");
    const std::size_t strh = avi.beginChunk("strh");
    avi.fourCC("vids");
    avi.u32(0);  // uncompressed DIB
    avi.u32(0);  // flags
    avi.u16(0);  // priority
    avi.u16(0);  // language
    avi.u32(0);  // initial frames
    avi.u32(1);  // scale
    avi.u32(8);  // rate: 8 / 1 frames a second
    avi.u32(0);  // start
    avi.u32(kMonitorClipFrames);
    avi.u32(kFrameBytes);  // suggested buffer size
    avi.u32(0xFFFFFFFF);   // quality: default
    avi.u32(0);            // sample size
    avi.u16(0);            // frame rectangle
    avi.u16(0);
    avi.u16(kMonitorClipWidth);
    avi.u16(kMonitorClipHeight);
    avi.endChunk(strh);

    const std::size_t strf = avi.beginChunk("strf");
    avi.u32(40);  // BITMAPINFOHEADER size
    avi.u32(kMonitorClipWidth);
    avi.u32(kMonitorClipHeight);  // positive: rows bottom-up
    avi.u16(1);                   // planes
    avi.u16(8);                   // bits a pixel
    avi.u32(0);                   // BI_RGB
    avi.u32(kFrameBytes);
    avi.u32(0);
    avi.u32(0);
    avi.u32(kPaletteColours);
    avi.u32(kPaletteColours);
    // Blue, green, red, reserved: black, a ramp of greens, white.
    for (std::uint32_t i = 0; i < kPaletteColours; ++i) {
        const auto level = static_cast<std::uint8_t>(i * 17);
        const bool white = i == kPaletteColours - 1;
        avi.byte(white ? 0xFF : static_cast<std::uint8_t>(level / 3));
        avi.byte(white ? 0xFF : level);
        avi.byte(white ? 0xFF : static_cast<std::uint8_t>(level / 3));
        avi.byte(0);
    }
    avi.endChunk(strf);
    avi.endChunk(strl);
}

// A frame: dark screen with a white frame line and a bright bar at the
// frame's place, fading out behind it.
std::array<std::uint8_t, kFrameBytes> framePixels(int frame)
{
    std::array<std::uint8_t, kFrameBytes> pixels{};
    constexpr int kBarWidth = kMonitorClipWidth / kMonitorClipFrames;
    for (int y = 0; y < kMonitorClipHeight; ++y) {
        for (int x = 0; x < kMonitorClipWidth; ++x) {
            const bool border = x == 0 || y == 0 || x == kMonitorClipWidth - 1 || y == kMonitorClipHeight - 1;
            const int behind = (frame - x / kBarWidth + kMonitorClipFrames) % kMonitorClipFrames;
            std::uint8_t colour = 1;
            if (border)
                colour = kPaletteColours - 1;
            else if (behind < 4)
                colour = static_cast<std::uint8_t>(14 - behind * 4);
            pixels[static_cast<std::size_t>(y * kMonitorClipWidth + x)] = colour;
        }
    }
    return pixels;
}

std::vector<std::uint8_t> buildClip()
{
    RiffWriter avi;
    const std::size_t riff = avi.beginList("AVI ", "RIFF");

    const std::size_t hdrl = avi.beginList("hdrl");
    writeMainHeader(avi);
    writeStreamHeaders(avi);
    avi.endChunk(hdrl);

    const std::size_t movi = avi.beginList("movi");
    const std::size_t moviType = movi;  // index offsets count from the "movi" type code
    std::array<std::uint32_t, kMonitorClipFrames> offsets{};
    for (int frame = 0; frame < kMonitorClipFrames; ++frame) {
        offsets[static_cast<std::size_t>(frame)] = static_cast<std::uint32_t>(avi.size() - moviType);
        const std::size_t chunk = avi.beginChunk("00db");
        for (std::uint8_t pixel : framePixels(frame))
            avi.byte(pixel);
        avi.endChunk(chunk);
    }
    avi.endChunk(movi);

    const std::size_t idx1 = avi.beginChunk("idx1");
    for (std::uint32_t offset : offsets) {
        avi.fourCC("00db");
        avi.u32(0x10);  // AVIIF_KEYFRAME
        avi.u32(offset);
        avi.u32(kFrameBytes);
    }
    avi.endChunk(idx1);

    avi.endChunk(riff);
    return avi.take();
}

}  // namespace

std::span<const std::uint8_t> monitorClip()
{
    static const std::vector<std::uint8_t> clip = buildClip();
    return clip;
}

}  // namespace zmk
