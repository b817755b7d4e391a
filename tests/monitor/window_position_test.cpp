/*
 * Tests how the monitor window's slide positions are computed. One overload maps a known desktop
 * width to fixed start, end and top values. Another derives them from a screen and its available
 * work area. slideInLefts and slideOutLefts then expand a position into the left coordinate for
 * every pixel step of the animation, and PrintTo lets gtest show a MonitorWindowPosition in
 * failure messages.
 */
#include "monitor/window_position.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

namespace zmk {

// Readable failures; internal linkage so that no other test's printer clashes.
[[maybe_unused]] static void PrintTo(const MonitorWindowPosition& position, std::ostream* out)
{
    *out << "{start " << position.startLeft << ", end " << position.endLeft << ", top ";
    // top is optional; a position without it prints "not set".
    if (position.top)
        *out << *position.top;
    else
        *out << "not set";
    *out << "}";
}

namespace {

// Inclusive range in either direction. everyValue(900, 466) yields 900, 899, …, 466, which is 435
// values, because the loop stops at last + step. Equal bounds give one value.
std::vector<int> everyValue(int first, int last)
{
    std::vector<int> values;
    const int step = first <= last ? 1 : -1;
    for (int value = first; value != last + step; value += step)
        values.push_back(value);
    return values;
}

TEST(WindowPosition, TableByDesktopWidth)
{
    struct Row {
        int desktopWidth;
        MonitorWindowPosition position;
    };
    // Only 800, 1024, 1152, 1280 and 1600 are known. Every other width, including 801 and 0, gives
    // {0, 0, no top}.
    const std::vector<Row> rows{
        {800, {900, 466, 380}},       {1024, {1100, 690, 500}},    {1152, {1210, 818, 640}},
        {1280, {1340, 946, 800}},     {1600, {1700, 1266, 1080}},  {1366, {0, 0, std::nullopt}},
        {1920, {0, 0, std::nullopt}}, {801, {0, 0, std::nullopt}}, {0, {0, 0, std::nullopt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desktopWidth);
        const MonitorWindowPosition position = monitorWindowPosition(row.desktopWidth);
        EXPECT_EQ(position, row.position);
        // Rows without a top have no slide geometry to check. For the known widths, endLeft is
        // width − kMonitorWindowWidth, e.g. 800 − 334 = 466.
        if (position.top) {
            // Flush with the right edge at the end, beyond it at the start.
            EXPECT_EQ(position.endLeft, row.desktopWidth - kMonitorWindowWidth);
            EXPECT_GT(position.startLeft, row.desktopWidth);
        }
    }
}

TEST(WindowPosition, ByTheScreenAndItsAvailableArea)
{
    struct Row {
        const char* what;
        ScreenArea screen;
        ScreenArea available;
        MonitorWindowPosition position;
    };
    // Traced on the last row: startLeft = 1280 + 1920 = 3200, endLeft = 3200 − 334 = 2866, top =
    // 1040 − 152 = 888. The start uses the whole screen and the end uses only the available area.
    const std::vector<Row> rows{
        {"1280 x 800", {0, 0, 1280, 800}, {0, 0, 1280, 800}, {1280, 946, 648}},
        {"1024 x 768", {0, 0, 1024, 768}, {0, 0, 1024, 768}, {1024, 690, 616}},
        {"1920 x 1080", {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {1920, 1586, 928}},
        {"a panel at the bottom", {0, 0, 1280, 800}, {0, 0, 1280, 772}, {1280, 946, 620}},
        {"a panel at the top and one on the right", {0, 0, 1280, 800}, {0, 28, 1232, 772}, {1280, 898, 648}},
        {"the right one of two screens", {1280, 0, 1920, 1080}, {1280, 0, 1920, 1040}, {3200, 2866, 888}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const MonitorWindowPosition position = monitorWindowPosition(row.screen, row.available);
        EXPECT_EQ(position, row.position);
        // In the corner of the available area at the end, wholly beyond the screen at the start.
        EXPECT_EQ(position.endLeft + kMonitorWindowWidth, row.available.left + row.available.width);
        EXPECT_EQ(*position.top + kMonitorWindowHeight, row.available.top + row.available.height);
        EXPECT_EQ(position.startLeft, row.screen.left + row.screen.width);
        // Slide-in runs from start to end, and slide-out returns to start.
        const std::vector<int> in = slideInLefts(position);
        EXPECT_EQ(in.front(), position.startLeft);
        EXPECT_EQ(in.back(), position.endLeft);
        EXPECT_EQ(slideOutLefts(position).back(), position.startLeft);
    }
}

TEST(WindowPosition, SlidesPixelByPixelBetweenStartAndEnd)
{
    const MonitorWindowPosition position = monitorWindowPosition(800);
    // The 800-wide desktop slides through all 435 lefts, from 900 down to 466 and back.
    EXPECT_EQ(slideInLefts(position), everyValue(900, 466));
    EXPECT_EQ(slideOutLefts(position), everyValue(466, 900));
    EXPECT_EQ(slideInLefts(position).size(), 435u);
}

TEST(WindowPosition, UnknownDesktopIsOneMoveToLeftZero)
{
    const MonitorWindowPosition position = monitorWindowPosition(1366);
    // An unknown desktop makes one jump to left 0 in both directions, with no slide.
    EXPECT_EQ(slideInLefts(position), std::vector<int>{0});
    EXPECT_EQ(slideOutLefts(position), std::vector<int>{0});
}

TEST(WindowPosition, StartLeftOfTheEndDoesNotSlide)
{
    // Here startLeft is left of endLeft, so both slides are empty instead of running backwards.
    const MonitorWindowPosition position{100, 101, 5};
    EXPECT_TRUE(slideInLefts(position).empty());
    EXPECT_TRUE(slideOutLefts(position).empty());
    // Equal positions are one step each way.
    EXPECT_EQ(slideInLefts({7, 7, std::nullopt}), std::vector<int>{7});
    EXPECT_EQ(slideOutLefts({7, 7, std::nullopt}), std::vector<int>{7});
}

}  // namespace
}  // namespace zmk
