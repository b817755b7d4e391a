/*
 * widen decodes each UTF-8 sequence and appends it as one or two wchar_t units; narrow joins each
 * surrogate pair and encodes the code point with appendUtf8. The surrogate helpers are used only
 * where wchar_t has 16 bits.
 */
#include "common/wide_text.h"

#include "common/text_encoding.h"

namespace zmk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

bool isHighSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}
bool isLowSurrogate(char32_t c)
{
    return c >= 0xDC00 && c <= 0xDFFF;
}

// A surrogate code point in the three-byte form that narrow writes.
bool decodeEncodedSurrogate(std::string_view text, std::size_t pos, char32_t& surrogate)
{
    // The caller keeps pos below the size, so the subtraction cannot wrap; ED leads the three-byte
    // form of U+D000 to U+DFFF.
    if (text.size() - pos < 3 || static_cast<unsigned char>(text[pos]) != 0xED) {
        return false;
    }
    const auto second = static_cast<unsigned char>(text[pos + 1]);
    const auto third = static_cast<unsigned char>(text[pos + 2]);
    if (second < 0xA0 || second > 0xBF || (third & 0xC0) != 0x80) {
        return false;
    }
    // Example: ED A0 80 gives 0xD000 | (0x20 << 6) | 0 = 0xD800.
    surrogate = 0xD000 | ((second & 0x3F) << 6) | (third & 0x3F);
    return true;
}

void appendWide(std::wstring& out, char32_t codePoint)
{
    // Example: U+1F600 less 0x10000 is 0xF600, giving the units 0xD83D and 0xDE00.
    if (kWideIsUtf16 && codePoint >= 0x10000) {
        codePoint -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (codePoint >> 10));
        out += static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF));
    } else {
        out += static_cast<wchar_t>(codePoint);
    }
}

void appendSurrogateAsUtf8(std::string& out, char32_t surrogate)
{
    out += static_cast<char>(0xE0 | (surrogate >> 12));
    out += static_cast<char>(0x80 | ((surrogate >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (surrogate & 0x3F));
}

}  // namespace

std::wstring widen(std::string_view utf8)
{
    std::wstring out;
    // Each UTF-8 byte yields at most one unit, so the byte count bounds the output.
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, pos);
        if (c.valid) {
            appendWide(out, c.codePoint);
            pos += c.length;
            continue;
        }
        char32_t surrogate = 0;
        if (kWideIsUtf16 && decodeEncodedSurrogate(utf8, pos, surrogate)) {
            out += static_cast<wchar_t>(surrogate);
            pos += 3;
        } else {
            appendWide(out, kReplacement);
            // Advancing one byte means every bad byte becomes its own U+FFFD.
            pos += 1;
        }
    }
    return out;
}

std::string narrow(std::wstring_view wide)
{
    std::string out;
    out.reserve(wide.size());
    for (std::size_t i = 0; i < wide.size(); ++i) {
        auto unit = static_cast<char32_t>(wide[i]);
        // A high surrogate pairs only with a low one right after it inside the string; otherwise
        // it is handled as lone.
        if (kWideIsUtf16 && isHighSurrogate(unit) && i + 1 < wide.size() &&
            isLowSurrogate(static_cast<char32_t>(wide[i + 1]))) {
            const auto low = static_cast<char32_t>(wide[++i]);
            appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            if (kWideIsUtf16) {
                appendSurrogateAsUtf8(out, unit);
            } else {
                appendUtf8(out, kReplacement);
            }
        } else if (unit > 0x10FFFF) {
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, unit);
        }
    }
    return out;
}

}  // namespace zmk
