#include "common/case_fold.h"

#include "common/text_encoding.h"

namespace zmk {

namespace {

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// Latin Extended-A pairs capital and small letters as even/odd code points,
// except in the two runs where the capital is the odd one.
char32_t foldLatinExtendedA(char32_t c)
{
    if (c == 0x0130) {  // capital I with dot above
        return 'i';
    }
    if (c == 0x0178) {  // capital Y with diaeresis, whose small letter is in Latin-1
        return 0x00FF;
    }
    if (c == 0x017F) {  // long s
        return 's';
    }
    const bool oddCapitals = (c >= 0x0139 && c <= 0x0148) || (c >= 0x0179 && c <= 0x017E);
    if (oddCapitals) {
        return (c % 2 == 1) ? c + 1 : c;
    }
    const bool evenCapitals = (c >= 0x0100 && c <= 0x0137) || (c >= 0x014A && c <= 0x0177);
    if (evenCapitals) {
        return (c % 2 == 0) ? c + 1 : c;
    }
    return c;
}

}  // namespace

char32_t foldCodePoint(char32_t c)
{
    if (c < 0x80) {
        return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
    }
    if (c >= 0x00C0 && c <= 0x00DE && c != 0x00D7) {
        return c + 0x20;
    }
    if (c >= 0x0100 && c <= 0x017F) {
        return foldLatinExtendedA(c);
    }
    return c;
}

void appendFoldedCase(std::string& out, std::string_view utf8)
{
    // Most names are ASCII throughout: fold them in one pass, without growing
    // the string byte by byte.
    const std::size_t start = out.size();
    out.resize(start + utf8.size());
    char* folded = out.data() + start;
    std::size_t pos = 0;
    for (; pos < utf8.size() && isAscii(utf8[pos]); ++pos)
        folded[pos] = foldAscii(utf8[pos]);
    out.resize(start + pos);
    while (pos < utf8.size()) {
        const char c = utf8[pos];
        if (isAscii(c)) {
            out += foldAscii(c);
            ++pos;
            continue;
        }
        const Utf8Char decoded = decodeUtf8At(utf8, pos);
        if (decoded.valid) {
            appendUtf8(out, foldCodePoint(decoded.codePoint));
        } else {
            out += c;
        }
        pos += decoded.length;
    }
}

std::string foldCase(std::string_view utf8)
{
    std::string out;
    appendFoldedCase(out, utf8);
    return out;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char ca = a[i];
        const char cb = b[j];
        if (isAscii(ca) && isAscii(cb)) {
            if (foldAscii(ca) != foldAscii(cb)) {
                return false;
            }
            ++i;
            ++j;
            continue;
        }
        // Invalid bytes compare as themselves; they never equal a valid character.
        const Utf8Char da = decodeUtf8At(a, i);
        const Utf8Char db = decodeUtf8At(b, j);
        if (da.valid != db.valid) {
            return false;
        }
        const bool same = da.valid ? foldCodePoint(da.codePoint) == foldCodePoint(db.codePoint)
                                   : da.codePoint == db.codePoint;
        if (!same) {
            return false;
        }
        i += da.length;
        j += db.length;
    }
    return i == a.size() && j == b.size();
}

}  // namespace zmk
