/*
 * Tests the writing of the scan statistics and the seeding of a missing settings store, both
 * against the fake platform's store, whose journal records the writes in order. Outside Windows it
 * also checks the modes of seeded folders on a real disk. Statistics are built by exitStatistics,
 * scanStartStatistics or resetStatistics and written by writeStatistics, which returns false once
 * a write is refused. Seeding is checked in three ways: by loading the settings back, by running
 * it over partial stores, and by running it twice.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "settings/settings_load.h"
#include "settings/settings_seed.h"
#include "settings/settings_statistics.h"
#include "support/settings_fixture.h"

#ifndef _WIN32
#include <sys/stat.h>

#include "support/real_files_platform.h"
#include "support/temp_folder.h"
#endif

namespace zmk {
namespace {

// The fixture is used unchanged; the separate name only groups these tests.
class StatisticsWriteTest : public test::SettingsFixture {};

// A fresh store has no Skanowan key; the statistics must not be lost then.
TEST_F(StatisticsWriteTest, ExitWritesCreateBothKeys)
{
    // These labels of the model are what exitStatistics reads; each one is expected back in the
    // store under its own value name.
    model.Label16 = "3";
    model.Label20 = "2048000";
    model.Label22 = "2005-04-05, 14:07:09";
    model.Label26 = "2000 kB, 2,00 MB";
    model.Label15 = "17";
    ASSERT_TRUE(writeStatistics(platform.store, exitStatistics(model)));

    // The order is that of the journal: the four counters come first, then the three fixed values,
    // which only the exit statistics carry.
    EXPECT_EQ(writtenNames(StoreKey::Skanowan),
              (std::vector<std::string>{"Liczba", "Skasowano", "Data", "SkasowanoMB", "email", "www",
                                        "producent"}));
    EXPECT_EQ(stored(StoreKey::Skanowan, "Data"), "2005-04-05, 14:07:09");
    EXPECT_EQ(stored(StoreKey::Skanowan, "SkasowanoMB"), "2000 kB, 2,00 MB");
    // A fixed text that comes from no label of the model.
    EXPECT_EQ(stored(StoreKey::Skanowan, "producent"), "Tarvisoft");
    EXPECT_EQ(stored(StoreKey::Usunieto, "ListBox"), "17");
    // The ListBox value of Usunieto is the last write, after the whole Skanowan key.
    EXPECT_EQ(platform.store.journal().back(), "write " + keyPath(StoreKey::Usunieto) + "\\ListBox=17");
}

TEST_F(StatisticsWriteTest, ScanStartWritesOnlyTheDateAndResetWritesZeros)
{
    // The journal check below then shows that the stored Liczba is neither read nor rewritten by a
    // scan start.
    put(StoreKey::Skanowan, "Liczba", "9");
    ASSERT_TRUE(writeStatistics(platform.store, scanStartStatistics("2005-04-05 14:07:09")));
    EXPECT_EQ(platform.store.journal(), std::vector<std::string>{"write " + keyPath(StoreKey::Skanowan) +
                                                                 "\\Data=2005-04-05 14:07:09"});

    // Reset writes "0" for every counter and for ListBox.
    ASSERT_TRUE(writeStatistics(platform.store, resetStatistics()));
    for (const char* name : {"Liczba", "Skasowano", "Data", "SkasowanoMB"})
        EXPECT_EQ(stored(StoreKey::Skanowan, name), "0") << name;
    EXPECT_EQ(stored(StoreKey::Usunieto, "ListBox"), "0");
    EXPECT_EQ(stored(StoreKey::Skanowan, "email"), "") << "no constants on reset";
}

TEST_F(StatisticsWriteTest, RefusedWriteStopsAndReportsFailure)
{
    // Refusing writes under Skanowan fails the first write of the exit statistics.
    platform.store.refuseWritesUnder(StoreRoot::CurrentUser, keyPath(StoreKey::Skanowan));
    EXPECT_FALSE(writeStatistics(platform.store, exitStatistics(model)));
    // Usunieto comes after Skanowan, so its key is never created once writing stops.
    EXPECT_FALSE(keyExists(StoreKey::Usunieto));
}

class StoreSeedTest : public test::SettingsFixture {};

TEST_F(StoreSeedTest, FirstStartSeedsAStoreThatLoadsCleanly)
{
    // Seeding runs on the fixture's empty fake store.
    ASSERT_TRUE(seedMissingSettings(platform));

    const std::string backups = platform.folders.userData + "Kopie/";
    const std::string logs = platform.folders.userData + "Raporty/";
    EXPECT_TRUE(platform.files.folderExists(backups));
    EXPECT_TRUE(platform.files.folderExists(logs));
    // The Monitor key is seeded from the platform's folders, not from fixed text.
    EXPECT_EQ(stored(StoreKey::Monitor, "Dysk"), platform.folders.scanRoot);
    EXPECT_EQ(stored(StoreKey::Monitor, "Temporary"), platform.folders.browserCache);
    EXPECT_EQ(stored(StoreKey::Monitor, "Load"), "0");

    // Loading the seeded store back must give the defaults below.
    loadSettings(model, platform);
    EXPECT_EQ(model.LabelBAK_Katalog, backups);
    EXPECT_EQ(model.LabelLOG_Katalog, logs);
    for (const std::string* statistic :
         {&model.Label15, &model.Label16, &model.Label20, &model.Label22, &model.Label26})
        EXPECT_EQ(*statistic, "0");
    EXPECT_EQ(model.EditRozmiarIgnorowania, "2570000");
    EXPECT_EQ(model.EditInterval, "22000");
    EXPECT_EQ(model.EditWiekBazy, "30");
    EXPECT_EQ(model.rgCompressionLevel(), 0);
    EXPECT_EQ(model.TrackBar_Czcionka(), 8);
    // Loading reports only the stored mode's list; no selection event is raised.
    EXPECT_EQ(events.lines, std::vector<std::string>{"list of Bezpieczny"})
        << "the first scan has a mask list";
    // No message box means the seeded store loaded without complaint.
    EXPECT_TRUE(dialogs.shown.empty());
}

// Whichever program ran first, or an earlier version, may have left part of
// the store: what is missing is seeded, and no value that exists changes.
TEST_F(StoreSeedTest, APartialStoreIsCompletedAndNoValueInItChanges)
{
    // before is written into the store before seeding; bezpiecznySeeded says whether Bezpieczny
    // must end up as "1".
    struct Case {
        const char* what;
        std::vector<std::tuple<StoreKey, const char*, const char*>> before;
        bool bezpiecznySeeded;
    };
    // In the first case Bezpieczny already exists as "0" and is kept. In the second, a stored
    // TrybUsera alone keeps Bezpieczny from being seeded as "1". In the third, Load alone leaves
    // Bezpieczny to be seeded.
    const Case cases[] = {
        {"as a wizard finish leaves it",
         {{StoreKey::Ustawienia, "Kompresja", "2"}, {StoreKey::Ustawienia, "Mniej_bezp", "1"},
          {StoreKey::Ustawienia, "Bezpieczny", "0"}, {StoreKey::Skanowan, "BAKKatalog", "/kopie/"},
          {StoreKey::Monitor, "Temporary", ""}},
         false},
        {"a user mode chosen, no Bezpieczny value", {{StoreKey::Ustawienia, "TrybUsera", "1"}}, false},
        {"only the monitor's counter", {{StoreKey::Monitor, "Load", "2"}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh platform for each case, so that no case sees another's store.
        FakePlatform partial;
        for (const auto& [key, name, text] : c.before)
            partial.store.setValue(StoreRoot::CurrentUser, keyPath(key), name, text);
        ASSERT_TRUE(seedMissingSettings(partial));

        const auto value = [&](StoreKey key, const char* name) {
            return partial.store.value(StoreRoot::CurrentUser, keyPath(key), name);
        };
        // Every value that existed is unchanged, including the empty Temporary.
        for (const auto& [key, name, text] : c.before) EXPECT_EQ(value(key, name), text) << name;
        // Defaults are still seeded in each of the four keys.
        EXPECT_EQ(value(StoreKey::Skanowan, "Liczba"), "0");
        EXPECT_EQ(value(StoreKey::Usunieto, "ListBox"), "0");
        EXPECT_EQ(value(StoreKey::Ustawienia, "Font_Rozmiar"), "8");
        EXPECT_EQ(value(StoreKey::Monitor, "Interval"), "22000");
        EXPECT_EQ(value(StoreKey::Ustawienia, "Bezpieczny") == "1", c.bezpiecznySeeded);
    }
}

TEST_F(StoreSeedTest, ACompleteStoreIsNotWrittenAgain)
{
    ASSERT_TRUE(seedMissingSettings(platform));
    // The second run must add no journal line.
    const std::size_t writes = platform.store.journal().size();
    EXPECT_TRUE(seedMissingSettings(platform));
    EXPECT_EQ(platform.store.journal().size(), writes);
}

#ifndef _WIN32
// The first run makes the backup and log folders, and every missing folder
// above them, its user's alone; the folder that was there keeps its mode. Read
// directly and with no umask, so that root and the umask change nothing.
TEST(StoreSeedOnDisk, TheFoldersItMakesAreTheUsersAlone)
{
    test::TempFolder home;
    test::RealFilesPlatform platform;
    platform.folders.userData = home / "dane/Zamiatek/";
    // A known mode on the existing folder, so that it can be checked afterwards.
    ASSERT_EQ(::chmod(home.path().c_str(), 0755), 0);

    // With a umask of 0, the modes on disk are exactly those that seeding asks for; the umask is
    // restored before any assertion can end the test.
    const mode_t umaskBefore = ::umask(0);
    const bool seeded = seedMissingSettings(platform);
    ::umask(umaskBefore);
    ASSERT_TRUE(seeded);
    const auto modeOf = [](const std::string& path) {
        struct stat info {};
        EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
        return info.st_mode & 0777;
    };
    // Each of the four folders that seeding created must be 0700.
    for (const char* made : {"dane", "dane/Zamiatek", "dane/Zamiatek/Kopie", "dane/Zamiatek/Raporty"})
        EXPECT_EQ(modeOf(home / made), 0700u) << made;
    EXPECT_EQ(modeOf(home.path().string()), 0755u);
}
#endif

}  // namespace
}  // namespace zmk
