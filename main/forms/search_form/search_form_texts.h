#pragma once

namespace zmk::texts {

// The status line Label12 after a command has started a program.
inline constexpr const char* kReady = "Gotowe...";

}  // namespace zmk::texts
