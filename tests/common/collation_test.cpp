#include "common/collation.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>


namespace zmk {
namespace {


// Texts built from pieces that stress the order: both cases, Polish and other
// lettered characters, characters outside every group, digits, punctuation,
// a NUL and bytes that are not UTF-8.
class TextMaker {
  public:
    explicit TextMaker(unsigned seed) : m_random(seed) {}

    std::string text()
    {
        std::string result;
        const std::size_t pieces = m_random() % 9;
        for (std::size_t i = 0; i < pieces; ++i)
            result += piece();
        return result;
    }

    // A text close to the given one, so that pairs share long prefixes and tie
    // on their weights often.
    std::string neighbour(std::string text)
    {
        switch (m_random() % 5) {
            case 0: return text + piece();
            case 1: return text.substr(0, m_random() % (text.size() + 1));
            case 2: {
                for (char& c : text)
                    if (c >= 'a' && c <= 'z' && m_random() % 2 == 0)
                        c = static_cast<char>(c - 'a' + 'A');
                return text;
            }
            case 3: {
                const std::size_t at = m_random() % (text.size() + 1);
                return text.substr(0, at) + piece() + text.substr(at);
            }
            default: return text.substr(0, m_random() % (text.size() + 1)) + piece() + piece();
        }
    }

  private:
    std::string piece()
    {
        static const std::vector<std::string> kPieces{
            "a",  "A",  "b",  "z",  "Z",  "l",  "s",  "i",  "o",  "e",  "ą",  "Ą",  "ć",  "Ć",  "ę",  "Ę",  "ł",
            "Ł",  "ń",  "Ń",  "ó",  "Ó",  "ś",  "Ś",  "ź",  "Ź",  "ż",  "Ż",  "à",  "À",  "ß",  "ÿ",  "Ÿ",  "İ",
            "ı",  "ſ",  "æ",  "Æ",  "×",  "ŉ",  "ĸ",  "Ж",  "ж",  "中", "😀", "0",  "1",  "9",  "/",  "\\", ".",
            "_",  "-",  " ",  "~",  "*",  "[",  "{",  "\x7f", std::string(1, '\0'), "\x80", "\xC4", "\xE0",
            "\xFF", "\xC3\xA0", "\xED\xA0\x80", "tmp", "Tmp", "ab"};
        return kPieces[m_random() % kPieces.size()];
    }

    std::mt19937 m_random;
};

TEST(Collation, SortsWithoutCaseAndWithPolishLettersAfterTheirBase)
{
    std::vector<std::string> words{"żaba", "Zebra", "ćma",   "cyrk",   "Łódź", "lody",
                                   "mama", "ąb",    "az",    "B",      "a",    "*.tmp",
                                   "~*.*", "śruba", "szafa", "ósemka", "owca", "pies"};
    std::sort(words.begin(), words.end(), collatesBefore);
    EXPECT_EQ(words, (std::vector<std::string>{"*.tmp", "a", "az", "ąb", "B", "cyrk", "ćma", "lody", "Łódź",
                                               "mama", "owca", "ósemka", "pies", "szafa", "śruba", "Zebra",
                                               "żaba", "~*.*"}));
}

TEST(Collation, IsATotalOrder)
{
    EXPECT_TRUE(collatesBefore("TMP", "tmp"));  // equal without case: the exact text decides
    EXPECT_FALSE(collatesBefore("tmp", "TMP"));
    EXPECT_FALSE(collatesBefore("tmp", "tmp"));
    EXPECT_TRUE(collatesBefore("", "a"));
}

TEST(Collation, KeysOrderAsTheComparisonDoes)
{
    // Pairs where a key layout goes wrong first: a base letter against its
    // accented letter with or without something after it, characters outside
    // the groups against ASCII, a NUL, invalid bytes against the letters they
    // would be in Latin-1, and folds to ASCII.
    const std::vector<std::pair<std::string, std::string>> pairs{
        {"a", "ą"},         {"az", "ą"},        {"a~", "ą"},      {"a\x7f", "ą"},   {"aЖ", "ą"},
        {"ą", "b"},         {"ą", "ąa"},        {"ą", "á"},       {"ż", "ź"},       {"z~", "ź"},
        {"Ж", "~"},         {"Ж", "ж"},         {"中", "😀"},     {"×", "æ"},       {"", std::string(1, '\0')},
        {"a", std::string("a\0", 2)},           {"\xE0", "à"},    {"\xE0", "b"},    {"\xC0", "À"},
        {"\xC4", "ą"},      {"İ", "i"},         {"İ", "I"},       {"ſ", "s"},       {"Ÿ", "ÿ"},
        {"ß", "s"},         {"ß", "t"},         {"ŉ", "o"},       {"ı", "i"},       {"ı", "j"},
        {"/a/b", "/a.b"},   {"/a/b", "/A/B"},   {"Łódź", "lody"}, {"\xED\xA0\x80", "\xED"},
    };
    for (const auto& [a, b] : pairs) {
        SCOPED_TRACE(a + " | " + b);
        EXPECT_EQ(collationKey(a) < collationKey(b), collatesBeforeByWeights(a, b));
        EXPECT_EQ(collationKey(b) < collationKey(a), collatesBeforeByWeights(b, a));
        EXPECT_EQ(collatesBefore(a, b), collatesBeforeByWeights(a, b));
    }

    TextMaker maker(20240611);
    for (int i = 0; i < 40000; ++i) {
        const std::string a = maker.text();
        const std::string b = i % 2 == 0 ? maker.text() : maker.neighbour(a);
        const std::string keyA = collationKey(a);
        const std::string keyB = collationKey(b);
        ASSERT_EQ(keyA < keyB, collatesBeforeByWeights(a, b)) << '"' << a << "\" \"" << b << '"';
        ASSERT_EQ(keyB < keyA, collatesBeforeByWeights(b, a)) << '"' << a << "\" \"" << b << '"';
        ASSERT_EQ(keyA == keyB, a == b);
    }
}

TEST(Collation, AppendedKeysAreThePlainKeys)
{
    std::string buffer = "prefix";
    appendCollationKey(buffer, "Zażółć GĘŚLĄ jaźń");
    EXPECT_EQ(buffer, "prefix" + collationKey("Zażółć GĘŚLĄ jaźń"));
}

TEST(Collation, SortingTextsIsStableAndAgreesWithTheComparison)
{
    TextMaker maker(7);
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back(i % 3 == 0 && !texts.empty() ? maker.neighbour(texts[texts.size() / 2]) : maker.text());
    texts.push_back(texts.front());  // equal texts too

    std::vector<std::string> expected = texts;
    std::stable_sort(expected.begin(), expected.end(), collatesBeforeByWeights);
    sortCollated(texts);
    EXPECT_EQ(texts, expected);
    sortCollated(texts);  // in order already
    EXPECT_EQ(texts, expected);

    std::vector<std::string> none;
    sortCollated(none);
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace zmk
