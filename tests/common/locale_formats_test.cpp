/*
 * Tests the Polish locale helpers. formatDateTime expands strftime-style conversions with Polish
 * month names. formatDecimal rounds half away from zero and uses the locale's decimal separator.
 * parseShortDate reads a date in the locale's short format and in common numeric and named forms.
 * The last test checks that parseShortDate reads back what formatShortDate writes for several
 * formats.
 */
#include "common/locale_formats.h"

#include <gtest/gtest.h>

#include "common/date_time.h"

namespace zmk {
namespace {

// Copies the Polish formats and replaces only the short date format, so each case can try its own
// format.
LocaleFormats withDateFormat(const char* format)
{
    LocaleFormats formats = LocaleFormats::polish();
    formats.shortDateFormat = format;
    return formats;
}

TEST(FormatDateTime, EveryConversion)
{
    const std::tm afternoon = makeLocalTm(2005, 4, 5, 14, 7, 9);
    const std::tm midnight = makeLocalTm(1999, 10, 25, 0, 0, 0);
    const LocaleFormats polish = LocaleFormats::polish();
    const struct {
        const std::tm& time;
        const char* format;
        const char* text;
    } cases[] = {
        {afternoon, "%Y|%y|%m|%d|%e|%H|%I|%M|%S|%p", "2005|05|04|05| 5|14|02|07|09|PM"},
        {afternoon, "%B %b", "kwiecień kwi"},
        {midnight, "%B %b %e %I %p", "październik paź 25 12 AM"},
        {afternoon, "%T|%R|%D|%r|%F", "14:07:09|14:07|04/05/05|02:07:09 PM|2005-04-05"},
        {afternoon, "%Ey %OH", "05 14"},
        {afternoon, "100%% %Q %", "100% %Q %"},
        {afternoon, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDateTime(c.format, c.time, polish), c.text) << c.format;
    }
    EXPECT_EQ(formatShortDate(afternoon, withDateFormat("%d.%m.%Y")), "05.04.2005");
    EXPECT_EQ(formatLongTime(afternoon, polish), "14:07:09");
}

// Rounding works on the decimal value as written. 2.675 and 1.005 are stored a little low in
// binary but still round up. A result that rounds to zero loses its minus sign, as -0.001 gives
// "0,00". A negative decimal count acts as 0. 1e20 prints in full digits, with no exponent.
TEST(FormatDecimal, RoundsHalfAwayFromZero)
{
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {1.5, 2, "1,50"},
        {0.125, 2, "0,13"},
        {-0.125, 2, "-0,13"},
        {2.675, 2, "2,68"},  // stored as 2.67499999..., read as a person writes it
        {1.005, 2, "1,01"},
        {9.995, 2, "10,00"},
        {99.5, 0, "100"},
        {0.4, 0, "0"},
        {-0.001, 2, "0,00"},
        {0.0, 3, "0,000"},
        {1234567.891, 1, "1234567,9"},
        {1e20, 2, "100000000000000000000,00"},
        {123.0, -1, "123"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatDecimal(c.value, c.decimals, LocaleFormats::polish()), c.text) << c.value;
    }
    // A default-built LocaleFormats with only the separator changed shows that the separator comes
    // from the formats passed in.
    LocaleFormats english;
    english.decimalSeparator = ".";
    EXPECT_EQ(formatDecimal(1.5, 2, english), "1.50");
}

struct ParseCase {
    const char* format;
    const char* text;
    // A year of 0 marks a case in which parseShortDate must return no value; month and day are
    // then unused.
    int year;  // 0: no date
    int month;
    int day;
};

// Two-digit years map to 1950–2049, so 49 gives 2049 and 50 gives 1950. A slash date reads day
// first unless the format puts the month first. When only one reading is a valid date, as with
// 04/25, that reading is taken. Dots always mean day first. Months match in nominative or
// inflected form and without case. Mixed separators, a trailing time, year 0000 and impossible
// days (2005-02-29, 1900-02-29, 31 April) are all rejected.
TEST(ParseShortDate, ReadsTheFormatAndTheCommonForms)
{
    const ParseCase cases[] = {
        {"%Y-%m-%d", "2005-04-05", 2005, 4, 5},
        {"%Y-%m-%d", "  2005-4-5 ", 2005, 4, 5},
        {"%Y-%m-%d", "05.04.2005", 2005, 4, 5},
        {"%Y-%m-%d", "05-04-2005", 2005, 4, 5},
        {"%Y-%m-%d", "05/04/2005", 2005, 4, 5},   // day first unless the format says otherwise
        {"%Y-%m-%d", "04/25/2005", 2005, 4, 25},  // only one reading is a date
        {"%Y-%m-%d", "05.04.05", 2005, 4, 5},
        {"%Y-%m-%d", "05.04.49", 2049, 4, 5},
        {"%Y-%m-%d", "05.04.50", 1950, 4, 5},
        {"%Y-%m-%d", "2005/04/05", 2005, 4, 5},
        {"%m/%d/%Y", "04/05/2005", 2005, 4, 5},
        {"%m/%d/%Y", "13/05/2005", 2005, 5, 13},
        {"%m/%d/%Y", "05.04.2005", 2005, 4, 5},  // dots are always day first
        {"%D", "04/05/05", 2005, 4, 5},
        {"%d.%m.%Y", "5.4.2005", 2005, 4, 5},
        {"%d.%m.%y", "05.04.99", 1999, 4, 5},
        {"%e %B %Y", "5 kwiecień 2005", 2005, 4, 5},
        {"%e %B %Y", "5 KWIETNIA 2005", 2005, 4, 5},  // an inflected form
        {"%e %B %Y", "1 maja 2005", 2005, 5, 1},
        {"%d %b %Y", "05 paź 2005", 2005, 10, 5},
        {"%Y-%m-%d", "2004-02-29", 2004, 2, 29},
        {"%Y-%m-%d", "2000-02-29", 2000, 2, 29},
        // Not dates.
        {"%Y-%m-%d", "2005-02-29", 0, 0, 0},
        {"%Y-%m-%d", "1900-02-29", 0, 0, 0},
        {"%Y-%m-%d", "2005-13-01", 0, 0, 0},
        {"%Y-%m-%d", "2005-04-31", 0, 0, 0},
        {"%Y-%m-%d", "31.04.2005", 0, 0, 0},
        {"%Y-%m-%d", "13/13/2005", 0, 0, 0},
        {"%Y-%m-%d", "05.04.205", 0, 0, 0},
        {"%Y-%m-%d", "05-04/2005", 0, 0, 0},
        {"%Y-%m-%d", "2005-04-05 12:00", 0, 0, 0},
        {"%Y-%m-%d", "0000-01-01", 0, 0, 0},
        {"%Y-%m-%d", "", 0, 0, 0},
        {"%Y-%m-%d", "wczoraj", 0, 0, 0},
        {"%e %B %Y", "5 xyz 2005", 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " <- " + c.text);
        const auto date = parseShortDate(c.text, withDateFormat(c.format));
        if (c.year == 0) {
            EXPECT_FALSE(date.has_value());
            continue;
        }
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(date->tm_year + 1900, c.year);
        EXPECT_EQ(date->tm_mon + 1, c.month);
        EXPECT_EQ(date->tm_mday, c.day);
        // A parsed date has its time set to midnight.
        EXPECT_EQ(date->tm_hour, 0);
    }
}

// Going through formatShortDate, then parseShortDate, then formatShortDate again gives the same
// text. tm_wday is filled in on the parsed result too, so the weekday comes out right without a
// separate normalisation step.
TEST(ParseShortDate, ReadsWhatFormatShortDateWrote)
{
    const std::tm date = makeLocalTm(2031, 12, 9);
    for (const char* format : {"%Y-%m-%d", "%d.%m.%Y", "%m/%d/%Y", "%d/%m/%y", "%e %B %Y", "%Y. %m. %d."}) {
        const LocaleFormats formats = withDateFormat(format);
        const auto read = parseShortDate(formatShortDate(date, formats), formats);
        ASSERT_TRUE(read.has_value()) << format;
        EXPECT_EQ(formatShortDate(*read, formats), formatShortDate(date, formats));
        EXPECT_EQ(read->tm_wday, date.tm_wday);
    }
}

}  // namespace
}  // namespace zmk
