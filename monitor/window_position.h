#pragma once

#include <optional>
#include <vector>

namespace zmk {

// Where the monitor's window slides in and out.
//
// On Windows the positions depend only on the width of the whole desktop (all
// screens together): the window starts beyond the right edge and ends flush
// with it. A desktop width without a row in the table gives 0 for both and no
// top, so the window just sits at left 0.
//
// Elsewhere the desktop's width says little (panels, screens of any size), so
// the window is placed by its screen: flush with the right and bottom edges of
// the screen's available area (without panels and docks) at the end, just
// beyond the screen's right edge at the start.

inline constexpr int kMonitorWindowWidth = 334;
inline constexpr int kMonitorWindowHeight = 152;

struct MonitorWindowPosition {
    int startLeft = 0;       // off the desktop, where the slide-in starts
    int endLeft = 0;         // the desktop width less the window width
    std::optional<int> top;  // left as it is when not set
    bool operator==(const MonitorWindowPosition&) const = default;
};

// A rectangle of the desktop: a screen, or the part of it that windows may take.
struct ScreenArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class MonitorPlacement {
    PositionTable,  // by the desktop's width
    AvailableArea,  // by the screen and its available area
};

#ifdef _WIN32
inline constexpr MonitorPlacement kMonitorPlacement = MonitorPlacement::PositionTable;
#else
inline constexpr MonitorPlacement kMonitorPlacement = MonitorPlacement::AvailableArea;
#endif

MonitorWindowPosition monitorWindowPosition(int desktopWidth);
MonitorWindowPosition monitorWindowPosition(const ScreenArea& screen, const ScreenArea& available);

// The left edges the window takes one by one, a pixel per step, in order.
// Slide-in: from the start down to the end; nothing when the start lies left of the end.
std::vector<int> slideInLefts(const MonitorWindowPosition& position);
// Slide-out: from the end up to the start; nothing when the start lies left of the end.
std::vector<int> slideOutLefts(const MonitorWindowPosition& position);

}  // namespace zmk
