#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zmk {

// One file-name mask: "*" any run of characters, "?" one character, "[...]" one
// character out of a set of characters and ranges ("[a-c]"), negated by "!"
// right after the bracket. Everything else, the dot included, matches itself.
// Masks match the bare name without regard to case. A "[" without a closing
// "]" matches itself, so that a typo in a mask list never breaks a scan.
class MaskPattern {
  public:
    explicit MaskPattern(std::string_view mask);

    // name must already be case-folded (foldCase).
    bool matchesFolded(std::string_view foldedName) const;
    bool matches(std::string_view name) const;

    const std::string& text() const { return m_text; }

  private:
    struct Range {
        char32_t first;
        char32_t last;
    };
    enum class Kind { Literal, AnyOne, AnyRun, Set };
    struct Token {
        Kind kind;
        char32_t literal = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };

    bool tokenMatches(const Token& token, char32_t c) const;

    std::string m_text;
    std::vector<Token> m_tokens;
};

// Convenience for one-off tests: does the mask match the name?
bool matchesMask(std::string_view mask, std::string_view name);

}  // namespace zmk
