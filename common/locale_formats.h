#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// The user's regional formats. Date and time formats use strftime-style
// conversions (%Y %y %m %d %e %H %I %M %S %p %B %b %%), formatted by our own
// code so that month names come from here and not from the C library.
struct LocaleFormats {
    std::string shortDateFormat = "%Y-%m-%d";
    std::string longTimeFormat = "%H:%M:%S";
    std::string decimalSeparator = ",";
    std::array<std::string, 12> monthNames{"styczeń",  "luty",        "marzec",   "kwiecień",
                                           "maj",      "czerwiec",    "lipiec",   "sierpień",
                                           "wrzesień", "październik", "listopad", "grudzień"};
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";

    // Polish conventions, used when the system has no real locale set.
    static LocaleFormats polish() { return {}; }
};

// Formats a date and time with the conversions above and the composites %T
// (%H:%M:%S), %R (%H:%M), %D (%m/%d/%y), %r (%I:%M:%S %p) and %F (%Y-%m-%d).
// %b is the first three letters of the month name; the E and O modifiers are
// ignored; an unknown conversion is copied as it stands.
std::string formatDateTime(std::string_view format, const std::tm& time, const LocaleFormats& formats);
std::string formatShortDate(const std::tm& date, const LocaleFormats& formats);
std::string formatLongTime(const std::tm& time, const LocaleFormats& formats);

// The value with exactly `decimals` decimals and the locale's separator, no
// thousands separators. Rounds half away from zero, applied to the shortest
// decimal form of the value (so 2.675 gives 2,68 as a person expects).
std::string formatDecimal(double value, int decimals, const LocaleFormats& formats);

// Reads a date written in the short date format; failing that, accepts
// yyyy-mm-dd, dd-mm-yyyy, dd.mm.yyyy and, with '/', day and month in the order
// of the short date format (the other order only when the preferred one is not
// a date). Two-digit years 00-49 are 20xx, 50-99 are 19xx. Surrounding blanks
// are ignored; nullopt for anything else and for dates that do not exist. The
// result has the time 00:00:00.
std::optional<std::tm> parseShortDate(std::string_view text, const LocaleFormats& formats);

}  // namespace zmk
