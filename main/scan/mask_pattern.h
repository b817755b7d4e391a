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
    struct Range {
        char32_t first;
        char32_t last;
    };
    enum class Kind { Literal, AnyOne, AnyRun, Set };
    // One step of the mask; runs of "*" are one AnyRun.
    struct Token {
        Kind kind;
        char32_t literal = 0;
        bool negated = false;
        std::vector<Range> ranges;
    };

    explicit MaskPattern(std::string_view mask);

    // name must already be case-folded (foldCase).
    bool matchesFolded(std::string_view foldedName) const;
    bool matches(std::string_view name) const;

    const std::string& text() const { return m_text; }
    const std::vector<Token>& tokens() const { return m_tokens; }
    // Whether a Literal, AnyOne or Set token takes the character.
    static bool tokenMatches(const Token& token, char32_t c);

  private:
    std::string m_text;
    std::vector<Token> m_tokens;
};

// The character of a folded name at pos, and its length in bytes. A byte that
// starts no valid UTF-8 character stands for itself, so that odd names still
// compare exactly.
char32_t nameCharacterAt(std::string_view foldedName, std::size_t pos, std::size_t& length);

// Convenience for one-off tests: does the mask match the name?
bool matchesMask(std::string_view mask, std::string_view name);

}  // namespace zmk
