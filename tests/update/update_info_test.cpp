#include <gtest/gtest.h>

#include "common/text_encoding.h"
#include "main/update/update_info.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

TEST(UpdateVersions, ComparedAsPlainTextByCharacterCode)
{
    struct Case {
        const char* server;
        const char* installed;
        VersionOrder order;
    };
    const Case cases[] = {
        {"0124", "0123", VersionOrder::Newer},
        {"10", "9", VersionOrder::Older},  // as text, not as numbers
        {"9", "10", VersionOrder::Newer},
        {"A1", "A1", VersionOrder::Same},
        {"A1", "0", VersionOrder::Newer},  // a damaged database shows "0"
        {"", "0", VersionOrder::Older},    // no version from the server is never newer
        {"A1", "A1b", VersionOrder::Older},  // a text that begins the other is the smaller
        {"a1", "A1", VersionOrder::Newer},
        // By their codes in code page 1250, not their UTF-8 bytes:
        // Ś 0x8C < ł 0xB3 (UTF-8: C5 9A > C5 82), Ź 0x8F < ó 0xF3 (UTF-8: C5 B9 > C3 B3).
        {"Ś", "ł", VersionOrder::Older},
        {"1Ź", "1ó", VersionOrder::Older},
        {"ó", "z", VersionOrder::Newer},
        {"€", "ą", VersionOrder::Older},  // 0x80 < 0xB9
    };
    for (const Case& c : cases) EXPECT_EQ(compareVersions(c.server, c.installed), c.order) << c.server << " " << c.installed;
}

TEST(UpdateInformationFile, IsReadFromItsSectionsAndShownInThePanelsLines)
{
    test::TempFolder folder;
    const std::string text =
        "[vers]\r\nmode=A2\r\ncode=2027.01\r\nsize=2441\r\n[sygn]\r\ndata=2027-01-05\r\n"
        "[info]\r\nnews=Nowa baza filtrów\r\nzmk_i=Zamiatek 9.2 wkrótce\r\n";
    folder.write("update.dll", encodeAnsiText(text, TextPolicy::Windows1250Preferred));  // as the server keeps it
    const UpdateInformation information = readUpdateInformation((folder.path() / "update.dll").string());
    EXPECT_EQ(information.mode, "A2");
    EXPECT_EQ(databaseText(information),
              "Data bazy:      2027-01-05\nWersja bazy:   2027.01-A2\nRozmiar:         2441 kB");
    EXPECT_EQ(newsText(information), "Nowa baza filtrów\nZamiatek 9.2 wkrótce\n");

    // Nothing usable: no date, the server error text, empty news lines.
    folder.write("empty.dll", "");
    const UpdateInformation nothing = readUpdateInformation((folder.path() / "empty.dll").string());
    EXPECT_EQ(databaseText(nothing), "Błąd połączenia z serwerem");
    EXPECT_EQ(newsText(nothing), "\n\n");
    EXPECT_EQ(readUpdateInformation((folder.path() / "missing.dll").string()).mode, "");
}

}  // namespace
}  // namespace zmk
