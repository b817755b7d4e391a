/*
 * Converts between FILETIME and FileTime by shifting a fixed tick count between the 1601 and 1970
 * epochs. fromFileTime clamps to the clock's range, and toFileTime refuses times before 1601.
 */
#include "platform/windows/file_time.h"

#include <chrono>
#include <cstdint>
#include <ratio>

namespace zmk::win {

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

// From 1601-01-01 to 1970-01-01, the epoch of system_clock.
constexpr std::int64_t kTicksTo1970 = 116'444'736'000'000'000;

}  // namespace

FileTime fromFileTime(const FILETIME& time)
{
    const std::uint64_t raw = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
    if (raw == 0) {
        return {};
    }
    // A FILETIME before 1970 gives a negative offset here.
    const auto sinceEpoch = Ticks(static_cast<std::int64_t>(raw) - kTicksTo1970);
    // Compare in ticks so that a finer clock duration cannot overflow.
    const auto lowest = std::chrono::duration_cast<Ticks>(FileTime::min().time_since_epoch()) + Ticks(1);
    const auto highest = std::chrono::duration_cast<Ticks>(FileTime::max().time_since_epoch()) - Ticks(1);
    // A value within one tick of either end goes to min or max, so the cast below stays inside the
    // clock's range.
    if (sinceEpoch <= lowest) {
        return FileTime::min();
    }
    if (sinceEpoch >= highest) {
        return FileTime::max();
    }
    return FileTime(std::chrono::duration_cast<FileTime::duration>(sinceEpoch));
}

std::optional<FILETIME> toFileTime(FileTime time)
{
    // floor rounds a time between ticks down to the earlier tick. A negative sum means a time
    // before 1601, which FILETIME cannot hold.
    const auto ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count() + kTicksTo1970;
    if (ticks < 0) {
        return std::nullopt;
    }
    const auto raw = static_cast<std::uint64_t>(ticks);
    FILETIME result{};
    result.dwLowDateTime = static_cast<DWORD>(raw & 0xFFFF'FFFFu);
    result.dwHighDateTime = static_cast<DWORD>(raw >> 32);
    return result;
}

}  // namespace zmk::win
