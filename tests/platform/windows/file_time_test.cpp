#include "platform/windows/file_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

namespace zmk {
namespace {

using namespace std::chrono_literals;

FILETIME fileTime(std::uint64_t ticks)
{
    return {static_cast<DWORD>(ticks & 0xFFFF'FFFFu), static_cast<DWORD>(ticks >> 32)};
}

std::uint64_t ticksOf(const FILETIME& time)
{
    return (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

TEST(FileTimeTest, ConvertsBothWaysAt100NanosecondTicks)
{
    const struct {
        std::uint64_t ticks;
        FileTime time;
    } cases[] = {
        {116'444'736'000'000'000, FileTime{}},  // 1970-01-01
        {116'444'736'000'000'001, FileTime{} + std::chrono::duration_cast<FileTime::duration>(100ns)},
        // 2005-04-05 14:07:09 UTC, beyond 32 bits of ticks
        {127'571'836'290'000'000, std::chrono::sys_days{std::chrono::year{2005} / 4 / 5} + 14h + 7min + 9s},
        // 1969-12-31 23:59:59 UTC
        {116'444'735'990'000'000, FileTime{} - 1s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(win::fromFileTime(fileTime(c.ticks)), c.time);
        ASSERT_TRUE(win::toFileTime(c.time).has_value());
        EXPECT_EQ(ticksOf(*win::toFileTime(c.time)), c.ticks);
    }
}

// In seconds, so that comparing with dates centuries away cannot overflow.
std::chrono::sys_seconds earliestSecond()
{
    return std::chrono::ceil<std::chrono::seconds>(FileTime::min());
}

TEST(FileTimeTest, UnknownAndOutOfRangeTimes)
{
    EXPECT_EQ(win::fromFileTime(fileTime(0)), FileTime{});
    // 1601-01-01 plus one tick lies before what a nanosecond clock can hold.
    if (earliestSecond() > std::chrono::sys_days{std::chrono::year{1601} / 1 / 2}) {
        EXPECT_EQ(win::fromFileTime(fileTime(1)), FileTime::min());
        EXPECT_EQ(win::fromFileTime(fileTime(~std::uint64_t{0} >> 1)), FileTime::max());
    }
    // Only a clock coarser than nanoseconds reaches back before 1601.
    EXPECT_EQ(win::toFileTime(FileTime::min()).has_value(),
              earliestSecond() >= std::chrono::sys_days{std::chrono::year{1601} / 1 / 1});
}

}  // namespace
}  // namespace zmk
