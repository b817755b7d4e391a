/*
 * Quotes each argument so the C runtime's parser gives it back unchanged, and joins the arguments
 * after the quoted program name into one command line. buildCommandLine calls quoteArgument once
 * for each argument, in order.
 */
#include "platform/windows/command_line.h"

#include <cstddef>

namespace zmk::win {

std::string quoteArgument(const std::string& argument)
{
    // An empty argument is enclosed too, so it still stands as one argument.
    const bool enclose = argument.empty() || argument.find_first_of(" \t\n\v") != std::string::npos;
    std::string result;
    if (enclose) {
        result += '"';
    }
    // Backslashes are held back until the next character shows whether a quote follows: in a\"b
    // the one backslash becomes three, then the quote.
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Every backslash before a quote is escaped, and the quote itself too.
            result.append(backslashes * 2 + 1, '\\');
        } else {
            result.append(backslashes, '\\');
        }
        backslashes = 0;
        result += c;
    }
    // Backslashes before the closing quote would escape it.
    result.append(enclose ? backslashes * 2 : backslashes, '\\');
    if (enclose) {
        result += '"';
    }
    return result;
}

std::string buildCommandLine(const std::string& program, const std::vector<std::string>& arguments)
{
    std::string commandLine = '"' + program + '"';
    for (const auto& argument : arguments) {
        commandLine += ' ';
        commandLine += quoteArgument(argument);
    }
    return commandLine;
}

}  // namespace zmk::win
