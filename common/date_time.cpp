/*
 * Converts between broken-down local times, system_clock time points and packed MS-DOS date-time
 * values, and builds date stamps for file names. packDosDateTime clamps the year to 1980..2107 and
 * every other field to its valid range before packFields shifts them into place. unpackDosDateTime
 * clamps a damaged value's fields back into range and rebuilds a std::tm through makeLocalTm,
 * which works out the week day and the day of the year with daysFromCivil. Conversions to and from
 * time points go through localtime_s or localtime_r and mktime, so they follow the local time
 * zone.
 */
#include "common/date_time.h"

#include <algorithm>

namespace zmk {

namespace {

constexpr int kDosFirstYear = 1980;
constexpr int kDosLastYear = 2107;
// Year field 0 (1980), month 1, day 1, time zero.
constexpr std::uint32_t kDosEarliest = (1U << 21) | (1U << 16);  // 1980-01-01 00:00:00

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long daysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so the leap day falls at the end of the shifted year and
    // January and February belong to the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<long long>(era) * 146097 + dayOfEra - 719468;
}

std::uint32_t packFields(int year, int month, int day, int hour, int minute, int second)
{
    const auto date = static_cast<std::uint32_t>(((year - kDosFirstYear) << 9) | (month << 5) | day);
    // Seconds are stored halved, so an odd second loses one: 14:07:09 packs a second field of 4
    // and unpacks as 14:07:08.
    const auto time = static_cast<std::uint32_t>((hour << 11) | (minute << 5) | (second / 2));
    return (date << 16) | time;
}

}  // namespace

bool isLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return day >= 1 && day <= daysInMonth(year, month);
}

std::tm makeLocalTm(int year, int month, int day, int hour, int minute, int second)
{
    std::tm result{};
    result.tm_year = year - 1900;
    result.tm_mon = month - 1;
    result.tm_mday = day;
    result.tm_hour = hour;
    result.tm_min = minute;
    result.tm_sec = second;
    result.tm_isdst = -1;
    const long long days = daysFromCivil(year, month, day);
    // days % 7 is negative before 1970; adding 11 makes it positive and adds the offset of 4 for
    // Thursday. Example: day 0 gives (0 + 11) % 7 = 4, day -1 gives 10 % 7 = 3.
    result.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
    result.tm_yday = static_cast<int>(days - daysFromCivil(year, 1, 1));
    return result;
}

std::optional<std::tm> localTimeOf(std::chrono::system_clock::time_point time)
{
    const std::time_t seconds =
        std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
    std::tm local{};
#ifdef _WIN32
    if (localtime_s(&local, &seconds) != 0) {
        return std::nullopt;
    }
#else
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
#endif
    return local;
}

std::uint32_t packDosDateTime(const std::tm& local)
{
    const int year = local.tm_year + 1900;
    if (year < kDosFirstYear) {
        return kDosEarliest;
    }
    if (year > kDosLastYear) {
        return packFields(kDosLastYear, 12, 31, 23, 59, 59);
    }
    const int month = std::clamp(local.tm_mon + 1, 1, 12);
    // The day is clamped to the month's length, so day 31 in a 30-day month becomes 30.
    return packFields(year, month, std::clamp(local.tm_mday, 1, daysInMonth(year, month)),
                      std::clamp(local.tm_hour, 0, 23), std::clamp(local.tm_min, 0, 59),
                      std::clamp(local.tm_sec, 0, 59));
}

std::tm unpackDosDateTime(std::uint32_t dosDateTime)
{
    const std::uint32_t date = dosDateTime >> 16;
    // Seven year bits reach 2107; the month and day bits can hold 0 or values past the month's
    // end, hence the clamps.
    const int year = kDosFirstYear + static_cast<int>(date >> 9);
    const int month = std::clamp(static_cast<int>((date >> 5) & 0x0F), 1, 12);
    const int day = std::clamp(static_cast<int>(date & 0x1F), 1, daysInMonth(year, month));
    const int hour = std::min(static_cast<int>((dosDateTime >> 11) & 0x1F), 23);
    const int minute = std::min(static_cast<int>((dosDateTime >> 5) & 0x3F), 59);
    const int second = std::min(static_cast<int>(dosDateTime & 0x1F) * 2, 59);
    return makeLocalTm(year, month, day, hour, minute, second);
}

std::uint32_t dosDateTimeFromTime(std::chrono::system_clock::time_point time)
{
    const auto local = localTimeOf(time);
    return local ? packDosDateTime(*local) : kDosEarliest;
}

std::chrono::system_clock::time_point timeFromDosDateTime(std::uint32_t dosDateTime)
{
    std::tm local = unpackDosDateTime(dosDateTime);
    // mktime sees tm_isdst = -1 from makeLocalTm and decides daylight saving itself.
    return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

std::string dateTimeStamp(const std::tm& local, const LocaleFormats& formats)
{
    std::string stamp = formatDateTime("%Y-%m-%d ", local, formats);
    std::string time = formatLongTime(local, formats);
    std::replace(time.begin(), time.end(), ':', '-');
    return stamp + time;
}

std::string dateTimeStampNow(const LocaleFormats& formats)
{
    const auto now = localTimeOf(std::chrono::system_clock::now());
    return dateTimeStamp(now.value_or(std::tm{}), formats);
}

}  // namespace zmk
