/*
 * Tests the checks that decide whether the filter database can be used. They cover which database
 * file is reported missing first, how the signature file fills the status labels, what a failed
 * key test or a missing file does to the status and the dialogs, and where the expected key comes
 * from. The fixture writes files into a temporary folder read through the real file system, and
 * ScriptedDialogs records each message box so its shown list can be counted and inspected.
 */
#include "main/filters/filter_database.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "common/paths.h"
#include "settings/settings_schema.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

constexpr const char* kKey = kBuiltInDatabaseKey;

class FilterDatabaseTest : public ::testing::Test {
  protected:
    // Empty files are enough for firstMissingDatabaseFile to count each one as present.
    void writeAllFiles()
    {
        for (const char* name : kDatabaseFiles)
            folder.write(name, "");
    }
    std::string path(const char* name) const { return folder / name; }

    test::TempFolder folder;
    test::RealFilesPlatform platform;
    ScriptedDialogs dialogs;
};

TEST_F(FilterDatabaseTest, TheFirstMissingFileInCheckOrderIsNamed)
{
    // The root is passed with a trailing separator.
    const std::string root = withTrailingSeparator(utf8Path(folder.path()));
    // Checking stops at the first absent file in check order: "sygn.dll" comes before
    // "filtr_user.dat".
    EXPECT_EQ(firstMissingDatabaseFile(platform.fileSystem(), root), "sygn.dll");
    folder.write("sygn.dll", "");
    EXPECT_EQ(firstMissingDatabaseFile(platform.fileSystem(), root), "filtr_user.dat");
    writeAllFiles();
    EXPECT_EQ(firstMissingDatabaseFile(platform.fileSystem(), root), std::nullopt);
    // Removing one later file while all the others exist names just that file; it is then written
    // back for the next round.
    for (const char* name : {"filtr_pornware.dat", "filtr_descript.dat"}) {
        std::filesystem::remove(path(name));
        EXPECT_EQ(firstMissingDatabaseFile(platform.fileSystem(), root), name);
        folder.write(name, "");
    }
}

TEST_F(FilterDatabaseTest, TheSignatureFillsTheStatusLabels)
{
    // The section and key names are written in another case and with spaces around "=", and the
    // values are still found.
    folder.write("sygn.dll",
                 std::string("[VERS]\r\ncode = 2026.12\r\nmode=A1\r\n[sygn]\r\ndata=2026-12-13\r\nKEY=") +
                     kKey + "\r\n[base]\r\nsygn_uz=120\r\nsygn_ws=480\r\nsygn_sp=130\r\nsygn_po=45\r\n");
    DatabaseStatus status;
    EXPECT_TRUE(showSignature(status, readSignatureFile(path("sygn.dll")), kKey, dialogs));
    EXPECT_EQ(status.Sygnatura_Status, "Bazy załadowane - OK");
    EXPECT_TRUE(status.statusOk);
    // The mode label carries its own leading dash, so the code and mode joined read "2026.12-A1".
    EXPECT_EQ(status.Sygnatura_WersjaCODE + status.Sygnatura_WersjaMODE, "2026.12-A1");
    EXPECT_EQ(status.Sygnatura_Data, "2026-12-13");
    EXPECT_EQ(status.Sygnatura_Uzywane, "120");
    EXPECT_EQ(status.Sygnatura_Wszystkie, "480");
    EXPECT_EQ(status.Sygnatura_Spyware, "130");
    EXPECT_EQ(status.Sygnatura_Pornware, "45");
    // A key that passes enables scanning and shows no dialog.
    EXPECT_TRUE(status.scanningEnabled);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FilterDatabaseTest, AnyChangeOfTheKeyFailsTheTest)
{
    const std::string key = kKey;
    std::string changedCase = key;
    changedCase[3] = static_cast<char>(std::tolower(changedCase[3]));  // "K" becomes "k"
    // Keeps the first 49 characters and swaps the 50th for another letter.
    const std::string changedOne = key.substr(0, 49) + (key[49] == 'a' ? "b" : "a");
    // An empty key, a truncated key, one changed character, one changed letter case and a trailing
    // space must all fail, so the comparison is exact and case-sensitive.
    for (const std::string& wrong : {std::string(), key.substr(0, 49), changedOne, changedCase, key + " "}) {
        DatabaseStatus status;
        ScriptedDialogs boxes;
        SignatureFile signature;
        signature.key = wrong;
        signature.code = "1";
        EXPECT_FALSE(showSignature(status, signature, key, boxes)) << wrong;
        EXPECT_FALSE(status.scanningEnabled);
        EXPECT_EQ(status.Sygnatura_WersjaMODE, "0");
        EXPECT_EQ(status.Sygnatura_WersjaCODE, "( ! )");
        ASSERT_EQ(boxes.shown.size(), 1u);
        // A failed key test pads the title to 53 characters, the same length as the FailedTest
        // case below.
        EXPECT_EQ(boxes.shown[0].title, "Uszkodzone sygnatury !" + std::string(53 - 22, ' '));
    }
}

TEST_F(FilterDatabaseTest, DamagedStateVariantsDifferOnlyInTheTitleLength)
{
    for (auto [damage, length] :
         {std::pair{DatabaseDamage::MissingFile, 59}, {DatabaseDamage::FailedTest, 53}}) {
        DatabaseStatus status;
        ScriptedDialogs boxes;
        enterDamagedState(status, damage, boxes);
        EXPECT_EQ(status.Sygnatura_Status, "Bazy są uszkodzone !");
        EXPECT_FALSE(status.statusOk);
        EXPECT_EQ(status.Label12, "Nie można skanować !");
        for (const std::string* label :
             {&status.Sygnatura_Data, &status.Sygnatura_Uzywane, &status.Sygnatura_Wszystkie,
              &status.Sygnatura_Spyware, &status.Sygnatura_Pornware})
            EXPECT_EQ(*label, "( ! )");
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text,
                  "Sygnatury są uszkodzone lub brakujące !\nSkanowanie nie może być kontynuowane.\n"
                  "Proszę zainstalować ponownie program lub pobrać nowe bazy.");
        // "Uszkodzone sygnatury !" is 22 characters and 22 bytes.
        EXPECT_EQ(boxes.shown[0].title,
                  "Uszkodzone sygnatury !" + std::string(static_cast<std::size_t>(length) - 22, ' '));
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    }
}

TEST_F(FilterDatabaseTest, TheExpectedKeyCanComeFromTheSettings)
{
    // With no setting, the built-in key is expected, and an unrelated value under the same
    // settings key changes nothing.
    EXPECT_EQ(expectedDatabaseKey(platform.store), kKey);
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Kompresja", "0");
    EXPECT_EQ(expectedDatabaseKey(platform.store), kKey);
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "kluczbazy", "inny klucz");
    // A non-empty kluczbazy value replaces the built-in key.
    EXPECT_EQ(expectedDatabaseKey(platform.store), "inny klucz");
    // An empty setting counts as none: a signature file without a key never passes.
    platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "KluczBazy", "");
    EXPECT_EQ(expectedDatabaseKey(platform.store), kKey);
    EXPECT_FALSE(isAuthentic("", expectedDatabaseKey(platform.store)));
}

}  // namespace
}  // namespace zmk
