/*
 * Formats dates, times and decimals by the settings in LocaleFormats, and reads short dates back.
 * Formatting first expands composite conversions such as %T into single ones, then appends each
 * conversion from a std::tm, taking month names, AM/PM designators and the decimal separator from
 * the locale. parseShortDate folds case, trims blanks and tries the locale's short date format.
 * When that fails, it falls back to common numeric forms, using the format's month-before-day
 * order to settle slashed dates. Reading keeps only year, month and day: time fields and
 * designators must match but are dropped.
 */
#include "common/locale_formats.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "common/case_fold.h"
#include "common/date_time.h"
#include "common/text_encoding.h"

namespace zmk {

namespace {

// Counted in characters rather than bytes, both when writing %b and when reading a month
// abbreviation.
constexpr std::size_t kAbbreviationLength = 3;

std::string_view compositeExpansion(char conversion)
{
    switch (conversion) {
        case 'T': return "%H:%M:%S";
        case 'R': return "%H:%M";
        case 'D': return "%m/%d/%y";
        case 'r': return "%I:%M:%S %p";
        case 'F': return "%Y-%m-%d";
        default: return {};
    }
}

// The format with composites expanded and E/O modifiers dropped, so that only
// single conversions remain.
std::string expandComposites(std::string_view format)
{
    std::string expanded;
    expanded.reserve(format.size() + 8);
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A '%' that ends the format is copied as it stands.
        if (format[i] != '%' || i + 1 >= format.size()) {
            expanded += format[i];
            continue;
        }
        char conversion = format[++i];
        // The modifier is dropped, so "%Ey" becomes "%y"; a format ending in "%E" keeps 'E' as the
        // conversion.
        if ((conversion == 'E' || conversion == 'O') && i + 1 < format.size()) {
            conversion = format[++i];
        }
        const std::string_view composite = compositeExpansion(conversion);
        // Single conversions keep their '%', and "%%" stays "%%" because the index has already
        // passed the second '%'; formatDateTime turns it into one '%'.
        if (composite.empty()) {
            expanded += '%';
            expanded += conversion;
        } else {
            expanded += composite;
        }
    }
    return expanded;
}

// Pads up to the width but never cuts: year 33 with width 4 gives 0033, and year 12345 stays five
// digits.
void appendNumber(std::string& out, int value, std::size_t width, char pad)
{
    const std::string digits = std::to_string(value);
    if (digits.size() < width) {
        out.append(width - digits.size(), pad);
    }
    out += digits;
}

// The first `count` characters of a UTF-8 text.
std::string_view leadingCharacters(std::string_view text, std::size_t count)
{
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        // Advances by each decoded character's length so a multibyte letter is never cut, and
        // stops early on a shorter text.
        pos += decodeUtf8At(text, pos).length;
    }
    return text.substr(0, pos);
}

std::string_view monthName(const std::tm& time, const LocaleFormats& formats)
{
    // A month outside 0 to 11 gives empty text rather than an index past the twelve names.
    if (time.tm_mon < 0 || time.tm_mon >= 12) {
        return {};
    }
    return formats.monthNames[static_cast<std::size_t>(time.tm_mon)];
}

void appendConversion(std::string& out, char conversion, const std::tm& time, const LocaleFormats& formats)
{
    // Hours 0 and 12 both show as 12; hour 13 shows as 1.
    const int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    switch (conversion) {
        case 'Y': return appendNumber(out, time.tm_year + 1900, 4, '0');
        // The second modulo keeps the result within 0 to 99 for negative years too: year -1 gives
        // -1 % 100 = -1, plus 100, then 99.
        case 'y': return appendNumber(out, ((time.tm_year + 1900) % 100 + 100) % 100, 2, '0');
        case 'm': return appendNumber(out, time.tm_mon + 1, 2, '0');
        case 'd': return appendNumber(out, time.tm_mday, 2, '0');
        case 'e': return appendNumber(out, time.tm_mday, 2, ' ');
        case 'H': return appendNumber(out, time.tm_hour, 2, '0');
        case 'I': return appendNumber(out, hour12, 2, '0');
        case 'M': return appendNumber(out, time.tm_min, 2, '0');
        case 'S': return appendNumber(out, time.tm_sec, 2, '0');
        case 'p': out += time.tm_hour < 12 ? formats.amDesignator : formats.pmDesignator; return;
        case 'B': out += monthName(time, formats); return;
        case 'b': out += leadingCharacters(monthName(time, formats), kAbbreviationLength); return;
        case '%': out += '%'; return;
        // An unknown conversion is written back as it stands, so "%Q" stays "%Q".
        default: out += '%'; out += conversion;
    }
}

