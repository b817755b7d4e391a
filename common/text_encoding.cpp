/*
 * Converts between UTF-8 and Windows-1250 and decides, for the two text policies, which bytes a
 * text file gets. decodeUtf8At is the one decoder on which validity, length and conversion build;
 * Windows-1250 goes to UTF-8 through kWindows1250High, indexed by byte minus 0x80, and back
 * through kReverse, its inverse built at compile time. UnmarkedFormCheck gathers piece by piece
 * the facts holds needs, hasUnmarkedForm runs it on a single text, and encodeAnsiText uses the
 * result to choose between the policy's own bytes and the mark followed by UTF-8, which
 * decodeAnsiText reads back.
 */
#include "common/text_encoding.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace zmk {

namespace {

// Windows-1250 bytes 0x80..0xFF. The undefined bytes keep their own value.
constexpr std::array<char16_t, 128> kWindows1250High = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// Reverse lookup over the two ranges the code page draws from; 0 = no byte.
struct Windows1250Reverse {
    // The constructor files every code point at or above kLatinEnd under punctuation, so each
    // table entry must lie below kLatinEnd or in [kPunctuationStart, kPunctuationEnd).
    static constexpr char32_t kLatinEnd = 0x0300;
    static constexpr char32_t kPunctuationStart = 0x2000;
    static constexpr char32_t kPunctuationEnd = 0x2200;

    // Zero cannot clash with a real entry: every stored byte is 0x80 or more.
    std::array<unsigned char, kLatinEnd> latin{};
    std::array<unsigned char, kPunctuationEnd - kPunctuationStart> punctuation{};

    // Run as a constant expression, so an index outside either array stops the build instead of
    // writing past it.
    constexpr Windows1250Reverse()
    {
        for (std::size_t i = 0; i < kWindows1250High.size(); ++i) {
            const char32_t codePoint = kWindows1250High[i];
            const auto byte = static_cast<unsigned char>(0x80 + i);
            if (codePoint < kLatinEnd) {
                // The undefined bytes map to code points of their own value, below 0x300, so they
                // reverse to the same byte.
                latin[codePoint] = byte;
            } else {
                punctuation[codePoint - kPunctuationStart] = byte;
            }
        }
    }
};

constexpr Windows1250Reverse kReverse;


bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

}  // namespace

Utf8Char decodeUtf8At(std::string_view text, std::size_t pos)
{
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t minimum = 0;
    // The lead byte gives the length and the smallest code point that length may carry; its free
    // bits start the value.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        codePoint = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        codePoint = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        codePoint = lead & 0x07;
        minimum = 0x10000;
    } else {
        // A stray continuation byte (0x80 to 0xBF) or a lead of 0xF8 or more.
        return {lead, 1, false};
    }
    // The sequence would run past the end of the text.
    if (text.size() - pos < length) {
        return {lead, 1, false};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(byte)) {
            return {lead, 1, false};
        }
        // Example: "\xC3\xB3" starts with 0x03, then (0x03 << 6) | 0x33 gives 0xF3.
        codePoint = (codePoint << 6) | (byte & 0x3F);
    }
    // Overlong "\xC0\x80" decodes to 0, below the minimum 0x80, so it is rejected.
    if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return {lead, 1, false};
    }
    return {codePoint, length, true};
}

// No checks: the caller passes a code point at most 0x10FFFF; larger values would not fit the
// four-byte form.
void appendUtf8(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

bool isValidUtf8(std::string_view text)
{
    for (std::size_t pos = 0; pos < text.size();) {
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        const Utf8Char c = decodeUtf8At(text, pos);
        if (!c.valid) {
            return false;
        }
        pos += c.length;
    }
    return true;
}

std::size_t utf8Length(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        // Each step advances by at least one byte, so the loop ends even on invalid input.
        pos += decodeUtf8At(text, pos).length;
    }
    return count;
}

std::string windows1250ToUtf8(std::string_view bytes)
{
    std::string out;
    // Bytes at or above 0x80 grow to two or three UTF-8 bytes; a quarter extra is only a first
    // guess.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte < 0x80) {
            out += ch;
        } else {
            appendUtf8(out, kWindows1250High[byte - 0x80]);
        }
    }
    return out;
}

