/*
 * Checks how a picture becomes a window shape and how that shape is stored in a file and read back
 * from it. Pictures are drawn as text rows, turned into row-major pixel values by pixelsOf and
 * handed to shapeFromPixels through shapeOf. Each run of non-white pixels in a row becomes a
 * one-row rectangle whose right and bottom edges are exclusive. The file tests lay the bytes out
 * by hand: a 4-byte length S, a 32-byte region header and 16 bytes per rectangle. They then damage
 * single header fields with setUint32 to see which ShapeFileStatus decodeShapeFile reports.
 */
#include "monitor/window_shape.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {

// Readable failures; internal linkage so that no other test's printer clashes.
[[maybe_unused]] static void PrintTo(const ShapeRect& rect, std::ostream* out)
{
    *out << "{" << rect.left << ", " << rect.top << ", " << rect.right << ", " << rect.bottom << "}";
}

// The names are indexed by the enum's integer value, so their order has to follow the declaration
// order of ShapeFileStatus.
[[maybe_unused]] static void PrintTo(ShapeFileStatus status, std::ostream* out)
{
    constexpr const char* kNames[] = {"Shape",        "NoShape",   "Unreadable", "TooShort",
                                      "SizeMismatch", "BadHeader", "BadCount"};
    *out << kNames[static_cast<int>(status)];
}

