/*
 * Reads the regional formats from the C library's locale data and lays them over the Polish
 * defaults. Each category gets its own LoadedLocale, which loads the named locale together with
 * its LC_CTYPE and turns every text it hands out into UTF-8 through iconv, using the locale's own
 * code set. When a name is plain C, is not installed or lacks an item, the default for that item
 * stays.
 */
#include "platform/linux/linux_locale.h"

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace zmk {

namespace {

std::string environmentLocaleFor(const char* categoryVariable)
{
    // Empty values are passed over like unset ones: with LC_ALL="" and LC_TIME unset, LANG
    // decides.
    for (const char* variable : {"LC_ALL", categoryVariable, "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    // Nothing set gives an empty name, which isPlainCLocale treats as C, so the defaults stay.
    return {};
}

// iconv_open returns (iconv_t)-1 on failure; the same value also marks a converter that is not
// needed.
iconv_t noConverter()
{
    return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1));
}

bool isPlainCLocale(std::string_view name)
{
    // The prefix test also covers "C.UTF-8".
    return name.empty() || name == "C" || name == "POSIX" || name.starts_with("C.");
}

// One loaded locale for the category plus LC_CTYPE, which tells the code set
// that the category's texts are written in.
class LoadedLocale {
  public:
    // newlocale returns null for a locale that is not installed, so loaded() is false and the
    // caller keeps its defaults. LC_CTYPE is loaded too so that CODESET in toUtf8 names this
    // locale's code set.
    LoadedLocale(int categoryMask, const std::string& name)
        : m_locale(isPlainCLocale(name) ? nullptr
                                        : newlocale(categoryMask | LC_CTYPE_MASK, name.c_str(), nullptr))
    {
    }
    ~LoadedLocale()
    {
        if (m_locale != nullptr) {
            freelocale(m_locale);
        }
        if (m_converter != noConverter()) {
            iconv_close(m_converter);
        }
    }
    LoadedLocale(const LoadedLocale&) = delete;
    LoadedLocale& operator=(const LoadedLocale&) = delete;

    bool loaded() const { return m_locale != nullptr; }

    // The item as UTF-8; empty when the locale has none.
    std::string item(nl_item what)
    {
        const char* text = nl_langinfo_l(what, m_locale);
        return text == nullptr ? std::string() : toUtf8(text);
    }

    // Replaces target with the item when the locale has it.
    void assignIfPresent(nl_item what, std::string& target)
    {
        std::string text = item(what);
        if (!text.empty()) {
            target = std::move(text);
        }
    }

  private:
    std::string toUtf8(std::string_view text)
    {
        // The converter is opened at most once per locale; when iconv_open fails it stays
        // noConverter and is not tried again.
        if (!m_converterOpened) {
            m_converterOpened = true;
            const std::string_view codeSet = nl_langinfo_l(CODESET, m_locale);
            // Text that is already UTF-8 passes through unchanged.
            if (codeSet != "UTF-8") {
                m_converter = iconv_open("UTF-8", std::string(codeSet).c_str());
            }
        }
        if (m_converter == noConverter() || text.empty()) {
            return std::string(text);
        }
        std::string input(text);
        // Every character takes at least one input byte and at most four UTF-8 bytes, so four
        // times the input length is always enough.
        std::string output(text.size() * 4, '\0');
        char* in = input.data();
        char* out = output.data();
        std::size_t inLeft = input.size();
        std::size_t outLeft = output.size();
        // Resets the shift state so that one item's conversion cannot affect the next.
        iconv(m_converter, nullptr, nullptr, nullptr, nullptr);
        // On a conversion error the item is returned in its own code set.
        if (iconv(m_converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            return std::string(text);
        }
        // Drops the unused tail: 7 input bytes give a 28-byte buffer, and with 19 bytes left over
        // the result is 9 bytes long.
        output.resize(output.size() - outLeft);
        return output;
    }

    locale_t m_locale;
    bool m_converterOpened = false;
    iconv_t m_converter = noConverter();
};

void readTimeFormats(const std::string& localeName, LocaleFormats& formats)
{
    LoadedLocale locale(LC_TIME_MASK, localeName);
    if (!locale.loaded()) {
        return;
    }
    locale.assignIfPresent(D_FMT, formats.shortDateFormat);
    locale.assignIfPresent(T_FMT, formats.longTimeFormat);
    locale.assignIfPresent(AM_STR, formats.amDesignator);
    locale.assignIfPresent(PM_STR, formats.pmDesignator);
    for (int month = 0; month < 12; ++month) {
        std::string name;
#ifdef ALTMON_1
        // The standalone (nominative) form where the locale has one: "styczeń", not "stycznia".
        name = locale.item(static_cast<nl_item>(ALTMON_1 + month));
#endif
        if (name.empty()) {
            // MON_1 + month selects the month's item, 0 giving January.
            name = locale.item(static_cast<nl_item>(MON_1 + month));
        }
        if (!name.empty()) {
            formats.monthNames[static_cast<std::size_t>(month)] = std::move(name);
        }
    }
}

void readNumericFormats(const std::string& name, LocaleFormats& formats)
{
    LoadedLocale locale(LC_NUMERIC_MASK, name);
    if (locale.loaded()) {
        locale.assignIfPresent(RADIXCHAR, formats.decimalSeparator);
    }
}

}  // namespace

LinuxLocaleSource::LinuxLocaleSource(std::string localeName) : m_localeName(std::move(localeName)) {}

LocaleFormats LinuxLocaleSource::localeFormats()
{
    LocaleFormats formats = LocaleFormats::polish();
    // The two categories are resolved separately, so time and numbers may follow different
    // locales.
    readTimeFormats(m_localeName.value_or(environmentLocaleFor("LC_TIME")), formats);
    readNumericFormats(m_localeName.value_or(environmentLocaleFor("LC_NUMERIC")), formats);
    return formats;
}

}  // namespace zmk
