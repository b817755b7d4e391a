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
    if (position.top)
        *out << *position.top;
    else
        *out << "not set";
    *out << "}";
}

namespace {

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
    const std::vector<Row> rows{
        {800, {900, 466, 380}},       {1024, {1100, 690, 500}},    {1152, {1210, 818, 640}},
        {1280, {1340, 946, 800}},     {1600, {1700, 1266, 1080}},  {1366, {0, 0, std::nullopt}},
        {1920, {0, 0, std::nullopt}}, {801, {0, 0, std::nullopt}}, {0, {0, 0, std::nullopt}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.desktopWidth);
        const MonitorWindowPosition position = monitorWindowPosition(row.desktopWidth);
        EXPECT_EQ(position, row.position);
        if (position.top) {
            // Flush with the right edge at the end, beyond it at the start.
            EXPECT_EQ(position.endLeft, row.desktopWidth - kMonitorWindowWidth);
            EXPECT_GT(position.startLeft, row.desktopWidth);
        }
    }
}

TEST(WindowPosition, SlidesPixelByPixelBetweenStartAndEnd)
{
    const MonitorWindowPosition position = monitorWindowPosition(800);
    EXPECT_EQ(slideInLefts(position), everyValue(900, 466));
    EXPECT_EQ(slideOutLefts(position), everyValue(466, 900));
    EXPECT_EQ(slideInLefts(position).size(), 435u);
}

TEST(WindowPosition, UnknownDesktopIsOneMoveToLeftZero)
{
    const MonitorWindowPosition position = monitorWindowPosition(1366);
    EXPECT_EQ(slideInLefts(position), std::vector<int>{0});
    EXPECT_EQ(slideOutLefts(position), std::vector<int>{0});
}

TEST(WindowPosition, StartLeftOfTheEndDoesNotSlide)
{
    const MonitorWindowPosition position{100, 101, 5};
    EXPECT_TRUE(slideInLefts(position).empty());
    EXPECT_TRUE(slideOutLefts(position).empty());
    // Equal positions are one step each way.
    EXPECT_EQ(slideInLefts({7, 7, std::nullopt}), std::vector<int>{7});
    EXPECT_EQ(slideOutLefts({7, 7, std::nullopt}), std::vector<int>{7});
}

}  // namespace
}  // namespace zmk
