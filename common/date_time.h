#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "common/locale_formats.h"

namespace zmk {

bool isLeapYear(int year);
// month 1..12
int daysInMonth(int year, int month);
bool isValidDate(int year, int month, int day);
// A broken-down local time with the week day and the day of the year filled in
// and tm_isdst = -1 (unknown). month 1..12.
std::tm makeLocalTm(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// The local time of a moment; nullopt when the system cannot convert it.
std::optional<std::tm> localTimeOf(std::chrono::system_clock::time_point time);

// MS-DOS (FAT) date and time: the date in the high 16 bits (bits 0-4 day, 5-8
// month, 9-15 years since 1980), the time in the low 16 bits (bits 0-4 seconds
// / 2, 5-10 minutes, 11-15 hours). Times before 1980 become 1980-01-01
// 00:00:00, times after 2107 the last moment of 2107.
std::uint32_t packDosDateTime(const std::tm& local);
// Out-of-range fields of a damaged value are clamped to the nearest valid one.
std::tm unpackDosDateTime(std::uint32_t dosDateTime);
std::uint32_t dosDateTimeFromTime(std::chrono::system_clock::time_point time);
std::chrono::system_clock::time_point timeFromDosDateTime(std::uint32_t dosDateTime);

// The stamp that names archives, logs and reports: "yyyy-mm-dd", one blank,
// then the time in the long time format with every ':' replaced by '-'
// ("2005-04-05 14-07-09"), so that it can stand in a file name.
std::string dateTimeStamp(const std::tm& local, const LocaleFormats& formats);
std::string dateTimeStampNow(const LocaleFormats& formats);

}  // namespace zmk