// --- Reading dates ---------------------------------------------------------

struct DateFields {
    int year = 0;
    int month = 0;
    int day = 0;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

int yearOfTwoDigits(int value)
{
    // Pivots at 50: 49 reads as 2049 and 50 as 1950.
    return value < 50 ? 2000 + value : 1900 + value;
}

std::optional<std::tm> dateIfValid(const DateFields& date)
{
    // The year range check comes before the calendar check, so years 0 and 10000 are rejected
    // whatever the month and day.
    if (date.year < 1 || date.year > 9999 || !isValidDate(date.year, date.month, date.day)) {
        return std::nullopt;
    }
    return makeLocalTm(date.year, date.month, date.day);
}

// A cursor over the case-folded text being read.
class DateTextReader {
  public:
    explicit DateTextReader(std::string_view text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_pos])) {
            ++m_pos;
        }
    }
    bool consume(char expected)
    {
        if (atEnd() || m_text[m_pos] != expected) {
            return false;
        }
        ++m_pos;
        return true;
    }
    bool consume(std::string_view expected)
    {
        // An empty text never matches, so an empty AM or PM designator cannot succeed while
        // consuming nothing.
        if (expected.empty() || m_text.substr(m_pos, expected.size()) != expected) {
            return false;
        }
        m_pos += expected.size();
        return true;
    }
    // Up to maxDigits decimal digits; the number of digits read goes to digits.
    std::optional<int> number(std::size_t maxDigits, std::size_t* digits = nullptr)
    {
        int value = 0;
        std::size_t count = 0;
        // Stops at maxDigits or the first non-digit: "20241" read with 4 leaves the final 1 for
        // the next field.
        while (count < maxDigits && !atEnd() && isDigit(m_text[m_pos])) {
            value = value * 10 + (m_text[m_pos++] - '0');
            ++count;
        }
        if (digits != nullptr) {
            *digits = count;
        }
        return count == 0 ? std::nullopt : std::optional<int>(value);
    }
    // Four digits as they stand, one or two as a two-digit year.
    std::optional<int> year()
    {
        std::size_t digits = 0;
        const auto value = number(4, &digits);
        // Three digits are neither a full year nor a short one, so they fail: "7" gives 2007, "24"
        // gives 2024 and "2024" stays 2024.
        if (!value || digits == 3) {
            return std::nullopt;
        }
        return digits == 4 ? *value : yearOfTwoDigits(*value);
    }
    // A month by its full name or its abbreviation (then any further letters,
    // so that inflected forms such as "kwietnia" are read too).
    std::optional<int> monthByName(const std::vector<std::string>& foldedNames)
    {
        std::size_t bestLength = 0;
        int best = 0;
        // The longest full name matching at the cursor wins, so a name that begins another name
        // does not take its place.
        for (std::size_t i = 0; i < foldedNames.size(); ++i) {
            const std::string& name = foldedNames[i];
            if (name.size() > bestLength && m_text.substr(m_pos, name.size()) == name) {
                bestLength = name.size();
                best = static_cast<int>(i) + 1;
            }
        }
        if (best != 0) {
            m_pos += bestLength;
            // Bytes of 0x80 and above count as letters, so inflected endings in non-ASCII scripts
            // are skipped as well.
            skipLetters();
            return best;
        }
        for (std::size_t i = 0; i < foldedNames.size(); ++i) {
            // Abbreviations are tried only when no full name matched, and the first month in list
            // order whose three characters match wins.
            if (consume(leadingCharacters(foldedNames[i], kAbbreviationLength))) {
                skipLetters();
                return static_cast<int>(i) + 1;
            }
        }
        return std::nullopt;
    }

  private:
    void skipLetters()
    {
        while (!atEnd() &&
               (static_cast<unsigned char>(m_text[m_pos]) >= 0x80 || isAsciiLetter(m_text[m_pos]))) {
            ++m_pos;
        }
    }

    std::string_view m_text;
    std::size_t m_pos = 0;
};

