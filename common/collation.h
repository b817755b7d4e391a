#pragma once

#include <string_view>

namespace zmk {

// Alphabetical order for lists shown to the user: without regard to case, and
// with letters carrying diacritics right after their base letter (a, ą, b, c,
// ć, ...), as the system's collation orders Polish. Ties fall back to the exact
// text so that the order is total.
bool collatesBefore(std::string_view a, std::string_view b);

}  // namespace zmk
