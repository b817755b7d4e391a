/*
 * Tests IniFile, which parses INI text into sections and keys and looks them up without regard to
 * case, and IniFile::load, which reads a Windows-1250 file into UTF-8 text. Most cases parse the
 * shared kText through IniFile::parse and check value, hasKey, sectionNames and keys. A lookup
 * that finds no section or key yields an empty string.
 */
#include "common/ini_file.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zmk {
namespace {

using Names = std::vector<std::string>;

// Line endings are mixed on purpose: CR LF, a bare LF, and lone CRs from the Opisy header to the
// TMP line. "Orphan" comes before any section, so it belongs to none. "wersja" and the second
// "Autor" repeat earlier keys, and the earlier values win. "[broken" has no closing bracket, so it
// is not a header and "After" stays in Opisy. "[SYGNATURA]" reopens the first section.
constexpr const char* kText =
    "Orphan=before any section\r\n"
    "[Sygnatura]\r\n"
    "Wersja = 2.1 \r\n"
    "Data=\t\"2005-04-05\"\t\n"
    "Autor='Tarvisoft'\r\n"
    "Mixed=\"abc'\r\n"
    "Single=\"\r\n"
    "Inner=a \"b\" c\r\n"
    "Empty=\r\n"
    "wersja=second occurrence\r\n"
    "; Comment=not a key\r\n"
    "  ;Indented=comment too\r\n"
    "no equals sign here\r\n"
    "Equation=a=b\r\n"
    "\r\n"
    "  [ Opisy ]  trailing\r"
    "TMP=Plik tymczasowy\r"
    "[broken\r\n"
    "After=still Opisy\r\n"
    "[SYGNATURA]\r\n"
    "Later=continues the first\r\n"
    "Autor=ignored, not first\r\n"
    "[Puste]\r\n";

// Quotes come off only when the trimmed value starts and ends with the same quote character, as
// Data and Autor show. Mixed, Single and Inner keep theirs. Comment lines and lines without '='
// give empty values.
TEST(IniFile, ReadsValuesAsThePrivateProfileFunctionsDo)
{
    const IniFile ini = IniFile::parse(kText);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Sygnatura", "Wersja", "2.1"},
        {"sygnatura", "WERSJA", "2.1"},
        {"Sygnatura", "Data", "2005-04-05"},
        {"Sygnatura", "Autor", "Tarvisoft"},
        {"Sygnatura", "Mixed", "\"abc'"},
        {"Sygnatura", "Single", "\""},
        {"Sygnatura", "Inner", "a \"b\" c"},
        {"Sygnatura", "Empty", ""},
        {"Sygnatura", "Equation", "a=b"},
        {"Sygnatura", "Later", "continues the first"},
        {"Sygnatura", "; Comment", ""},
        {"Sygnatura", "no equals sign here", ""},
        {"Opisy", "tmp", "Plik tymczasowy"},
        {"Opisy", "After", "still Opisy"},
        {"Sygnatura", "Orphan", ""},
        {"", "Orphan", ""},
        {"Brak", "Wersja", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.value(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
    // hasKey tells a key with an empty value from a missing key. "Orphan" is missing because it
    // came before any section.
    EXPECT_TRUE(ini.hasKey("Sygnatura", "empty"));
    EXPECT_FALSE(ini.hasKey("Sygnatura", "Orphan"));
}

// sectionNames lists each section once, in first-seen order, with the name as first written. Keys
// of the reopened section follow on after the first block's keys. "Puste" has no keys and still
// counts as a section.
TEST(IniFile, ListsSectionsAndKeysInFileOrder)
{
    const IniFile ini = IniFile::parse(kText);
    EXPECT_EQ(ini.sectionNames(), (Names{"Sygnatura", "Opisy", "Puste"}));
    EXPECT_EQ(ini.keys("SYGNATURA"),
              (Names{"Wersja", "Data", "Autor", "Mixed", "Single", "Inner", "Empty", "Equation", "Later"}));
    EXPECT_TRUE(ini.hasSection("puste"));
    EXPECT_TRUE(ini.keys("Puste").empty());
    EXPECT_FALSE(ini.hasSection("broken"));
    EXPECT_TRUE(ini.keys("Brak").empty());
}

TEST(IniFile, PolishNamesMatchWithoutCase)
{
    // Case folding also covers Polish letters outside ASCII, so "ŁÓDŹ" matches "łódź".
    const IniFile ini = IniFile::parse("[Rozszerzenia ŁÓDŹ]\nŻÓŁW=zółw\n");
    EXPECT_EQ(ini.value("rozszerzenia łódź", "żółw"), "zółw");
}

// With 5000 sections, every section is still listed and a late one is found by a case-folded
// lookup.
TEST(IniFile, ManySectionsStayReachable)
{
    std::string text;
    for (int i = 0; i < 5000; ++i) {
        text += "[ext" + std::to_string(i) + "]\nOpis=plik " + std::to_string(i) + "\n";
    }
    const IniFile ini = IniFile::parse(text);
    EXPECT_EQ(ini.sectionNames().size(), 5000U);
    EXPECT_EQ(ini.value("EXT4321", "opis"), "plik 4321");
}

// The bytes B3 F3 BF are Windows-1250 for "łóż" and come back as UTF-8. A file that does not exist
// gives no value rather than an empty IniFile.
TEST(IniFile, LoadsWindows1250Files)
{
    test::TempFolder folder;
    const std::string path =
        folder.write("filtr_descript.dat", "[TMP]\r\nOpis=Plik tymczasowy \xB3\xF3\xBF\r\n");
    const auto ini = IniFile::load(path);
    ASSERT_TRUE(ini.has_value());
    EXPECT_EQ(ini->value("tmp", "opis"), "Plik tymczasowy łóż");
    EXPECT_FALSE(IniFile::load(folder / "brak.dll").has_value());
}

}  // namespace
}  // namespace zmk