std::optional<std::tm> readWithFormat(std::string_view foldedText, std::string_view expandedFormat,
                                      const LocaleFormats& formats)
{
    // The names are folded like the input text so that they compare equal regardless of case.
    std::vector<std::string> foldedMonths;
    for (const auto& name : formats.monthNames) {
        foldedMonths.push_back(foldCase(name));
    }
    const std::string foldedAm = foldCase(formats.amDesignator);
    const std::string foldedPm = foldCase(formats.pmDesignator);

    // A field that is never read stays 0, which no valid date has.
    DateTextReader reader(foldedText);
    DateFields date;
    for (std::size_t i = 0; i < expandedFormat.size(); ++i) {
        const char c = expandedFormat[i];
        // A blank in the format takes any number of blanks in the text, none included.
        if (isBlank(c)) {
            reader.skipBlanks();
            continue;
        }
        if (c != '%' || i + 1 >= expandedFormat.size()) {
            // Literal format characters, and a '%' that ends the format, must appear in the text;
            // ASCII letters are folded to match the folded input.
            if (!reader.consume(foldAscii(c))) {
                return std::nullopt;
            }
            continue;
        }
        const char conversion = expandedFormat[++i];
        bool matched = true;
        const auto store = [&matched](std::optional<int> value, int& field) {
            field = value.value_or(0);
            matched = value.has_value();
        };
        switch (conversion) {
            case 'Y':
            case 'y': store(reader.year(), date.year); break;
            case 'm': store(reader.number(2), date.month); break;
            case 'B':
            case 'b': store(reader.monthByName(foldedMonths), date.month); break;
            case 'e':
            case 'd':
                // Leading blanks are allowed, since %e pads the day with a blank: " 5" reads as
                // day 5.
                reader.skipBlanks();
                store(reader.number(2), date.day);
                break;
            case 'H':
            case 'I':
            case 'M':
            // Time fields are checked for digits and then discarded; they never reach the returned
            // date.
            case 'S': matched = reader.number(2).has_value(); break;
            case 'p': matched = reader.consume(foldedAm) || reader.consume(foldedPm); break;
            case '%': matched = reader.consume('%'); break;
            // A conversion this reader does not know must appear in the text literally, as '%'
            // followed by the letter.
            default: matched = reader.consume('%') && reader.consume(conversion);
        }
        if (!matched) {
            return std::nullopt;
        }
    }
    // Any text left after the format fails the whole read.
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return dateIfValid(date);
}

// Whether the short date format names the month before the day, with the
// year not first (as in "%m/%d/%Y").
bool formatPutsMonthFirst(std::string_view expandedFormat)
{
    constexpr auto kNone = std::string_view::npos;
    std::size_t month = kNone;
    std::size_t day = kNone;
    std::size_t year = kNone;
    for (std::size_t i = 0; i + 1 < expandedFormat.size(); ++i) {
        if (expandedFormat[i] != '%') {
            continue;
        }
        const char conversion = expandedFormat[++i];
        std::size_t* slot = nullptr;
        if (conversion == 'm' || conversion == 'b' || conversion == 'B') {
            slot = &month;
        } else if (conversion == 'd' || conversion == 'e') {
            slot = &day;
        } else if (conversion == 'Y' || conversion == 'y') {
            slot = &year;
        }
        // Only the first conversion of each kind counts.
        if (slot != nullptr && *slot == kNone) {
            *slot = i;
        }
    }
    // "%m/%d/%Y" gives month 1, day 4, year 7: true. "%d.%m.%Y" puts the day first: false.
    // "%Y/%m/%d" puts the year before the month: false.
    return month != kNone && day != kNone && month < day && (year == kNone || year > month);
}

