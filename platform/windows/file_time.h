#pragma once

#include <windows.h>

#include <optional>

#include "platform/file_system.h"

namespace zmk::win {

// FILETIME counts 100 ns ticks since 1601-01-01 UTC. A zero FILETIME (unknown)
// gives the clock's epoch; times outside the clock's range are clamped to it.
FileTime fromFileTime(const FILETIME& time);
// nullopt for times before 1601.
std::optional<FILETIME> toFileTime(FileTime time);

}  // namespace zmk::win
