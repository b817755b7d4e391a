#pragma once

#include <cstdint>
#include <span>

namespace zmk {

// The scan animation the program carries inside itself: a RIFF AVI clip of 8
// uncompressed 32 x 32 frames with a 16-colour palette, a light bar sweeping
// over a dark screen. Start-up writes it to the program folder as monitor.avi.
inline constexpr int kMonitorClipFrames = 8;
inline constexpr int kMonitorClipWidth = 32;
inline constexpr int kMonitorClipHeight = 32;

std::span<const std::uint8_t> monitorClip();

}  // namespace zmk