// yyyy-mm-dd, dd-mm-yyyy, dd.mm.yyyy, dd/mm/yyyy and mm/dd/yyyy.
std::optional<std::tm> readCommonForm(std::string_view text, bool monthFirstWithSlash)
{
    DateTextReader reader(text);
    std::size_t firstDigits = 0;
    std::size_t secondDigits = 0;
    std::size_t thirdDigits = 0;
    // Up to four digits here, so that a leading year in yyyy-mm-dd can be read.
    const auto first = reader.number(4, &firstDigits);
    char separator = 0;
    // The first of these characters found after the first number becomes the separator, and the
    // third part must use the same one.
    for (const char candidate : {'-', '.', '/'}) {
        if (reader.consume(candidate)) {
            separator = candidate;
            break;
        }
    }
    const auto second = separator != 0 ? reader.number(2, &secondDigits) : std::nullopt;
    const auto third = second && reader.consume(separator) ? reader.number(4, &thirdDigits) : std::nullopt;
    if (!first || !second || !third || !reader.atEnd()) {
        return std::nullopt;
    }
    // A four-digit first part is always the year, with any separator: "2024/03/05" gives 5 March
    // 2024.
    if (firstDigits == 4) {
        return dateIfValid({*first, *second, *third});
    }
    // A first part of three digits can be neither day nor month, and a three-digit year is
    // rejected.
    if (firstDigits > 2 || thirdDigits == 3) {
        return std::nullopt;
    }
    const int year = thirdDigits == 4 ? *third : yearOfTwoDigits(*third);
    const DateFields dayFirst{year, *second, *first};
    const DateFields monthFirst{year, *first, *second};
    // Dash and dot forms are always day first: "05.03.24" gives 5 March 2024.
    if (separator != '/') {
        return dateIfValid(dayFirst);
    }
    // The preferred order goes first and the other serves when it gives no valid date: with month
    // first, "13/05/2024" fails as month 13 and so reads as 13 May 2024.
    const auto preferred = dateIfValid(monthFirstWithSlash ? monthFirst : dayFirst);
    return preferred ? preferred : dateIfValid(monthFirstWithSlash ? dayFirst : monthFirst);
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Adds one to a string of decimal digits; false when it carries out of the top.
bool incrementDigits(std::string& digits)
{
    // "129" becomes "130" and returns false; "99" becomes "00" and returns true. An empty string
    // returns true at once.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace

std::string formatDateTime(std::string_view format, const std::tm& time, const LocaleFormats& formats)
{
    const std::string expanded = expandComposites(format);
    std::string out;
    out.reserve(expanded.size() + 16);
    for (std::size_t i = 0; i < expanded.size(); ++i) {
        if (expanded[i] == '%' && i + 1 < expanded.size()) {
            appendConversion(out, expanded[++i], time, formats);
        } else {
            out += expanded[i];
        }
    }
    return out;
}

std::string formatShortDate(const std::tm& date, const LocaleFormats& formats)
{
    return formatDateTime(formats.shortDateFormat, date, formats);
}

std::string formatLongTime(const std::tm& time, const LocaleFormats& formats)
{
    return formatDateTime(formats.longTimeFormat, time, formats);
}

std::string formatDecimal(double value, int decimals, const LocaleFormats& formats)
{
    // Values that are not finite get fixed spellings that ignore the locale.
    if (!std::isfinite(value)) {
        return std::isnan(value) ? "NaN" : (value < 0 ? "-INF" : "INF");
    }
    const auto fractionDigits = static_cast<std::size_t>(decimals < 0 ? 0 : decimals);
    // The fixed form of the largest double has 309 integer digits, so this buffer holds any finite
    // value.
    char buffer[400];
    // Without a precision, to_chars writes the shortest digits that read back as the same double,
    // so 0.1 gives "0.1"; rounding then works on these digits.
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string_view shortest(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const auto point = shortest.find('.');
    std::string whole(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view() : shortest.substr(point + 1));

    // Rounds half up, looking only at the first dropped digit: 2.345 with 2 decimals has fraction
    // 345, its third digit is 5, so it becomes 2.35.
    const bool roundUp = fraction.size() > fractionDigits && fraction[fractionDigits] >= '5';
    fraction.resize(fractionDigits, '0');
    // The carry runs into the whole part: 9.996 with 2 decimals turns the fraction 99 into 00, the
    // whole 9 into 0, then a leading 1 gives 10.00. With 0 decimals the fraction is empty and
    // carries at once, so 2.5 gives 3.
    if (roundUp && incrementDigits(fraction) && incrementDigits(whole)) {
        whole.insert(whole.begin(), '1');
    }
    // A value that rounds to zero loses its minus sign: -0.004 with 2 decimals gives 0.00.
    const bool isZero = whole.find_first_not_of('0') == std::string::npos &&
                        fraction.find_first_not_of('0') == std::string::npos;
    std::string text = (value < 0 && !isZero) ? "-" + whole : whole;
    // With no decimals the separator is left out as well.
    if (fractionDigits > 0) {
        text += formats.decimalSeparator;
        text += fraction;
    }
    return text;
}

std::optional<std::tm> parseShortDate(std::string_view text, const LocaleFormats& formats)
{
    const std::string folded = foldCase(trimBlanks(text));
    const std::string format = expandComposites(formats.shortDateFormat);
    if (auto date = readWithFormat(folded, format, formats)) {
        return date;
    }
    // Tried only when the text does not follow the locale's own short date format.
    return readCommonForm(folded, formatPutsMonthFirst(format));
}

}  // namespace zmk
