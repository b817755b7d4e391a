/*
 * Turns a picture into a window shape made of one-pixel-high rectangles, one for each run of
 * non-transparent pixels in a row. The rectangle list is stored in a little-endian binary file so
 * that a later step can read it back. Writing goes shapeFromPicture (or shapeFromPixels for a flat
 * row-major buffer), then encodeShapeFile, then writeShapeFile. Reading goes readShapeFile, then
 * decodeShapeFile, which checks the size and header fields before trusting the count and returns a
 * status saying why no shape came back. Rectangles have exclusive right and bottom edges.
 */
#include "monitor/window_shape.h"

#include <algorithm>

#include "common/file_io.h"

namespace zmk {

namespace {

// Column 0 is left out of every run.
constexpr int kFirstShapeColumn = 1;

bool isTransparent(std::uint32_t colour)
{
    // Only the low 24 colour bits are compared, so a pixel's top byte never decides whether it is
    // transparent.
    return (colour & 0xFFFFFF) == kShapeTransparentColour;
}

void appendRowRuns(int width, int y, const PixelColour& colourAt, std::vector<ShapeRect>& rects)
{
    // For example, width 6 with columns 1 to 3 opaque, column 4 transparent and column 5 opaque
    // gives {1,y,4,y+1} and {5,y,6,y+1}. A run touching the right edge ends at width.
    int x = kFirstShapeColumn;
    while (x < width) {
        while (x < width && isTransparent(colourAt(x, y)))
            ++x;
        const int runStart = x;
        while (x < width && !isTransparent(colourAt(x, y)))
            ++x;
        // After trailing transparency the last pass starts at width. Its run is then empty and is
        // dropped.
        if (x > runStart)
            rects.push_back({runStart, y, x, y + 1});
    }
}

ShapeRect boundsOf(const std::vector<ShapeRect>& rects)
{
    // An empty list gives an all-zero bounds rectangle.
    if (rects.empty())
        return {};
    ShapeRect bounds = rects.front();
    for (const ShapeRect& rect : rects) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bounds;
}

void appendUint32(std::string& out, std::uint32_t value)
{
    // The least significant byte goes first.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void appendRect(std::string& out, const ShapeRect& rect)
{
    for (std::int32_t value : {rect.left, rect.top, rect.right, rect.bottom})
        appendUint32(out, static_cast<std::uint32_t>(value));
}

std::uint32_t uint32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t value = 0;
    // The byte at at+3 is shifted in first and ends up most significant. For example, the bytes 01
    // 00 00 00 read as 1.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

ShapeRect rectAt(std::string_view bytes, std::size_t at)
{
    const auto field = [&](std::size_t index) {
        // Fields sit at 4-byte offsets in left, top, right, bottom order, matching appendRect. The
        // bits are reinterpreted as signed values.
        return static_cast<std::int32_t>(uint32At(bytes, at + 4 * index));
    };
    return {field(0), field(1), field(2), field(3)};
}

ShapeFileReading withoutShape(ShapeFileStatus status)
{
    return {status, {}};
}

}  // namespace

std::vector<ShapeRect> shapeFromPicture(int width, int height, const PixelColour& colourAt)
{
    std::vector<ShapeRect> rects;
    for (int y = 0; y < height; ++y)
        appendRowRuns(width, y, colourAt, rects);
    return rects;
}

std::vector<ShapeRect> shapeFromPixels(int width, int height, std::span<const std::uint32_t> pixels)
{
    // A non-positive dimension, or a buffer whose size is not width times height, yields no
    // rectangles instead of indexing past the buffer.
    if (width <= 0 || height <= 0 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return {};
    const auto stride = static_cast<std::size_t>(width);
    return shapeFromPicture(width, height, [&](int x, int y) {
        return pixels[static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x)];
    });
}

std::string encodeShapeFile(const std::vector<ShapeRect>& rects)
{
    const std::size_t rectBytes = rects.size() * kRegionRectSize;
    std::string out;
    out.reserve(kShapeCountSize + kRegionHeaderSize + rectBytes);
    // The leading size counts only the region that follows, not itself. The decoder compares it
    // with the bytes after this field.
    appendUint32(out, static_cast<std::uint32_t>(kRegionHeaderSize + rectBytes));
    appendUint32(out, static_cast<std::uint32_t>(kRegionHeaderSize));
    appendUint32(out, kRegionTypeRectangles);
    appendUint32(out, static_cast<std::uint32_t>(rects.size()));
    appendUint32(out, static_cast<std::uint32_t>(rectBytes));
    // The bounding rectangle belongs to the header and comes before the run rectangles.
    appendRect(out, boundsOf(rects));
    for (const ShapeRect& rect : rects)
        appendRect(out, rect);
    return out;
}

ShapeFileReading decodeShapeFile(std::string_view bytes)
{
    if (bytes.size() < kShapeCountSize)
        return withoutShape(ShapeFileStatus::TooShort);
    const std::uint64_t regionSize = uint32At(bytes, 0);
    const std::string_view region = bytes.substr(kShapeCountSize);
    if (regionSize != region.size())
        return withoutShape(ShapeFileStatus::SizeMismatch);
    // A size of zero with nothing after it is reported as NoShape, apart from the error statuses.
    if (regionSize == 0)
        return withoutShape(ShapeFileStatus::NoShape);
    if (regionSize < kRegionHeaderSize)
        return withoutShape(ShapeFileStatus::TooShort);
    if (uint32At(region, 0) != kRegionHeaderSize || uint32At(region, 4) != kRegionTypeRectangles)
        return withoutShape(ShapeFileStatus::BadHeader);

    // 64-bit products: a count near 2^32 must not wrap into a fitting size.
    const std::uint64_t count = uint32At(region, 8);
    const std::uint64_t rectBytes = count * kRegionRectSize;
    // The rectangles must fill exactly the bytes after the header, so a trailing partial rectangle
    // fails here.
    if (rectBytes != regionSize - kRegionHeaderSize)
        return withoutShape(ShapeFileStatus::BadCount);
    if (uint32At(region, 12) != rectBytes)
        return withoutShape(ShapeFileStatus::BadHeader);

    ShapeFileReading reading{ShapeFileStatus::Shape, {}};
    reading.rects.reserve(static_cast<std::size_t>(count));
    // The count check above makes the remainder a whole number of rectangles, so each rectAt read
    // stays inside region.
    for (std::size_t at = kRegionHeaderSize; at < region.size(); at += kRegionRectSize)
        reading.rects.push_back(rectAt(region, at));
    return reading;
}

bool writeShapeFile(const std::string& path, const std::vector<ShapeRect>& rects)
{
    // The window's start-up ignores this result and relies on reading the file back.
    return writeFileAtomically(path, encodeShapeFile(rects));
}

ShapeFileReading readShapeFile(const std::string& path)
{
    const std::optional<std::string> bytes = readWholeFile(path);
    // A file that cannot be read gets Unreadable, which is distinct from every decoding status.
    if (!bytes)
        return withoutShape(ShapeFileStatus::Unreadable);
    return decodeShapeFile(*bytes);
}

}  // namespace zmk
