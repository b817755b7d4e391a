#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// How text files in the "ANSI" code page (lists, logs, INI files) are written
// and read. What a policy writes it reads back as the same text, byte for
// byte. Both read a file that starts with a UTF-8 byte-order mark as the bytes
// after it, taken as they stand (a Linux name need not be valid UTF-8), and
// both write the mark where their own form would begin with its bytes.
// Windows1250Preferred (Windows): Windows-1250 when it holds every character,
// otherwise the mark and UTF-8. Without a mark a file is Windows-1250, as
// every file Windows wrote before; its bytes may pass for UTF-8 ("STÓŁ").
// Utf8Preferred (Linux): UTF-8, after the mark only when the text is not valid
// UTF-8. Without a mark a file is UTF-8 when the whole of it is valid UTF-8,
// otherwise Windows-1250 (files made on Windows, older files).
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
// Whether the policy has its own bytes for the text (valid UTF-8, or
// characters that Windows-1250 holds), and those bytes. The bytes of a longer
// text are those of its pieces, cut between characters, one after another.
bool hasUnmarkedForm(std::string_view utf8, TextPolicy policy);
std::string unmarkedForm(std::string_view utf8, TextPolicy policy);

// Bytes of a text file to UTF-8 text, as the policy reads them.
std::string decodeAnsiText(std::string_view bytes, TextPolicy policy);
// UTF-8 text to the bytes of a text file, as the policy writes them.
std::string encodeAnsiText(std::string_view utf8, TextPolicy policy);

}  // namespace zmk
