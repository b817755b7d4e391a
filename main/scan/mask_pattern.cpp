/*
 * Turns a mask's text into tokens once, then matches case-folded names against them. The
 * constructor folds the mask, splits it into code points, collapses each run of "*" into one
 * AnyRun token and reads "[...]" into a Set of ranges. matchesFolded walks the name's UTF-8 bytes
 * and the tokens side by side, decoding one character at a time through nameCharacterAt and
 * testing it with tokenMatches. Names must be folded the way masks are, which matches and
 * matchesMask do for the caller.
 */
#include "main/scan/mask_pattern.h"

#include <algorithm>

#include "common/case_fold.h"
#include "common/text_encoding.h"

namespace zmk {
namespace {

std::vector<char32_t> codePoints(std::string_view text)
{
    std::vector<char32_t> points;
    points.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const Utf8Char c = decodeUtf8At(text, pos);
        // An invalid byte stands for itself, so that odd names still compare exactly.
        points.push_back(c.valid ? c.codePoint
                                 : static_cast<char32_t>(static_cast<unsigned char>(text[pos])));
        // Moving at least one byte keeps the loop going even when the decoder reports no length.
        pos += std::max<std::size_t>(c.length, 1);
    }
    return points;
}

}  // namespace

MaskPattern::MaskPattern(std::string_view mask) : m_text(mask)
{
    const std::vector<char32_t> points = codePoints(foldCase(mask));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (c == U'*') {
            // Only the first "*" of a run adds a token, so "a**b" gives the same tokens as "a*b".
            if (m_tokens.empty() || m_tokens.back().kind != Kind::AnyRun)
                m_tokens.push_back(Token{Kind::AnyRun, 0, false, {}});
            continue;
        }
        if (c == U'?') {
            m_tokens.push_back(Token{Kind::AnyOne, 0, false, {}});
            continue;
        }
        if (c == U'[') {
            // The first "]" after the "[" closes the set, so "[]" makes a set with no ranges,
            // which takes no character.
            const auto close =
                std::find(points.begin() + static_cast<std::ptrdiff_t>(i) + 1, points.end(), U']');
            if (close != points.end()) {
                Token set{Kind::Set, 0, false, {}};
                std::size_t j = i + 1;
                const std::size_t end = static_cast<std::size_t>(close - points.begin());
                if (j < end && points[j] == U'!') {
                    set.negated = true;
                    ++j;
                }
                for (; j < end; ++j) {
                    // A "-" between two characters makes a range with its ends in either order:
                    // "[c-a]" gives a to c. A "-" with no character after it before the "]", as in
                    // "[a-]", is taken as itself.
                    if (j + 2 < end && points[j + 1] == U'-') {
                        set.ranges.push_back(
                            {std::min(points[j], points[j + 2]), std::max(points[j], points[j + 2])});
                        j += 2;
                    } else {
                        set.ranges.push_back({points[j], points[j]});
                    }
                }
                m_tokens.push_back(std::move(set));
                // The loop's ++i then steps past the "]".
                i = end;
                continue;
            }
        }
        // Any other character, and a "[" with no "]" after it, is a literal.
        m_tokens.push_back(Token{Kind::Literal, c, false, {}});
    }
}

char32_t nameCharacterAt(std::string_view foldedName, std::size_t pos, std::size_t& length)
{
    const auto byte = static_cast<unsigned char>(foldedName[pos]);
    // ASCII bytes need no decoding.
    if (byte < 0x80) {
        length = 1;
        return byte;
    }
    const Utf8Char c = decodeUtf8At(foldedName, pos);
    length = std::max<std::size_t>(c.length, 1);
    return c.valid ? c.codePoint : static_cast<char32_t>(byte);
}

bool MaskPattern::tokenMatches(const Token& token, char32_t c)
{
    switch (token.kind) {
        case Kind::Literal: return token.literal == c;
        case Kind::AnyOne: return true;
        case Kind::Set: {
            const bool inSet = std::any_of(token.ranges.begin(), token.ranges.end(), [c](const Range& range) {
                return c >= range.first && c <= range.last;
            });
            return inSet != token.negated;
        }
        // AnyRun is handled by the matcher itself, never character by character.
        case Kind::AnyRun: return false;
    }
    return false;
}

// Greedy matching with one back-tracking point: the last "*" seen. Linear in
// practice, and never worse than name length times mask length. The name is
// decoded in place, one character at a time, without allocating.
bool MaskPattern::matchesFolded(std::string_view foldedName) const
{
    auto decodeAt = [&](std::size_t pos, std::size_t& length) { return nameCharacterAt(foldedName, pos, length); };
    const std::size_t end = foldedName.size();
    std::size_t n = 0, t = 0;
    // n is a byte offset into the name and t a token index; starName is the name offset from which
    // the last "*" resumes when a later token fails.
    std::size_t starToken = std::string::npos, starName = 0;
    while (n < end) {
        if (t < m_tokens.size() && m_tokens[t].kind == Kind::AnyRun) {
            starToken = t++;
            starName = n;
            continue;
        }
        std::size_t length = 1;
        const char32_t c = decodeAt(n, length);
        if (t < m_tokens.size() && tokenMatches(m_tokens[t], c)) {
            ++t;
            n += length;
        } else if (starToken != std::string::npos) {
            // The last "*" takes one more character and the tokens after it are tried again. For
            // "*b" against "ab": "a" fails "b", so the star takes "a", n moves to 1, "b" matches
            // and every token is used.
            t = starToken + 1;
            std::size_t skipped = 1;
            decodeAt(starName, skipped);
            starName += skipped;
            n = starName;
        } else {
            return false;
        }
    }
    // Trailing "*" tokens match the empty rest of the name.
    while (t < m_tokens.size() && m_tokens[t].kind == Kind::AnyRun)
        ++t;
    return t == m_tokens.size();
}

bool MaskPattern::matches(std::string_view name) const
{
    return matchesFolded(foldCase(name));
}

bool matchesMask(std::string_view mask, std::string_view name)
{
    return MaskPattern(mask).matches(name);
}

}  // namespace zmk
