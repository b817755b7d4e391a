#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zmk {

// Alphabetical order for lists shown to the user: without regard to case, and
// with letters carrying diacritics right after their base letter (a, ą, b, c,
// ć, ...), as the system's collation orders Polish. Ties fall back to the exact
// text so that the order is total.
bool collatesBefore(std::string_view a, std::string_view b);

// The text folded once into a key whose plain byte order (memcmp, a prefix
// first) is the order of collatesBefore, so that sorting many texts compares
// bytes only. Equal keys mean equal texts.
std::string collationKey(std::string_view text);
void appendCollationKey(std::string& out, std::string_view text);

// The same order worked out the slow, obvious way, without keys: a weight per
// character of the case-folded text, the weight sequences compared, the exact
// text on a tie. It is the definition the keys are checked against.
bool collatesBeforeByWeights(std::string_view a, std::string_view b);

// Stable sort by collatesBefore; texts already in order are left as they are.
void sortCollated(std::vector<std::string>& texts);

}  // namespace zmk
