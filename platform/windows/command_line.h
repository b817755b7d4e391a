#pragma once

#include <string>
#include <vector>

namespace zmk::win {

// One argument quoted so that the C runtime's parser gives it back unchanged:
// blanks make it quoted, quotes are escaped, and backslashes are doubled only
// where they come before a quote.
std::string quoteArgument(const std::string& argument);

// The command line for CreateProcess: the program (always quoted; a file name
// cannot hold a quote) and then every argument quoted as above.
std::string buildCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zmk::win
