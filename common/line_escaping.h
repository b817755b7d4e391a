#pragma once

#include <string>
#include <string_view>

namespace zmk {

// A name as it stands on a line of text that people or scripts read (the
// command line's output, the cleaning log). Linux names may hold a TAB or a
// line break, which would split a field or forge a line: they become \t, \n
// and \r, and a backslash becomes \\ first so the text can be read back.
// Windows names can hold none of these, and the backslash is the separator
// there: they stand as they are.
std::string escapedForLine(std::string_view text);
// A stored text that is no name (a counter, a date) for one line of a file:
// each CR, LF or NUL becomes a blank, on every system.
std::string withLineBreaksAsBlanks(std::string_view text);

}  // namespace zmk