namespace {

// A picture drawn as text rows: '.' white, 'w' white with an alpha byte,
// 'n' a white off by one, '#' black, 'r' red, 'b' blue.
std::vector<std::uint32_t> pixelsOf(const std::vector<std::string>& rows)
{
    // Pixels are appended row after row, left to right. An unknown character adds a test failure
    // but no pixel, so the count then falls short of width times height.
    std::vector<std::uint32_t> pixels;
    for (const std::string& row : rows) {
        for (char c : row) {
            switch (c) {
                case '.': pixels.push_back(0xFFFFFF); break;
                case 'w': pixels.push_back(0xFFFFFFFF); break;
                case 'n': pixels.push_back(0xFFFFFE); break;
                case '#': pixels.push_back(0x000000); break;
                case 'r': pixels.push_back(0xFF0000); break;
                case 'b': pixels.push_back(0x0000FF); break;
                default: ADD_FAILURE() << "unknown pixel " << c;
            }
        }
    }
    return pixels;
}

std::vector<ShapeRect> shapeOf(const std::vector<std::string>& rows)
{
    // Width comes from the first row, so rows must not be empty and every row must be as long as
    // the first.
    const auto width = static_cast<int>(rows.front().size());
    const auto height = static_cast<int>(rows.size());
    return shapeFromPixels(width, height, pixelsOf(rows));
}

// Writes value little-endian into four existing bytes starting at offset at. operator[] does no
// bounds check, so at + 4 must not pass the string's size. For example, 0x10000002 becomes the
// bytes 02 00 00 10.
void setUint32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Rectangles are {left, top, right, bottom} with right and bottom exclusive and one row tall. In
// row 0 "##..##", column 0 is skipped, so the first run is column 1 alone, giving {1, 0, 2, 1};
// columns 4 and 5 give {4, 0, 6, 1}. Row 4 has no white from column 1 on, so it gives the single
// rectangle {1, 4, 6, 5}.
TEST(WindowShape, EachRunOfARowIsOneRectangleAndColumnZeroIsLeftOut)
{
    const std::vector<ShapeRect> rects = shapeOf({
        "##..##",  // a run from column 0 starts at 1; a run up to the right edge
        "......",  // all white
        "#.....",  // only column 0
        ".#.#.#",  // three one-pixel runs
        "#rb#nr",  // any colour but white joins the run, near-white too
        "rw.wb#",  // white with an alpha byte is still white
    });
    // Rows 1 and 2 yield no entries, so the tops jump from 0 to 3.
    const std::vector<ShapeRect> expected{
        {1, 0, 2, 1}, {4, 0, 6, 1},                //
        {1, 3, 2, 4}, {3, 3, 4, 4}, {5, 3, 6, 4},  //
        {1, 4, 6, 5},                              //
        {4, 5, 6, 6},
    };
    EXPECT_EQ(rects, expected);
}

TEST(WindowShape, WhiteOrMismatchedPicturesGiveNoRectangles)
{
    EXPECT_TRUE(shapeOf({"....", "....", "...."}).empty());
    EXPECT_TRUE(shapeOf({"#", "#"}).empty());  // one column: only column 0

    // Six pixels fit a 3 by 2 picture but not a 3 by 3 one. The mismatch gives no rectangles,
    // while 3 by 2 gives one run, columns 1 to 2, in each of its two rows.
    const std::vector<std::uint32_t> black(6, 0x000000);
    EXPECT_TRUE(shapeFromPixels(3, 3, black).empty());
    EXPECT_TRUE(shapeFromPixels(0, 0, {}).empty());
    EXPECT_EQ(shapeFromPixels(3, 2, black).size(), 2u);
}

TEST(WindowShape, PictureIsReadThroughTheCallbackByColumnAndRow)
{
    // Black right of the diagonal x == y.
    const auto rects = shapeFromPicture(5, 3, [](int x, int y) { return x > y ? 0x000000u : 0xFFFFFFu; });
    // For row y the run starts at x = y + 1 and always reaches the right edge 5, so the rectangles
    // narrow by one column per row.
    EXPECT_EQ(rects, (std::vector<ShapeRect>{{1, 0, 5, 1}, {2, 1, 5, 2}, {3, 2, 5, 3}}));
}

TEST(WindowShapeFile, BytesAreTheRegionDataOfGetRegionData)
{
    // The output is S, the byte count of the region data, followed by the 32-byte header and 16
    // bytes per rectangle. Every field is a little-endian 32-bit value, and nRgnSize counts only
    // the rectangles' bytes, 2 * 16 = 32.
    const std::string bytes = encodeShapeFile({{1, 0, 3, 1}, {300, 151, 333, 152}});
    const std::string expected(
        "\x40\x00\x00\x00"                  // S: 32 + 2 * 16
        "\x20\x00\x00\x00"                  // dwSize
        "\x01\x00\x00\x00"                  // iType: RDH_RECTANGLES
        "\x02\x00\x00\x00"                  // nCount
        "\x20\x00\x00\x00"                  // nRgnSize
        "\x01\x00\x00\x00\x00\x00\x00\x00"  // rcBound left, top
        "\x4D\x01\x00\x00\x98\x00\x00\x00"  // rcBound right, bottom
        "\x01\x00\x00\x00\x00\x00\x00\x00"  // first rectangle
        "\x03\x00\x00\x00\x01\x00\x00\x00"  //
        "\x2C\x01\x00\x00\x97\x00\x00\x00"  // second rectangle
        "\x4D\x01\x00\x00\x98\x00\x00\x00",
        4 + 32 + 2 * 16);
    EXPECT_EQ(bytes, expected);
}

TEST(WindowShapeFile, EmptyRegionIsAHeaderWithZeroBounds)
{
    // With no rectangles, S is just the header size. The decode below must still report Shape, not
    // NoShape, because an empty region is a valid file.
    std::string expected(4 + 32, '\0');
    expected[0] = '\x20';  // S
    expected[4] = '\x20';  // dwSize
    expected[8] = '\x01';  // iType; nCount, nRgnSize and rcBound stay 0
    EXPECT_EQ(encodeShapeFile({}), expected);

    const ShapeFileReading reading = decodeShapeFile(expected);
    EXPECT_EQ(reading.status, ShapeFileStatus::Shape);
    EXPECT_TRUE(reading.rects.empty());
}

TEST(WindowShapeFile, RoundTripThroughARealFile)
{
    test::TempFolder folder;
    const std::string path = folder / std::string(kShapeFileName);
    // The old 500-byte file is longer than the new one, so the size check below shows the write
    // cuts the file down to 4 + 32 + 4 * 16 = 100 bytes.
    folder.write(std::string(kShapeFileName), std::string(500, 'x'));  // an older, longer file is replaced

    // Row 0 gives columns 1 to 2 and column 4, and row 1 gives columns 1 to 4. Row 2 gives
    // nothing, and row 3 gives column 2 alone because column 0 is left out, making four
    // rectangles.
    const std::vector<ShapeRect> rects = shapeOf({".##.#", "#####", ".....", "r.b.."});
    ASSERT_EQ(rects.size(), 4u);
    ASSERT_TRUE(writeShapeFile(path, rects));
    EXPECT_EQ(readWholeFile(path)->size(), 4 + 32 + rects.size() * 16);

    const ShapeFileReading reading = readShapeFile(path);
    EXPECT_TRUE(reading.hasShape());
    EXPECT_EQ(reading.rects, rects);

    // Coordinates are signed, as Win32's LONG.
    const std::vector<ShapeRect> negative{{-5, -1, 2, 0}, {-2147483647 - 1, 0, 2147483647, 1}};
    ASSERT_TRUE(writeShapeFile(path, negative));
    EXPECT_EQ(readShapeFile(path).rects, negative);
}

TEST(WindowShapeFile, MissingFileMeansNoShape)
{
    test::TempFolder folder;
    // A file that cannot be opened reports Unreadable, which is distinct from a file that says it
    // holds no shape.
    const ShapeFileReading reading = readShapeFile(folder / "image.msk");
    EXPECT_EQ(reading.status, ShapeFileStatus::Unreadable);
    EXPECT_FALSE(reading.hasShape());
}

// One damaged input, with a label for SCOPED_TRACE and the status decodeShapeFile must report for
// it.
struct DamagedFile {
    const char* what;
    std::string bytes;
    ShapeFileStatus status;
};

// Offsets in the file of two rectangles.
constexpr std::size_t kS = 0;
// The header fields follow S, each four bytes wide, so each offset is the previous one plus 4.
constexpr std::size_t kDwSize = 4;
constexpr std::size_t kIType = 8;
constexpr std::size_t kNCount = 12;
constexpr std::size_t kNRgnSize = 16;

// Two one-row rectangles give a 4 + 32 + 2 * 16 = 68-byte file that decodes as Shape. The damaged
// cases start from it.
std::string twoRectangles()
{
    return encodeShapeFile({{1, 0, 3, 1}, {2, 1, 5, 2}});
}

// Copies the good file and overwrites the 32-bit field at offset at, so each case differs from a
// valid file in one field only.
std::string twoRectanglesWith(std::size_t at, std::uint32_t value)
{
    std::string bytes = twoRectangles();
    setUint32(bytes, at, value);
    return bytes;
}

TEST(WindowShapeFile, FilesThatGiveNoShapeAreRefusedAsSuch)
{
    const std::string good = twoRectangles();
    // S says 16 bytes follow, and 16 do, so the sizes agree. The region is still shorter than its
    // 32-byte header, so the status is TooShort, not SizeMismatch.
    std::string headerOnly16(4 + 16, '\0');
    setUint32(headerOnly16, kS, 16);
    // Four zero bytes: S = 0 with nothing after it, which is the file for no shape at all.
    std::string countWithoutRegion(4, '\0');
    // 0x10000002 * 16 = 0x100000020, which cut to 32 bits is 0x20 = 32, exactly nRgnSize. The
    // count must still be refused.
    std::string wrappingCount = twoRectanglesWith(kNCount, 0x10000002);  // * 16 wraps to 32 in 32 bits

    // Each case changes one thing, so its status names the check that catches it. S = 0 followed
    // by one more byte gives SizeMismatch rather than NoShape.
    const std::vector<DamagedFile> files{
        {"empty file", "", ShapeFileStatus::TooShort},
        {"three bytes", good.substr(0, 3), ShapeFileStatus::TooShort},
        {"S = 0", countWithoutRegion, ShapeFileStatus::NoShape},
        {"S = 0 and more bytes", countWithoutRegion + "x", ShapeFileStatus::SizeMismatch},
        {"last byte cut off", good.substr(0, good.size() - 1), ShapeFileStatus::SizeMismatch},
        {"a byte too many", good + "x", ShapeFileStatus::SizeMismatch},
        {"S far too big", twoRectanglesWith(kS, 0xFFFFFFFF), ShapeFileStatus::SizeMismatch},
        {"region shorter than its header", headerOnly16, ShapeFileStatus::TooShort},
        {"dwSize 40", twoRectanglesWith(kDwSize, 40), ShapeFileStatus::BadHeader},
        {"dwSize 0", twoRectanglesWith(kDwSize, 0), ShapeFileStatus::BadHeader},
        {"iType 2", twoRectanglesWith(kIType, 2), ShapeFileStatus::BadHeader},
        {"nRgnSize 48", twoRectanglesWith(kNRgnSize, 48), ShapeFileStatus::BadHeader},
        {"nRgnSize 0", twoRectanglesWith(kNRgnSize, 0), ShapeFileStatus::BadHeader},
        {"nCount 3", twoRectanglesWith(kNCount, 3), ShapeFileStatus::BadCount},
        {"nCount 1", twoRectanglesWith(kNCount, 1), ShapeFileStatus::BadCount},
        {"nCount 0xFFFFFFFF", twoRectanglesWith(kNCount, 0xFFFFFFFF), ShapeFileStatus::BadCount},
        {"nCount wrapping to the size", wrappingCount, ShapeFileStatus::BadCount},
    };
    ASSERT_EQ(decodeShapeFile(good).status, ShapeFileStatus::Shape);
    // Every refused file must also come back with no rectangles and hasShape false, so no partial
    // region leaks out.
    for (const DamagedFile& file : files) {
        SCOPED_TRACE(file.what);
        const ShapeFileReading reading = decodeShapeFile(file.bytes);
        EXPECT_EQ(reading.status, file.status);
        EXPECT_FALSE(reading.hasShape());
        EXPECT_TRUE(reading.rects.empty());
    }

    // The same through the file.
    test::TempFolder folder;
    // folder.write returns the path it wrote, so readShapeFile applies the same checks as
    // decodeShapeFile to bytes from disk.
    const std::string path = folder.write("image.msk", good.substr(0, good.size() - 1));
    EXPECT_EQ(readShapeFile(path).status, ShapeFileStatus::SizeMismatch);
}

}  // namespace
}  // namespace zmk
