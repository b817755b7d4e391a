#include "common/text_encoding.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "common/wide_text.h"

#ifndef _WIN32
#include <iconv.h>
#endif

namespace zmk {
namespace {

const std::string kPolishUtf8 = "Zażółć gęślą jaźń ĄĆĘŁŃÓŚŹŻ";
const std::string kPolish1250 =
    "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";

std::string byteText(unsigned byte)
{
    return std::string(1, static_cast<char>(byte));
}

TEST(Windows1250, EveryByteSurvivesTheRoundTrip)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        SCOPED_TRACE(byte);
        const std::string utf8 = windows1250ToUtf8(byteText(byte));
        EXPECT_TRUE(isValidUtf8(utf8));
        EXPECT_EQ(utf8ToWindows1250(utf8), byteText(byte));
    }
}

TEST(Windows1250, UndefinedBytesBecomeTheirC1Characters)
{
    for (const unsigned byte : {0x81U, 0x83U, 0x88U, 0x90U, 0x98U}) {
        std::string expected;
        appendUtf8(expected, byte);
        EXPECT_EQ(windows1250ToUtf8(byteText(byte)), expected);
    }
}

#ifndef _WIN32
// The C library's own table is an independent witness for the defined bytes.
TEST(Windows1250, AgreesWithIconvForEveryDefinedByte)
{
    const iconv_t converter = iconv_open("UTF-8", "CP1250");
    if (converter == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
        GTEST_SKIP() << "iconv has no CP1250";
    }
    for (unsigned byte = 0x80; byte < 256; ++byte) {
        char input = static_cast<char>(byte);
        char output[8] = {};
        char* in = &input;
        char* out = output;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof output;
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        if (iconv(converter, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
            continue;  // undefined in the code page
        }
        EXPECT_EQ(windows1250ToUtf8(byteText(byte)), std::string(output, out)) << "byte " << byte;
    }
    iconv_close(converter);
}
#endif

TEST(Windows1250, PolishTextBothWays)
{
    EXPECT_EQ(windows1250ToUtf8(kPolish1250), kPolishUtf8);
    EXPECT_EQ(utf8ToWindows1250(kPolishUtf8), kPolish1250);
    EXPECT_TRUE(fitsWindows1250(kPolishUtf8));
    EXPECT_EQ(utf8ToWindows1250("€ 日本 ✓"), "\x80 ?? ?");
    EXPECT_FALSE(fitsWindows1250("a日"));
    EXPECT_EQ(utf8ToWindows1250("a\xFF"
                                "b"),
              "a?b");  // an invalid byte is not copied blindly
}

TEST(Utf8, Validity)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"zażółć", true},
        {"\xF0\x9F\x98\x80", true},  // U+1F600
        {"\xEF\xBB\xBF"
         "abc",
         true},                       // byte-order mark
        {"\xC0\x80", false},          // overlong NUL
        {"\xE0\x80\xAF", false},      // overlong '/'
        {"\xED\xA0\x80", false},      // surrogate
        {"\xF4\x90\x80\x80", false},  // above U+10FFFF
        {"\xC5", false},              // cut short
        {"\x80", false},              // stray continuation
        {"\xB3\xF3\xBF", false},      // Windows-1250 "łóż"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(utf8Length("zażółć\xFF"), 7U);
}

const std::string kMark = "\xEF\xBB\xBF";

