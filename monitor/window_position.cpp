/*
 * Works out where the monitor window starts, where it ends and how high it sits. It uses either a
 * fixed table keyed by the exact desktop width, or a screen and its available area. It also
 * expands a position into the left edge of every pixel step of a slide. The slide-in runs from
 * startLeft to endLeft and the slide-out runs back, both inclusive.
 */
#include "monitor/window_position.h"

#include <array>

namespace zmk {

namespace {

struct DesktopRow {
    int desktopWidth;
    int startLeft;
    int endLeft;
    int top;
};

// In each row, endLeft is the width less the window's 334 pixels, for example 800 - 334 = 466.
// startLeft lies beyond the right edge.
constexpr std::array<DesktopRow, 5> kPositions{{
    {800, 900, 466, 380},
    {1024, 1100, 690, 500},
    {1152, 1210, 818, 640},
    {1280, 1340, 946, 800},
    {1600, 1700, 1266, 1080},
}};

// Every value from first to last inclusive, one apart, in either direction.
std::vector<int> stepsFrom(int first, int last)
{
    const int step = first <= last ? 1 : -1;
    std::vector<int> lefts;
    // This reserves |last - first| + 1 entries. For example, 900 down to 466 reserves 435.
    lefts.reserve(static_cast<std::size_t>((last - first) * step + 1));
    for (int left = first;; left += step) {
        lefts.push_back(left);
        if (left == last)
            break;
    }
    return lefts;
}

}  // namespace

MonitorWindowPosition monitorWindowPosition(int desktopWidth)
{
    for (const DesktopRow& row : kPositions) {
        if (row.desktopWidth == desktopWidth)
            return {row.startLeft, row.endLeft, row.top};
    }
    return {};
}

MonitorWindowPosition monitorWindowPosition(const ScreenArea& screen, const ScreenArea& available)
{
    return {screen.left + screen.width, available.left + available.width - kMonitorWindowWidth,
            available.top + available.height - kMonitorWindowHeight};
}

std::vector<int> slideInLefts(const MonitorWindowPosition& position)
{
    // Equal start and end, such as the 0 and 0 of an unlisted width, still give one step.
    if (position.startLeft < position.endLeft)
        return {};
    return stepsFrom(position.startLeft, position.endLeft);
}

std::vector<int> slideOutLefts(const MonitorWindowPosition& position)
{
    if (position.startLeft < position.endLeft)
        return {};
    return stepsFrom(position.endLeft, position.startLeft);
}

}  // namespace zmk
