/*
 * Tests describeFile against an INI text of description sections, along with the parsing of the
 * category digit and the position value. describeFile looks first in the section named after the
 * file, then in the section for its extension, and last in the "Brak danych" section, which marks
 * the result unknown. Whichever section is used supplies the description, signature, position and
 * type together. categoryIconOf maps the type text to an icon, and commonnessOf turns the position
 * text into a bar value.
 */
#include "main/filters/file_descriptions.h"

#include <gtest/gtest.h>

#include "common/ini_file.h"

namespace zmk {
namespace {

// Each section repeats its own name as the key that holds the description; "pusty.tmp" lacks that
// key, and describeFile treats this like "?".
constexpr const char* kDescriptions =
    "[readme.txt]\n"
    "readme.txt=Opis programu\n"
    "sygnatura=README\n"
    "pos=40\n"
    "typ=7\n"
    "[.txt]\n"
    ".txt=Plik tekstowy\n"
    "sygnatura=TXT\n"
    "pos=60\n"
    "typ=3\n"
    "[pytanie.tmp]\n"
    "pytanie.tmp=?\n"
    "sygnatura=z nazwy\n"
    "pos=1\n"
    "typ=9\n"
    "[pusty.tmp]\n"
    "sygnatura=bez opisu\n"
    "pos=2\n"
    "[.tmp]\n"
    ".tmp=Plik tymczasowy\n"
    "sygnatura=TMP\n"
    "pos=90\n"
    "typ=2\n"
    "[.pyt]\n"
    ".pyt=?\n"
    "sygnatura=PYT\n"
    "pos=5\n"
    "typ=6\n"
    "[Brak danych]\n"
    "Brak danych=Nieznany typ pliku\n"
    "sygnatura=brak\n"
    "pos=0\n"
    "typ=4\n";

struct DescribeCase {
    const char* nazwa;
    const char* rozszerzenie;
    FileDescription expected;
};

TEST(FileDescriptions, NameFirstThenExtensionThenNoData)
{
    const IniFile ini = IniFile::parse(kDescriptions);
    // The fields are, in order, the description, sygnatura, pos and typ as text, then the unknown
    // flag.
    const FileDescription noData{"Nieznany typ pliku", "brak", "0", "0", true};
    // "pusty.tmp" takes every ".tmp" value rather than keeping its own "bez opisu" signature, so a
    // section is used whole or not at all. "pytanie.tmp" with ".xyz" falls through to no data,
    // because the name gives "?" and no ".xyz" section exists.
    const DescribeCase cases[] = {
        {"readme.txt", ".txt", {"Opis programu", "README", "40", "7", false}},
        {"inny.txt", ".txt", {"Plik tekstowy", "TXT", "60", "3", false}},
        // "?" and an empty description both mean: look at the extension.
        {"pytanie.tmp", ".tmp", {"Plik tymczasowy", "TMP", "90", "2", false}},
        {"pusty.tmp", ".tmp", {"Plik tymczasowy", "TMP", "90", "2", false}},
        // "?" again for the extension stays, with the extension's other keys.
        {"plik.pyt", ".pyt", {"?", "PYT", "5", "6", false}},
        {"pytanie.tmp", ".xyz", noData},
        {"makefile", "", noData},
        {"", "", noData},
    };
    for (const auto& c : cases) {
        const FileDescription got = describeFile(ini, c.nazwa, c.rozszerzenie);
        EXPECT_EQ(got.Label17, c.expected.Label17) << c.nazwa;
        EXPECT_EQ(got.Label21, c.expected.Label21) << c.nazwa;
        EXPECT_EQ(got.Label_Pos, c.expected.Label_Pos) << c.nazwa;
        EXPECT_EQ(got.Label_Typ, c.expected.Label_Typ) << c.nazwa;
        EXPECT_EQ(got.unknown, c.expected.unknown) << c.nazwa;
    }
}

TEST(FileDescriptions, EmptyFileEndsInAnEmptyNoDataDescription)
{
    // With no "Brak danych" section, the fallback still sets unknown; it leaves the text fields
    // empty but sets typ to "0".
    const FileDescription got = describeFile(IniFile::parse(""), "a.tmp", ".tmp");
    EXPECT_EQ(got.Label17, "");
    EXPECT_EQ(got.Label_Pos, "");
    EXPECT_EQ(got.Label_Typ, "0");
    EXPECT_TRUE(got.unknown);
}

TEST(FileDescriptions, CategoryDigitsChooseIconsAndAnythingElseNone)
{
    // Only a single digit gives an icon; "05", "10", a sign or empty text give nothing, which
    // differs from None.
    const std::pair<const char*, std::optional<CategoryIcon>> cases[] = {
        {"0", CategoryIcon::None},
        {"1", CategoryIcon::Typ_Internet},
        {"2", CategoryIcon::Typ_Temp},
        {"3", CategoryIcon::Typ_Raport},
        {"4", CategoryIcon::Typ_Antywirus},
        {"5", CategoryIcon::Typ_Rejestr},
        {"6", CategoryIcon::Typ_Kopia},
        {"7", CategoryIcon::Typ_Info},
        {"8", CategoryIcon::Typ_Recent},
        {"9", CategoryIcon::Typ_Media},
        {"x", std::nullopt},
        {"", std::nullopt},
        {"10", std::nullopt},
        {"05", std::nullopt},
        {"-1", std::nullopt},
    };
    for (const auto& [typ, icon] : cases)
        EXPECT_EQ(categoryIconOf(typ), icon) << '"' << typ << '"';
}

TEST(FileDescriptions, PositionIsADecimalIntegerWithinTheBar)
{
    // An optional plus sign and leading zeros are accepted, and the value is clamped to 0 to 100.
    // Fractions, suffixes, a lone or doubled sign, and a number too large to convert give nothing.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"0", 0},
        {"40", 40},
        {"100", 100},
        {"+7", 7},
        {"007", 7},
        {"150", 100},
        {"-3", 0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"4.5", std::nullopt},
        {"40%", std::nullopt},
        {"+", std::nullopt},
        {"+-3", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [pos, value] : cases)
        EXPECT_EQ(commonnessOf(pos), value) << '"' << pos << '"';
}

}  // namespace
}  // namespace zmk
