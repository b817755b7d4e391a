/*
 * Tests win::convertLocalePicture and WindowsLocaleSource. The table maps Windows date and time
 * pictures to strftime-style conversions. Quoted text is copied literally, with '' for an
 * apostrophe, and '%' is doubled. Day names (dddd) and eras (gg) are dropped, and an unterminated
 * quote runs to the end. The second test reads the user's locale and checks only that the formats
 * hold the expected conversions and that the separator and month names are not empty.
 */
#include "platform/windows/windows_locale_source.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(LocalePictureTest, ConvertsWindowsPicturesToConversions)
{
    const struct {
        const char* picture;
        const char* format;
    } cases[] = {
        {"yyyy-MM-dd", "%Y-%m-%d"},
        {"dd.MM.yyyy", "%d.%m.%Y"},
        {"M/d/yyyy", "%m/%d/%Y"},
        {"d/M/yy", "%d/%m/%y"},
        {"dd MMM yyyy", "%d %b %Y"},
        {"d MMMM yyyy", "%d %B %Y"},
        {"HH:mm:ss", "%H:%M:%S"},
        {"H:mm:ss", "%H:%M:%S"},
        {"h:mm:ss tt", "%I:%M:%S %p"},
        {"hh:mm:ss t", "%I:%M:%S %p"},
        {"yyyy'r.' MM", "%Yr. %m"},
        {"HH'h'mm", "%Hh%M"},
        {"'It''s' HH", "It's %H"},
        {"dd% MM", "%d%% %m"},
        {"'100%' HH", "100%% %H"},
        {"dddd, d MMMM yyyy", ", %d %B %Y"},
        {"gg yyyy", " %Y"},
        {"yyyy年M月d日", "%Y年%m月%d日"},
        {"'unterminated", "unterminated"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::convertLocalePicture(c.picture), c.format) << c.picture;
    }
}

TEST(WindowsLocaleSourceTest, UserLocaleGivesCompleteFormats)
{
    // The result depends on the machine's user settings, so only the presence of fields is
    // checked.
    const LocaleFormats formats = WindowsLocaleSource().localeFormats();

    for (const char* conversion : {"%d", "%m"}) {
        EXPECT_NE(formats.shortDateFormat.find(conversion), std::string::npos) << formats.shortDateFormat;
    }
    // The year may come as %Y or %y, so any 'y' or 'Y' passes.
    EXPECT_NE(formats.shortDateFormat.find_first_of("yY"), std::string::npos) << formats.shortDateFormat;
    for (const char* conversion : {"%M", "%S"}) {
        EXPECT_NE(formats.longTimeFormat.find(conversion), std::string::npos) << formats.longTimeFormat;
    }
    EXPECT_FALSE(formats.decimalSeparator.empty());
    for (const auto& month : formats.monthNames) {
        EXPECT_FALSE(month.empty());
    }
}

}  // namespace
}  // namespace zmk
