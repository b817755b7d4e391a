/*
 * Checks that LinuxLocaleSource reads date format, decimal separator and month names from a named
 * locale or from the environment, and otherwise yields the Polish conventions. Tests that need a
 * real locale ask newlocale whether it is installed and skip when it is not. LocaleEnvironment
 * clears the four locale variables for the length of a test and restores them afterwards, so no
 * test depends on the shell that runs it.
 */
#include "platform/linux/linux_locale.h"

#include <gtest/gtest.h>
#include <locale.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <optional>

namespace zmk {
namespace {

// newlocale returns null for a locale the system cannot load. A loaded one is freed at once
// because only the answer is wanted.
bool isInstalled(const char* name)
{
    const locale_t locale = newlocale(LC_ALL_MASK, name, nullptr);
    if (locale == nullptr) {
        return false;
    }
    freelocale(locale);
    return true;
}

// Compares only these four fields against LocaleFormats::polish().
void expectPolish(const LocaleFormats& formats)
{
    const LocaleFormats polish = LocaleFormats::polish();
    EXPECT_EQ(formats.shortDateFormat, polish.shortDateFormat);
    EXPECT_EQ(formats.longTimeFormat, polish.longTimeFormat);
    EXPECT_EQ(formats.decimalSeparator, polish.decimalSeparator);
    EXPECT_EQ(formats.monthNames, polish.monthNames);
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment {
  public:
    LocaleEnvironment()
    {
        // Every variable is unset after saving, so a test starts with none of them set.
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // nullopt records "was unset", so the destructor unsets the variable rather than
            // setting it to an empty string.
            m_saved[name] = value ? std::optional<std::string>(value) : std::nullopt;
            unsetenv(name);
        }
    }
    ~LocaleEnvironment()
    {
        for (const auto& [name, value] : m_saved) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    // Copying is deleted so the saved values are restored by one destructor only.
    LocaleEnvironment(const LocaleEnvironment&) = delete;
    LocaleEnvironment& operator=(const LocaleEnvironment&) = delete;

    // The last argument 1 overwrites any value already set.
    void set(const char* name, const char* value) { setenv(name, value, 1); }

  private:
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LC_NUMERIC", "LANG"};
    std::map<std::string, std::optional<std::string>> m_saved;
};

TEST(LinuxLocaleSource, PlainLocalesGivePolishConventions)
{
    // xx_XX.UTF-8 is expected to be absent; it falls back to Polish the same way "C" does.
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "C.utf8", "xx_XX.UTF-8"}) {
        SCOPED_TRACE(name);
        expectPolish(LinuxLocaleSource(name).localeFormats());
    }
    // The environment is emptied first, so the default source sees no locale variables.
    LocaleEnvironment environment;
    expectPolish(LinuxLocaleSource().localeFormats());
}

struct RealLocale {
    const char* name;
    const char* shortDate;
    const char* decimalSeparator;
    const char* january;
    const char* october;
};

// Only the installed ones are checked; a machine without them skips.
const RealLocale kRealLocales[] = {
    {"pl_PL.UTF-8", "%d.%m.%Y", ",", "styczeń", "październik"},
    {"pl_PL.ISO-8859-2", "%d.%m.%Y", ",", "styczeń", "październik"},  // names converted to UTF-8
    {"de_DE.UTF-8", "%d.%m.%Y", ",", "Januar", "Oktober"},
    {"en_US.UTF-8", "%m/%d/%Y", ".", "January", "October"},
};

class RealLocaleTest : public testing::TestWithParam<RealLocale> {};

TEST_P(RealLocaleTest, ReadsTheLocalesFormats)
{
    const RealLocale& expected = GetParam();
    if (!isInstalled(expected.name)) {
        GTEST_SKIP() << expected.name << " is not installed";
    }
    const LocaleFormats formats = LinuxLocaleSource(expected.name).localeFormats();
    EXPECT_EQ(formats.shortDateFormat, expected.shortDate);
    EXPECT_EQ(formats.decimalSeparator, expected.decimalSeparator);
    // monthNames is zero-based: index 0 is January and index 9 is October.
    EXPECT_EQ(formats.monthNames[0], expected.january);
    EXPECT_EQ(formats.monthNames[9], expected.october);
}

TEST_P(RealLocaleTest, EnvironmentPicksTheLocalePerCategory)
{
    const RealLocale& expected = GetParam();
    if (!isInstalled(expected.name)) {
        GTEST_SKIP() << expected.name << " is not installed";
    }
    LocaleEnvironment environment;
    // LANG sets every category. LC_NUMERIC=C then overrides only the numeric one, so the date
    // follows the locale while the separator falls back to Polish.
    environment.set("LANG", expected.name);
    environment.set("LC_NUMERIC", "C");
    LocaleFormats formats = LinuxLocaleSource().localeFormats();
    EXPECT_EQ(formats.shortDateFormat, expected.shortDate);
    EXPECT_EQ(formats.decimalSeparator, LocaleFormats::polish().decimalSeparator);

    // LC_ALL takes precedence over both LANG and LC_NUMERIC, so every field falls back.
    environment.set("LC_ALL", "C");  // overrides everything else
    expectPolish(LinuxLocaleSource().localeFormats());
}

// Test names may hold only letters, digits and underscores. For example, "pl_PL.UTF-8" becomes
// "pl_PL_UTF_8".
std::string testNameOf(const testing::TestParamInfo<RealLocale>& locale)
{
    std::string name = locale.param.name;
    for (char& c : name) {
        // The cast to unsigned char keeps std::isalnum defined for bytes above 127.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Installed, RealLocaleTest, testing::ValuesIn(kRealLocales), testNameOf);

}  // namespace
}  // namespace zmk
