#pragma once

#include <string>
#include <string_view>

namespace zmk::cli {

// A name as a field of a line that scripts read. Linux names may hold a TAB or
// a line break, which would split the field or forge a line; they become \t,
// \n and \r, and a backslash becomes \\ first so the text can be read back.
// Windows names can hold none of these, and the backslash is the separator
// there: they are printed as they are.
std::string escapedForLine(std::string_view text);

}  // namespace zmk::cli