// Every system reads a list alike: a UTF-8 list saved by Notepad on Windows is
// UTF-8 there too, a Windows-1250 one from Windows is Windows-1250 on Linux.
TEST(AnsiText, DecodingDetectsUtf8AndFallsBackToWindows1250)
{
    const struct {
        std::string bytes;
        std::string expected;
    } cases[] = {
        {kPolishUtf8, kPolishUtf8},
        {"*gęś*\r\n*ważne*\r\n", "*gęś*\r\n*ważne*\r\n"},
        {kMark + kPolishUtf8, kPolishUtf8},
        {kPolish1250, kPolishUtf8},
        // One stray byte makes the whole of an unmarked text Windows-1250.
        {"zażółć \xB3", windows1250ToUtf8("zażółć \xB3")},
        // After a mark the bytes stand as they are, valid UTF-8 or not.
        {kMark + "za\xBF\xF3\xB3\xE6 \xFF", "za\xBF\xF3\xB3\xE6 \xFF"},
        {kMark + "日本", "日本"},
        {kMark, ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeAnsiText(c.bytes), c.expected) << testing::PrintToString(c.bytes);
    }
}

// What each policy writes, and that it reads back byte for byte: the Windows
// policy in Windows-1250 where that holds the text, the Linux one in UTF-8, and
// both with a mark where their own form would not read back.
TEST(AnsiText, EveryTextReadsBackAsWritten)
{
    const std::string mixed = "Zażółć 日本";
    const std::string cyrillic = "Привет.txt";
    const std::string invalid = "za\xBF\xF3\xB3\xE6.tmp";  // a Linux name in Windows-1250 bytes
    // A Windows name with a lone surrogate, in the form that narrow() gives.
    const std::string loneSurrogate = "a\xED\xA0\x80"
                                      "b";
    const std::string leadingMark = kMark + "x";
    const std::string leadingMarkIn1250 = windows1250ToUtf8(kMark) + "x";
    const struct {
        std::string text;
        std::string onLinux;
        std::string onWindows;
    } cases[] = {
        {"", "", ""},
        {"plain.tmp", "plain.tmp", "plain.tmp"},
        {kPolishUtf8, kPolishUtf8, kPolish1250},
        // Its Windows-1250 bytes would pass for UTF-8 ("STӣ"): Windows marks it.
        {"STÓŁ", "STÓŁ", kMark + "STÓŁ"},
        {"STÓŁ ł", "STÓŁ ł", "ST\xD3\xA3 \xB3"},
        {mixed, mixed, kMark + mixed},
        {cyrillic, cyrillic, kMark + cyrillic},
        {invalid, kMark + invalid, kMark + invalid},
        {loneSurrogate, kMark + loneSurrogate, kMark + loneSurrogate},
        {leadingMark, kMark + leadingMark, kMark + leadingMark},
        {leadingMarkIn1250, leadingMarkIn1250, kMark + leadingMarkIn1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        EXPECT_EQ(encodeAnsiText(c.text, TextPolicy::Utf8Preferred), c.onLinux);
        EXPECT_EQ(encodeAnsiText(c.text, TextPolicy::Windows1250Preferred), c.onWindows);
        for (const TextPolicy policy : {TextPolicy::Utf8Preferred, TextPolicy::Windows1250Preferred}) {
            EXPECT_EQ(decodeAnsiText(encodeAnsiText(c.text, policy)), c.text);
        }
    }
}

TEST(WideText, RoundTripsAndReplacesInvalidInput)
{
    const std::string text = "Zażółć 日本 \xF0\x9F\x98\x80";
    const std::wstring wide = widen(text);
    EXPECT_EQ(wide.size(), sizeof(wchar_t) == 2 ? 12U : 11U);  // the emoji is a surrogate pair in UTF-16
    EXPECT_EQ(wide[2], L'\u017C');
    EXPECT_EQ(narrow(wide), text);
    EXPECT_EQ(widen("a\xFF"
                    "b"),
              L"a\uFFFDb");
    EXPECT_EQ(narrow(L""), "");
}

#if WCHAR_MAX == 0xFFFF
TEST(WideText, LoneSurrogatesOfWindowsNamesSurvive)
{
    const std::wstring name = {L'a', static_cast<wchar_t>(0xD800), L'b', static_cast<wchar_t>(0xDC01)};
    EXPECT_EQ(widen(narrow(name)), name);
}
#endif

}  // namespace
}  // namespace zmk
