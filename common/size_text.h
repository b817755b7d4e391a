#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/locale_formats.h"

namespace zmk {

// The entries read as decimal integers (blanks around a number allowed;
// anything else counts 0) and added, as decimal text. The sum saturates
// instead of wrapping.
std::string listSum(const std::vector<std::string>& entries);
// One entry's value as the sum reads it.
std::int64_t decimalValue(std::string_view entry);

// bytes / 1024 with exactly two decimals and " kB" ("1,50 kB").
std::string kilobyteText(std::int64_t bytes, const LocaleFormats& formats);
// bytes div 1024, " kB, ", bytes / 1024000 with two decimals, " MB"
// ("2000 kB, 2,00 MB").
std::string kilobyteMegabyteText(std::int64_t bytes, const LocaleFormats& formats);

// "<n> plików", whatever the number.
std::string countText(std::int64_t count);

// The title filled up with blanks on the right to `length` characters (not
// bytes); a longer title is returned unchanged.
std::string padTitle(std::string_view title, std::size_t length);

}  // namespace zmk
