#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zmk {

// Text for standard output or standard error, given as UTF-8. On a Windows
// console it is written as the console's own (UTF-16) characters; everywhere
// else, and when redirected, as UTF-8 bytes.
void writeText(std::FILE* stream, std::string_view utf8);
// printf's format to writeText.
#if defined(_WIN32)
__attribute__((format(gnu_printf, 2, 3)))
#elif defined(__GNUC__)
__attribute__((format(printf, 2, 3)))
#endif
void printText(std::FILE* stream, const char* format, ...);

// Flushes standard output; false when any of what was written to it is lost
// (a full disk, a console that refused it). Asked once, as the program ends.
bool standardOutputWritten();

}  // namespace zmk