std::optional<unsigned char> windows1250ByteOf(char32_t codePoint)
{
    if (codePoint < 0x80) {
        return static_cast<unsigned char>(codePoint);
    }
    unsigned char byte = 0;
    if (codePoint < Windows1250Reverse::kLatinEnd) {
        byte = kReverse.latin[codePoint];
    } else if (codePoint >= Windows1250Reverse::kPunctuationStart &&
               codePoint < Windows1250Reverse::kPunctuationEnd) {
        byte = kReverse.punctuation[codePoint - Windows1250Reverse::kPunctuationStart];
    }
    // Also reached for code points between the two ranges or above the punctuation range.
    if (byte == 0) {
        return std::nullopt;
    }
    return byte;
}

std::string utf8ToWindows1250(std::string_view utf8, char replacement)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, pos);
        pos += c.length;
        // Each invalid byte becomes one replacement, since an invalid decode has length 1.
        const auto byte = c.valid ? windows1250ByteOf(c.codePoint) : std::nullopt;
        out += byte ? static_cast<char>(*byte) : replacement;
    }
    return out;
}

bool fitsWindows1250(std::string_view utf8)
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        const Utf8Char c = decodeUtf8At(utf8, pos);
        // Invalid UTF-8 counts as not fitting.
        if (!c.valid || !windows1250ByteOf(c.codePoint)) {
            return false;
        }
        pos += c.length;
    }
    return true;
}

bool startsWithByteOrderMark(std::string_view bytes)
{
    return bytes.starts_with(kByteOrderMark);
}

void UnmarkedFormCheck::add(std::string_view utf8)
{
    // An all-ASCII piece leaves every flag as it is: its bytes are the same in every form.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) {
        return;
    }
    m_ascii = false;
    if (m_policy == TextPolicy::Utf8Preferred) {
        // The pieces are whole lines, so valid pieces make a valid whole and one invalid piece
        // spoils it.
        m_expressible = m_expressible && isValidUtf8(utf8);
        return;
    }
    m_expressible = m_expressible && fitsWindows1250(utf8);
    // m_passesForUtf8 stays true only while every non-ASCII piece's Windows-1250 bytes are also
    // valid UTF-8; such a file would be read back as UTF-8, giving a different text.
    m_passesForUtf8 = m_passesForUtf8 && m_expressible && isValidUtf8(utf8ToWindows1250(utf8));
}

bool UnmarkedFormCheck::holds() const
{
    if (m_policy == TextPolicy::Utf8Preferred) {
        return m_expressible;
    }
    // One piece whose bytes are not valid UTF-8 is enough: the reader then takes the whole file as
    // Windows-1250.
    return m_expressible && (m_ascii || !m_passesForUtf8);
}

bool hasUnmarkedForm(std::string_view utf8, TextPolicy policy)
{
    UnmarkedFormCheck check(policy);
    check.add(utf8);
    return check.holds();
}

std::string unmarkedForm(std::string_view utf8, TextPolicy policy)
{
    // No check here: a text without an unmarked form still converts, with replacements.
    return policy == TextPolicy::Utf8Preferred ? std::string(utf8) : utf8ToWindows1250(utf8);
}

std::string decodeAnsiText(std::string_view bytes)
{
    if (startsWithByteOrderMark(bytes)) {
        // The bytes after the mark are returned as they stand, even when they are not valid UTF-8.
        return std::string(bytes.substr(kByteOrderMark.size()));
    }
    if (isValidUtf8(bytes)) {
        return std::string(bytes);
    }
    // Validity is judged on the whole file, so one invalid byte anywhere makes all of it
    // Windows-1250.
    return windows1250ToUtf8(bytes);
}

std::string encodeAnsiText(std::string_view utf8, TextPolicy policy)
{
    // A text whose preferred bytes begin like a mark ("\uFEFF...", or "ď»ż..." in
    // Windows-1250) would lose that beginning when read: it is marked too.
    if (hasUnmarkedForm(utf8, policy)) {
        std::string unmarked = unmarkedForm(utf8, policy);
        if (!startsWithByteOrderMark(unmarked)) {
            return unmarked;
        }
    }
    // The mark followed by the text unchanged, which decodeAnsiText returns byte for byte.
    std::string marked(kByteOrderMark);
    marked += utf8;
    return marked;
}

}  // namespace zmk
