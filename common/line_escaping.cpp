/*
 * Fits names and stored texts onto one line. escapedForLine backslash-escapes outside Windows and
 * copies the text unchanged on Windows. withLineBreaksAsBlanks blanks breaks and NULs everywhere.
 */
#include "common/line_escaping.h"

namespace zmk {

std::string escapedForLine(std::string_view text)
{
#ifdef _WIN32
    return std::string(text);
#else
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            // Doubled so that a name holding a backslash followed by n reads back differently from
            // a name holding a real line break.
            case '\\': escaped += "\\\\"; break;
            case '\t': escaped += "\\t"; break;
            case '\n': escaped += "\\n"; break;
            case '\r': escaped += "\\r"; break;
            default: escaped += c; break;
        }
    }
    return escaped;
#endif
}

std::string withLineBreaksAsBlanks(std::string_view text)
{
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n' || c == '\0') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace zmk
