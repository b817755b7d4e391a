/*
 * Checks conversion between local calendar times and the packed 32-bit DOS date-time. The date
 * takes the high 16 bits as years since 1980 (7 bits), month (4) and day (5); the time takes the
 * low 16 as hour, minute and halved seconds. Packing clamps to 1980-01-01 through 2107-12-31
 * 23:59:58. Unpacking clamps damaged fields and fills in week day and day of year. The stamp
 * functions format a local time with hyphens in place of colons.
 */
#include "common/date_time.h"

#include <gtest/gtest.h>

#include <regex>

namespace zmk {
namespace {

TEST(DosDateTime, PacksAndClampsToTheRepresentableRange)
{
    // 0x328570E4 has date 0x3285: year 25 (2005), month 4, day 5. Its time 0x70E4 gives hour 14,
    // minute 7 and a seconds field of 4, so the first row's 9 seconds unpack as 8.
    const struct {
        std::tm local;
        std::uint32_t packed;
    } cases[] = {
        {makeLocalTm(2005, 4, 5, 14, 7, 9), 0x328570E4},  // seconds are halved
        {makeLocalTm(1980, 1, 1), 0x00210000},           {makeLocalTm(1979, 12, 31, 23, 59, 59), 0x00210000},
        {makeLocalTm(1970, 6, 15, 12), 0x00210000},      {makeLocalTm(2107, 12, 31, 23, 59, 58), 0xFF9FBF7D},
        {makeLocalTm(2108, 1, 1), 0xFF9FBF7D},           {makeLocalTm(2024, 2, 29, 0, 0, 59), 0x585D001D},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(packDosDateTime(c.local), c.packed) << std::hex << c.packed;
    }
}

TEST(DosDateTime, UnpacksWithWeekDayAndDayOfYear)
{
    const std::tm local = unpackDosDateTime(0x328570E4);
    EXPECT_EQ(local.tm_year, 105);
    EXPECT_EQ(local.tm_mon, 3);
    EXPECT_EQ(local.tm_mday, 5);
    EXPECT_EQ(local.tm_hour, 14);
    EXPECT_EQ(local.tm_min, 7);
    EXPECT_EQ(local.tm_sec, 8);
    EXPECT_EQ(local.tm_wday, 2);  // a Tuesday
    EXPECT_EQ(local.tm_yday, 94);
    // With -1, mktime works out daylight saving time itself.
    EXPECT_EQ(local.tm_isdst, -1);
    for (const std::uint32_t packed : {0x00210000U, 0xFF9FBF7DU, 0x585D001DU}) {
        EXPECT_EQ(packDosDateTime(unpackDosDateTime(packed)), packed);
    }
}

TEST(DosDateTime, DamagedFieldsAreClamped)
{
    // Month 0, day 0, hour 31, minute 63, seconds 62.
    const std::tm local = unpackDosDateTime(0x0000FFFF);
    EXPECT_EQ(local.tm_mon, 0);
    EXPECT_EQ(local.tm_mday, 1);
    EXPECT_EQ(local.tm_hour, 23);
    EXPECT_EQ(local.tm_min, 59);
    EXPECT_EQ(local.tm_sec, 59);
    // 31 February becomes the last day of February.
    EXPECT_EQ(unpackDosDateTime((25U << 25 | 2U << 21 | 31U << 16)).tm_mday, 28);
}

TEST(DosDateTime, ConvertsMomentsInLocalTime)
{
    std::tm local = makeLocalTm(2005, 4, 5, 14, 7, 8);
    const auto moment = std::chrono::system_clock::from_time_t(std::mktime(&local));
    EXPECT_EQ(dosDateTimeFromTime(moment), 0x328570E4U);
    // 1.9 seconds later still falls within the same two-second step.
    EXPECT_EQ(dosDateTimeFromTime(moment + std::chrono::milliseconds(1900)), 0x328570E4U);
    EXPECT_EQ(timeFromDosDateTime(0x328570E4), moment);
    // The epoch, 1970, clamps to 1980-01-01.
    EXPECT_EQ(dosDateTimeFromTime(std::chrono::system_clock::from_time_t(0)), 0x00210000U);
}

TEST(DateTimeStamp, UsesTheLongTimeFormatWithoutColons)
{
    const std::tm local = makeLocalTm(2005, 4, 5, 14, 7, 9);
    EXPECT_EQ(dateTimeStamp(local, LocaleFormats::polish()), "2005-04-05 14-07-09");
    LocaleFormats american;
    american.shortDateFormat = "%m/%d/%Y";
    american.longTimeFormat = "%r";
    // The date stays year-month-day whatever shortDateFormat says. Only the time follows
    // longTimeFormat, with its colons turned into hyphens.
    EXPECT_EQ(dateTimeStamp(local, american), "2005-04-05 02-07-09 PM");
    EXPECT_TRUE(std::regex_match(dateTimeStampNow(LocaleFormats::polish()),
                                 std::regex(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)")));
}

}  // namespace
}  // namespace zmk
