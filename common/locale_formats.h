#pragma once

#include <array>
#include <ctime>
#include <optional>
#include <string>

namespace zmk {

// The user's regional formats. Date and time formats use strftime-style
// conversions (%Y %y %m %d %e %H %I %M %S %p %B %b %%), formatted by our own
// code so that month names come from here and not from the C library.
struct LocaleFormats {
    std::string shortDateFormat = "%Y-%m-%d";
    std::string longTimeFormat = "%H:%M:%S";
    std::string decimalSeparator = ",";
    std::array<std::string, 12> monthNames{"styczeń", "luty",     "marzec",   "kwiecień",
                                           "maj",     "czerwiec", "lipiec",   "sierpień",
                                           "wrzesień", "październik", "listopad", "grudzień"};
    std::string amDesignator = "AM";
    std::string pmDesignator = "PM";

    // Polish conventions, used when the system has no real locale set.
    static LocaleFormats polish() { return {}; }
};

}  // namespace zmk
