#pragma once

#include <optional>
#include <string>

#include "platform/platform.h"

namespace zmk {

// Regional formats from the C library's locale data. The date, time and month
// names follow LC_TIME and the decimal separator LC_NUMERIC, each chosen the
// usual way (LC_ALL, then the category's variable, then LANG). Where no real
// locale is set ("C", "POSIX", "C.UTF-8") or the one set is not installed, the
// Polish conventions stay.
class LinuxLocaleSource : public LocaleSource {
  public:
    // Reads the environment at every call of localeFormats.
    LinuxLocaleSource() = default;
    // Uses the named locale for both categories.
    explicit LinuxLocaleSource(std::string localeName);

    LocaleFormats localeFormats() override;

  private:
    std::optional<std::string> m_localeName;
};

}  // namespace zmk
