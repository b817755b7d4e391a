#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace zmk::cli {

// One line on standard error that rewrites itself ("\r" and the text) while a
// long command runs, at most ten times a second. Only a terminal gets it: a
// redirected standard error stays free of it. Anything else written to
// standard error must come after clear(), or it lands in the middle of the line.
class ProgressLine {
  public:
    // A line wider than the terminal loses the start of its tail: of a path,
    // the folders matter less than the name.
    struct Text {
        std::string head;
        std::string tail;
    };

    ProgressLine();
    ~ProgressLine() { clear(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the text makeText() gives when the last showing is long enough
    // ago. makeText is called only then, so the caller builds no text per item.
    template <typename MakeText>
    void update(MakeText makeText)
    {
        if (m_onTerminal && due()) {
            const Text text = makeText();
            show(text.head, text.tail);
        }
    }

    // Wipes the line; the next update draws it again.
    void clear();

  private:
    bool due();
    void show(std::string_view head, std::string_view tail);

    bool m_onTerminal = false;
    std::size_t m_columns = 80;
    std::size_t m_shownColumns = 0;  // 0: nothing on the line
    std::chrono::steady_clock::time_point m_next{};
};

}  // namespace zmk::cli
