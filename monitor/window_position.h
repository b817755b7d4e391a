#pragma once

#include <optional>
#include <vector>

namespace zmk {

// Where the monitor's window slides in and out. The positions depend only on
// the width of the whole desktop (all screens together): the window starts
// beyond the right edge and ends flush with it. A desktop width without a row
// in the table gives 0 for both and no top, so the window just sits at left 0.

inline constexpr int kMonitorWindowWidth = 334;

struct MonitorWindowPosition {
    int startLeft = 0;       // off the desktop, where the slide-in starts
    int endLeft = 0;         // the desktop width less the window width
    std::optional<int> top;  // left as it is when not set
    bool operator==(const MonitorWindowPosition&) const = default;
};

MonitorWindowPosition monitorWindowPosition(int desktopWidth);

// The left edges the window takes one by one, a pixel per step, in order.
// Slide-in: from the start down to the end; nothing when the start lies left of the end.
std::vector<int> slideInLefts(const MonitorWindowPosition& position);
// Slide-out: from the end up to the start; nothing when the start lies left of the end.
std::vector<int> slideOutLefts(const MonitorWindowPosition& position);

}  // namespace zmk
