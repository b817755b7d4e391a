/*
 * Reads the user's date, time, decimal and month-name settings from the system locale. Each starts
 * as the Polish default, and every value the system gives replaces it. convertLocalePicture turns
 * a locale picture such as dd.MM.yyyy into strftime-style conversions, one run of a letter at a
 * time.
 */
#include "platform/windows/windows_locale_source.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <utility>

#include "common/wide_text.h"

namespace zmk {

namespace win {

namespace {

// The conversion of a run of one picture letter, by the run's length.
std::string_view conversionFor(char letter, std::size_t count)
{
    switch (letter) {
        // A run is read whole: yy gives %y, while yyy and yyyy give %Y.
        case 'y': return count <= 2 ? "%y" : "%Y";
        // M and MM give %m, MMM gives %b, and MMMM or longer gives %B.
        case 'M': return count == 3 ? "%b" : count >= 4 ? "%B" : "%m";
        case 'd': return count <= 2 ? "%d" : "";  // ddd and dddd are weekday names
        case 'H': return "%H";
        case 'h': return "%I";
        case 'm': return "%M";
        case 's': return "%S";
        case 't': return "%p";
        case 'g': return "";  // era
        // Only the nine letters that isPictureLetter admits reach this switch.
        default: return {};
    }
}

bool isPictureLetter(char c)
{
    constexpr std::string_view letters = "yMdHhmstg";
    return letters.find(c) != std::string_view::npos;
}

}  // namespace

std::string convertLocalePicture(std::string_view picture)
{
    std::string result;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted literal; two quotes in a row stand for one quote.
            ++i;
            // An unclosed quote takes the rest of the picture as literal text.
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        result += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                // A literal '%' is doubled so it never starts a conversion. For example,
                // 'o''clock' gives o'clock.
                result += picture[i] == '%' ? std::string_view("%%") : picture.substr(i, 1);
                ++i;
            }
        } else if (isPictureLetter(c)) {
            std::size_t count = 0;
            while (i < picture.size() && picture[i] == c) {
                ++count;
                ++i;
            }
            // dd.MM.yyyy gives %d.%m.%Y, and tt gives %p.
            result += conversionFor(c, count);
        } else {
            result += c == '%' ? std::string_view("%%") : picture.substr(i, 1);
            ++i;
        }
    }
    return result;
}

}  // namespace win

namespace {

std::optional<std::string> localeText(LCTYPE type)
{
    wchar_t buffer[128];
    // If a value does not fit in 128 characters, the call fails and the default stays.
    const int length = GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, type, buffer, 128);
    if (length <= 0) {
        return std::nullopt;
    }
    // The length counts the terminator.
    return narrow(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)));
}

void assignIfKnown(std::string& target, std::optional<std::string> value)
{
    if (value) {
        target = std::move(*value);
    }
}

}  // namespace

LocaleFormats WindowsLocaleSource::localeFormats()
{
    LocaleFormats formats = LocaleFormats::polish();
    if (const auto picture = localeText(LOCALE_SSHORTDATE)) {
        formats.shortDateFormat = win::convertLocalePicture(*picture);
    }
    if (const auto picture = localeText(LOCALE_STIMEFORMAT)) {
        formats.longTimeFormat = win::convertLocalePicture(*picture);
    }
    assignIfKnown(formats.decimalSeparator, localeText(LOCALE_SDECIMAL));
    for (std::size_t month = 0; month < formats.monthNames.size(); ++month) {
        // The month-name constants follow one another, January first.
        assignIfKnown(formats.monthNames[month], localeText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month)));
    }
    // Empty for locales without a 12-hour clock (Polish among them).
    assignIfKnown(formats.amDesignator, localeText(LOCALE_S1159));
    assignIfKnown(formats.pmDesignator, localeText(LOCALE_S2359));
    return formats;
}

}  // namespace zmk
