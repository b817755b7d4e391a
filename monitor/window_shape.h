#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zmk {

// The monitor's borderless window shows a picture as its face; every pixel of
// the picture that is not the transparent colour belongs to the window. The
// shape is built once from the picture, kept in the mask file in the program
// folder, and read back from there when the window is shown.

inline constexpr std::uint32_t kShapeTransparentColour = 0xFFFFFF;  // 0xRRGGBB
inline constexpr std::string_view kShapeFileName = "image.msk";

// One rectangle of the shape; right and bottom are exclusive.
struct ShapeRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const ShapeRect&) const = default;
};

// The colour of the pixel at column x, row y as 0xRRGGBB; a top byte (alpha)
// is ignored, so a QImage adapts as [&](int x, int y) { return image.pixel(x, y); }.
using PixelColour = std::function<std::uint32_t(int x, int y)>;

// The shape of a picture: per row, top to bottom, one one-pixel-high rectangle
// for each maximal run of pixels that differ from the transparent colour, left
// to right. Column 0 never belongs to the shape.
std::vector<ShapeRect> shapeFromPicture(int width, int height, const PixelColour& colourAt);
// The same over packed 0xRRGGBB pixels, row by row; nothing when pixels does
// not hold width * height of them.
std::vector<ShapeRect> shapeFromPixels(int width, int height, std::span<const std::uint32_t> pixels);

// The mask file, little-endian: a 32-bit byte count S of the region data that
// follows (0: no shape), then S bytes of region data as Win32's GetRegionData
// gives them: RGNDATAHEADER (dwSize 32, iType RDH_RECTANGLES, nCount,
// nRgnSize = nCount * 16, rcBound) and nCount RECTs.
inline constexpr std::size_t kShapeCountSize = 4;
inline constexpr std::size_t kRegionHeaderSize = 32;
inline constexpr std::size_t kRegionRectSize = 16;
inline constexpr std::uint32_t kRegionTypeRectangles = 1;

std::string encodeShapeFile(const std::vector<ShapeRect>& rects);

enum class ShapeFileStatus {
    Shape,         // rects hold the shape (none for a picture that is all transparent)
    NoShape,       // the file says there is no shape
    Unreadable,    // the file is missing or cannot be read
    TooShort,      // no room for the byte count, or for the region header
    SizeMismatch,  // the byte count differs from the bytes that follow it
    BadHeader,     // dwSize, iType or nRgnSize is not what GetRegionData writes
    BadCount,      // nCount rectangles do not fill the region data exactly
};

struct ShapeFileReading {
    ShapeFileStatus status = ShapeFileStatus::NoShape;
    std::vector<ShapeRect> rects;

    // Anything but a shape leaves the window rectangular.
    bool hasShape() const { return status == ShapeFileStatus::Shape; }
};

ShapeFileReading decodeShapeFile(std::string_view bytes);

// The mask file is written anew each time; false when it cannot be written.
bool writeShapeFile(const std::string& path, const std::vector<ShapeRect>& rects);
ShapeFileReading readShapeFile(const std::string& path);

}  // namespace zmk
