#include "common/case_fold.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <locale.h>
#include <clocale>
#include <cwctype>
#endif

namespace zmk {
namespace {

TEST(CaseFold, FoldsAsciiLatin1AndLatinExtendedA)
{
    const struct {
        const char* text;
        const char* folded;
    } cases[] = {
        {"Ustawienia", "ustawienia"},
        {"ĄĆĘŁŃÓŚŹŻ", "ąćęłńóśźż"},
        {"ąćęłńóśźż", "ąćęłńóśźż"},
        {"ÀÉÎÕÜÝ × ß", "àéîõüý × ß"},  // the sign and sharp s have no capital pair here
        {"ŠŤŽŸĲĹĽŇ", "šťžÿĳĺľň"},
        {"İSTANBUL", "istanbul"},
        {"ΑΒΓ Жук", "ΑΒΓ Жук"},  // outside the folded blocks
        {"A\xFF"
         "B",
         "a\xFF"
         "b"},  // invalid bytes pass through
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(foldCase(c.text), c.folded) << c.text;
    }
}

TEST(CaseFold, AppendsToTheCallersBuffer)
{
    std::string buffer = "key:";
    appendFoldedCase(buffer, "ŻÓŁW");
    EXPECT_EQ(buffer, "key:żółw");
}

#ifndef _WIN32
// The C library's Unicode tables are an independent witness for the blocks we fold.
TEST(CaseFold, AgreesWithTheCLibraryLowerCase)
{
    const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (utf8 == nullptr) {
        GTEST_SKIP() << "no C.UTF-8 locale";
    }
    for (char32_t c = 0x41; c < 0x180; ++c) {
        if (c == 0x017F) {
            continue;  // long s folds to 's' for matching, though it is already lower case
        }
        EXPECT_EQ(foldCodePoint(c), static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), utf8)))
            << std::hex << static_cast<unsigned>(c);
    }
    freelocale(utf8);
}
#endif

TEST(CaseFold, EqualsIgnoreCase)
{
    const struct {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"Ustawienia", "USTAWIENIA", true},
        {"ŁÓDŹ", "łódź", true},
        {"İx", "ix", true},  // different byte lengths
        {"a\xFF", "A\xFF", true},
        {"", "", true},
        {"abc", "abd", false},
        {"abc", "ab", false},
        {"ab", "abc", false},
        {"ä", "a", false},
        {"\xFF", "\xFE", false},
        {"\xC3", "Ã", false},  // a cut-off sequence is not the character
    };
    for (const auto& c : cases) {
        EXPECT_EQ(equalsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(equalsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

}  // namespace
}  // namespace zmk
