#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zmk {

// The current user's regional settings (short date, long time, decimal
// separator, month names, AM/PM designators). What the system cannot give
// keeps the Polish default.
class WindowsLocaleSource : public LocaleSource {
  public:
    LocaleFormats localeFormats() override;
};

namespace win {

// Turns a Windows date or time picture ("yyyy-MM-dd", "h:mm:ss tt") into the
// strftime-style subset of LocaleFormats. Numbers are always zero-padded: "d"
// gives %d like "dd" (the same for M, h, H, m, s). Quoted text stays literal,
// "%" becomes "%%", and weekday names and eras, which the subset lacks, are
// dropped.
std::string convertLocalePicture(std::string_view picture);

}  // namespace win

}  // namespace zmk
