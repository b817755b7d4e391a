#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// How text files in the "ANSI" code page (lists, logs, INI files) are written
// and read. Every system reads them alike: a file that starts with a UTF-8
// byte-order mark is the bytes after it, taken as they stand (a Linux name need
// not be valid UTF-8); a file without one is UTF-8 when the whole of it is
// valid UTF-8 (Notepad's default, Linux files), otherwise Windows-1250 (files
// Windows wrote, the shipped database, older files). The policies differ in
// what they write, and what they write reads back as the same text, byte for
// byte:
// Windows1250Preferred (Windows): Windows-1250 when it holds every character
// and its bytes would not pass for UTF-8 ("STÓŁ" would), otherwise the mark
// and UTF-8.
// Utf8Preferred (Linux): UTF-8, after the mark only when the text is not valid
// UTF-8.
// Both write the mark where their own form would begin with its bytes.
enum class TextPolicy { Windows1250Preferred, Utf8Preferred };

constexpr TextPolicy nativeTextPolicy()
{
#ifdef _WIN32
    return TextPolicy::Windows1250Preferred;
#else
    return TextPolicy::Utf8Preferred;
#endif
}

// One code point read from UTF-8. An invalid sequence gives valid == false,
// the code point of its first byte taken alone and length 1, so that a caller
// can pass the byte through and carry on.
struct Utf8Char {
    char32_t codePoint = 0;
    std::size_t length = 1;
    bool valid = false;
};

// Decodes the code point that starts at text[pos] (pos < text.size()).
// Overlong forms, surrogates and values above U+10FFFF are invalid.
Utf8Char decodeUtf8At(std::string_view text, std::size_t pos);
void appendUtf8(std::string& out, char32_t codePoint);
bool isValidUtf8(std::string_view text);
// The number of characters; every invalid byte counts as one.
std::size_t utf8Length(std::string_view text);

// Windows-1250 bytes to UTF-8. The five bytes that the code page leaves
// undefined (0x81 0x83 0x88 0x90 0x98) become the C1 control characters of the
// same value, as Windows converts them, so that a round trip loses nothing.
std::string windows1250ToUtf8(std::string_view bytes);
// The Windows-1250 byte of a code point, or nullopt when it has none.
std::optional<unsigned char> windows1250ByteOf(char32_t codePoint);
// UTF-8 to Windows-1250; characters without a byte (and invalid UTF-8 bytes)
// become the replacement.
std::string utf8ToWindows1250(std::string_view utf8, char replacement = '?');
// True when every character of the UTF-8 text has a Windows-1250 byte.
bool fitsWindows1250(std::string_view utf8);

// The mark that starts a UTF-8 text file, and whether the bytes start with it.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
bool startsWithByteOrderMark(std::string_view bytes);
// Whether a text has the policy's own bytes, which read back as the text
// without a mark, gathered piece by piece for a text too long to hold: each
// piece a line, or several lines with their line breaks.
class UnmarkedFormCheck {
  public:
    explicit UnmarkedFormCheck(TextPolicy policy) : m_policy(policy) {}
    void add(std::string_view utf8);
    bool holds() const;

  private:
    TextPolicy m_policy;
    bool m_expressible = true;   // valid UTF-8, or every character in Windows-1250
    bool m_ascii = true;
    bool m_passesForUtf8 = true;  // the Windows-1250 bytes are valid UTF-8
};
bool hasUnmarkedForm(std::string_view utf8, TextPolicy policy);
// The policy's own bytes, for a text that has them. The bytes of a longer
// text are those of its lines, one after another.
std::string unmarkedForm(std::string_view utf8, TextPolicy policy);

// Bytes of a text file to UTF-8 text, as every system reads them.
std::string decodeAnsiText(std::string_view bytes);
// UTF-8 text to the bytes of a text file, as the policy writes them.
std::string encodeAnsiText(std::string_view utf8, TextPolicy policy);

}  // namespace zmk
