/*
 * Sends UTF-8 text to standard output or error: a Windows console gets it as UTF-16 through
 * WriteConsoleW, anything else gets the bytes through fwrite. printText formats into a 512-byte
 * stack buffer, or into a string sized by that first pass, before handing the text to writeText.
 */
#include "common/console_text.h"

#include <atomic>
#include <cstdarg>

#ifdef _WIN32
#include <windows.h>

#include "common/wide_text.h"
#endif

namespace zmk {

#ifdef _WIN32

namespace {

// What went to a console went around the stream, whose error state never hears of it.
std::atomic<bool> g_consoleOutputLost{false};

// The console behind standard output or standard error; nullptr for a file,
// a pipe or the NUL device.
HANDLE consoleOf(std::FILE* stream)
{
    // Only stdout and stderr have a standard handle to look up.
    const DWORD which = stream == stdout ? STD_OUTPUT_HANDLE : stream == stderr ? STD_ERROR_HANDLE : 0;
    if (which == 0)
        return nullptr;
    HANDLE handle = GetStdHandle(which);
    DWORD mode = 0;
    // GetConsoleMode fails for files, pipes and NUL, which is how a console is told apart.
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return nullptr;
    return handle;
}

}  // namespace

void writeText(std::FILE* stream, std::string_view utf8)
{
    if (HANDLE console = consoleOf(stream)) {
        // Bytes still buffered in the stream go out first, so they appear before this console
        // write.
        std::fflush(stream);
        const std::wstring wide = widen(utf8);
        DWORD written = 0;
        if (!WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) ||
            written != wide.size()) {
            if (stream == stdout)
                g_consoleOutputLost = true;
        }
        return;
    }
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool standardOutputWritten()
{
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && !std::ferror(stdout) && !g_consoleOutputLost;
}

#else

void writeText(std::FILE* stream, std::string_view utf8)
{
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

bool standardOutputWritten()
{
    const bool flushed = std::fflush(stdout) == 0;
    return flushed && !std::ferror(stdout);
}

#endif

void printText(std::FILE* stream, const char* format, ...)
{
    char small[512];
    std::va_list arguments;
    va_start(arguments, format);
    // vsnprintf consumes a va_list, so a copy is kept for the second pass when the text needs more
    // than 512 bytes.
    std::va_list again;
    va_copy(again, arguments);
    const int length = std::vsnprintf(small, sizeof small, format, arguments);
    va_end(arguments);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof small) {
        va_end(again);
        writeText(stream, std::string_view(small, static_cast<std::size_t>(length)));
        return;
    }
    // The extra byte is room for the terminating null that vsnprintf writes; pop_back drops it.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    va_end(again);
    text.pop_back();
    writeText(stream, text);
}

}  // namespace zmk
