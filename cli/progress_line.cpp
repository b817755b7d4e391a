/*
 * Draws a one-line progress display on standard error. The constructor notes whether standard
 * error is a terminal and how wide it is; update() in the header asks due() whether 100 ms have
 * passed; show() fits head and tail into the width, counting UTF-8 lead bytes as columns.
 * m_shownColumns remembers what is on screen, so a shorter line can be padded with blanks over the
 * old one and clear() can wipe it and reset the timer.
 */
#include "cli/progress_line.h"

#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/ioctl.h>
#include <unistd.h>
#endif

#include "common/console_text.h"

namespace zmk::cli {
namespace {

constexpr auto kInterval = std::chrono::milliseconds(100);
constexpr std::string_view kEllipsis = "...";

bool isContinuationByte(char c)
{
    // Continuation bytes of UTF-8 have the form 10xxxxxx and every other byte starts a character,
    // so counting the other bytes counts characters.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Characters, near enough to columns for names and numbers.
std::size_t columnsOf(std::string_view text)
{
    std::size_t columns = 0;
    for (const char c : text)
        columns += isContinuationByte(c) ? 0 : 1;
    return columns;
}

// The last `columns` characters of the text.
std::string_view lastColumns(std::string_view text, std::size_t columns)
{
    // Walks back from the end, counting lead bytes: for "aéb" with columns 2 it stops on the lead
    // byte of "é" and gives "éb".
    std::size_t start = text.size();
    while (start > 0 && columns > 0) {
        --start;
        if (!isContinuationByte(text[start]))
            --columns;
    }
    // Skips stray continuation bytes at the start of the text, so no character is cut in half.
    while (start < text.size() && isContinuationByte(text[start]))
        ++start;
    return text.substr(start);
}

// The first `columns` characters of the text.
std::string_view firstColumns(std::string_view text, std::size_t columns)
{
    std::size_t end = 0;
    // Stops on the lead byte of character number `columns` (counting from 0), so exactly `columns`
    // whole characters stay; columns 0 gives an empty view.
    for (std::size_t seen = 0; end < text.size(); ++end) {
        if (!isContinuationByte(text[end]) && seen++ == columns)
            break;
    }
    return text.substr(0, end);
}

#ifdef _WIN32
// A console, not a file or the NUL device (which _isatty also accepts).
bool standardErrorIsTerminal(std::size_t& columns)
{
    HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (!_isatty(_fileno(stderr)) || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode))
        return false;
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // When the window cannot be read, the width stays at the default of 80.
    if (GetConsoleScreenBufferInfo(handle, &info) && info.srWindow.Right > info.srWindow.Left)
        columns = static_cast<std::size_t>(info.srWindow.Right - info.srWindow.Left + 1);
    return true;
}
#else
bool standardErrorIsTerminal(std::size_t& columns)
{
    if (!::isatty(STDERR_FILENO))
        return false;
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        columns = size.ws_col;
    return true;
}
#endif

}  // namespace

ProgressLine::ProgressLine()
{
    m_onTerminal = standardErrorIsTerminal(m_columns);
}

bool ProgressLine::due()
{
    const auto now = std::chrono::steady_clock::now();
    if (now < m_next)
        return false;
    m_next = now + kInterval;
    return true;
}

void ProgressLine::show(std::string_view head, std::string_view tail)
{
    // The last column stays free: a line that fills it wraps on some terminals,
    // and "\r" then returns to the wrong line.
    const std::size_t room = m_columns > 1 ? m_columns - 1 : 1;
    std::string text(firstColumns(head, room));
    const std::size_t headColumns = columnsOf(text);
    // The head is cut to room first, and the tail only fills what is left. It goes in whole when
    // it fits, otherwise as "..." and its last characters, and it is dropped when 3 or fewer
    // columns are left. With room 79, a 20-column head and a 100-column tail, this gives "..." and
    // the tail's last 56 characters.
    if (headColumns < room && !tail.empty()) {
        const std::size_t left = room - headColumns;
        if (columnsOf(tail) <= left)
            text += tail;
        else if (left > kEllipsis.size())
            text.append(kEllipsis).append(lastColumns(tail, left - kEllipsis.size()));
    }
    // Bytes below 0x20 include "\r" and "\n", which would break the single rewritten line.
    for (char& c : text) {  // a control character would move the cursor
        if (static_cast<unsigned char>(c) < 0x20)
            c = '?';
    }
    const std::size_t columns = columnsOf(text);
    std::string line = "\r" + text;
    // Blanks cover the rest of a longer earlier line: 30 columns after 50 shown adds 20 blanks.
    if (columns < m_shownColumns)
        line.append(m_shownColumns - columns, ' ');
    writeText(stderr, line);
    std::fflush(stderr);
    m_shownColumns = columns;
}

void ProgressLine::clear()
{
    if (m_shownColumns == 0)
        return;
    std::string line = "\r" + std::string(m_shownColumns, ' ') + "\r";
    writeText(stderr, line);
    std::fflush(stderr);
    m_shownColumns = 0;
    // Resetting m_next lets the next update draw at once instead of waiting out the interval.
    m_next = {};
}

}  // namespace zmk::cli
