// Installing a database into a filter folder: every database file or none, the
// user's own lists never, and no staging folder left behind.
#include "dbupdate/install.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "dbupdate/database_files.h"
#include "support/folder_snapshot.h"
#include "support/temp_folder.h"

#ifdef _WIN32
#include <windows.h>

#include "common/wide_text.h"
#endif

namespace zmk::dbupdate {
namespace {

namespace fs = std::filesystem;


class DbUpdateInstall : public ::testing::Test {
  protected:
    DbUpdateInstall()
    {
        for (const std::string_view name : kUpdatedFiles)
            temp.write("Filtry/" + std::string(name), "stara " + std::string(name));
        for (const std::string_view name : kUserFiles)
            temp.write("Filtry/" + std::string(name), "moja lista " + std::string(name));
    }

    // The whole database, the user's lists included, as a release might carry it.
    static std::vector<PayloadFile> update()
    {
        std::vector<PayloadFile> files;
        for (const std::string_view name : kUpdatedFiles)
            files.push_back({std::string(name), "nowa " + std::string(name)});
        for (const std::string_view name : kUserFiles)
            files.push_back({std::string(name), "lista z bazy"});
        return files;
    }

    std::string folder() const { return temp / "Filtry"; }
    fs::path folderPath() const { return temp.path() / "Filtry"; }

    test::TempFolder temp;
};

TEST_F(DbUpdateInstall, ReplacesEveryDatabaseFileAndKeepsTheUserLists)
{
    fs::remove(folderPath() / "filtr_opisy.dat");
    const InstallOutcome outcome = installDatabase(folder(), update());
    ASSERT_TRUE(outcome.installed) << outcome.error;

    std::map<std::string, std::string> expected;
    for (const std::string_view name : kUpdatedFiles)
        expected[std::string(name)] = "nowa " + std::string(name);
    for (const std::string_view name : kUserFiles)
        expected[std::string(name)] = "moja lista " + std::string(name);
    EXPECT_EQ(test::folderSnapshot(folderPath()), expected);

    EXPECT_EQ(outcome.added, std::vector<std::string>{"filtr_opisy.dat"});
    EXPECT_EQ(outcome.replaced.size(), kUpdatedFiles.size() - 1);
    EXPECT_EQ(outcome.replaced.back(), "sygn.dll");  // the version changes last
    EXPECT_EQ(outcome.keptUserFiles, (std::vector<std::string>(kUserFiles.begin(), kUserFiles.end())));
}

// A Windows file system takes a user's list in other case for the same file.
TEST_F(DbUpdateInstall, UserListsAreKnownWhateverTheirCase)
{
    const InstallOutcome outcome =
        installDatabase(folder(), {{"sygn.dll", "nowa"}, {"FILTR_User.DAT", "lista z bazy"}});
    ASSERT_TRUE(outcome.installed) << outcome.error;
    EXPECT_EQ(outcome.keptUserFiles, std::vector<std::string>{"FILTR_User.DAT"});
    EXPECT_EQ(readWholeFile(temp / "Filtry/filtr_user.dat"), "moja lista filtr_user.dat");
    EXPECT_EQ(test::folderSnapshot(folderPath()).count("FILTR_User.DAT"), 0u);
}

// A folder where a database file belongs cannot be replaced: the files
// replaced before it get their old content back, a file added is removed.
// The failing name is the first, one in the middle and the last to be placed.
TEST_F(DbUpdateInstall, AFileThatCannotBePutInPlaceLeavesEveryOldFileAsItWas)
{
    for (const std::string blocked : {"filtr_a1.dat", "filtr_opisy.dat", "sygn.dll"}) {
        SCOPED_TRACE(blocked);
        test::TempFolder other;
        const fs::path filters = other.path() / "Filtry";
        for (const std::string_view name : kUpdatedFiles)
            other.write("Filtry/" + std::string(name), "stara " + std::string(name));
        fs::remove(filters / blocked);
        other.write("Filtry/" + blocked + "/plik w folderze", "zawartość");
        const auto before = test::folderSnapshot(filters);

        std::vector<PayloadFile> files = update();
        files.push_back({"filtr_nowy.dat", "nowy plik"});  // placed before filtr_opisy.dat
        const InstallOutcome outcome = installDatabase(utf8Path(filters), files);

        EXPECT_FALSE(outcome.installed);
        EXPECT_NE(outcome.error.find(blocked), std::string::npos) << outcome.error;
        EXPECT_TRUE(outcome.notRestored.empty());
        EXPECT_EQ(test::folderSnapshot(filters), before);
    }
}

TEST_F(DbUpdateInstall, NamesThatLeaveTheFilterFolderAreRefusedBeforeAnythingChanges)
{
    temp.write("sygn.dll", "poza folderem");
    const auto before = test::folderSnapshot(temp.path());
    for (const std::string name :
         {"../sygn.dll", "..\\sygn.dll", "sub/filtr_a1.dat", "sub\\filtr_a1.dat", "..", "C:filtr_a1.dat"}) {
        SCOPED_TRACE(name);
        std::vector<PayloadFile> files = update();
        files.insert(files.begin() + 1, {name, "nowa"});
        const InstallOutcome outcome = installDatabase(folder(), files);
        EXPECT_FALSE(outcome.installed);
        EXPECT_NE(outcome.error.find("Niedozwolona nazwa"), std::string::npos) << outcome.error;
        EXPECT_EQ(test::folderSnapshot(temp.path()), before);
    }
}

TEST_F(DbUpdateInstall, UpdatesWithoutTheVersionFileOrWithARepeatedNameAreRefused)
{
    const auto before = test::folderSnapshot(folderPath());
    const std::vector<std::vector<PayloadFile>> refused{
        {{"filtr_a1.dat", "nowa"}},
        {{"sygn.dll", "nowa"}, {"filtr_a1.dat", "nowa"}, {"Filtr_A1.dat", "inna"}},
    };
    for (const auto& files : refused) {
        const InstallOutcome outcome = installDatabase(folder(), files);
        EXPECT_FALSE(outcome.installed);
        EXPECT_NE(outcome.error, "");
        EXPECT_EQ(test::folderSnapshot(folderPath()), before);
    }
}

// A staging folder left by an installation cut short may hold the only copy
// of an old file: it is never reused nor removed.
TEST_F(DbUpdateInstall, AStagingFolderLeftBehindStaysUntouched)
{
    const std::string leftBehind = std::string(kStagingPrefix) + "1";
    temp.write("Filtry/" + leftBehind + "/old/filtr_a1.dat", "jedyna kopia");
    const InstallOutcome outcome = installDatabase(folder(), update());
    ASSERT_TRUE(outcome.installed) << outcome.error;
    EXPECT_EQ(readWholeFile(temp / ("Filtry/" + leftBehind + "/old/filtr_a1.dat")), "jedyna kopia");
    for (const auto& entry : fs::directory_iterator(folderPath())) {
        const std::string name = utf8Path(entry.path().filename());
        EXPECT_TRUE(name == leftBehind || name.rfind(kStagingPrefix, 0) != 0) << name;
    }
}

#ifdef _WIN32
// The realistic failure on Windows: a program holds a database file open
// without letting it be replaced.
TEST_F(DbUpdateInstall, AFileHeldOpenLeavesEveryOldFileAsItWas)
{
    const auto before = test::folderSnapshot(folderPath());
    const HANDLE held = CreateFileW(widen(temp / "Filtry/filtr_spyware.dat").c_str(), GENERIC_READ,
                                    FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const InstallOutcome outcome = installDatabase(folder(), update());
    CloseHandle(held);
    EXPECT_FALSE(outcome.installed);
    EXPECT_NE(outcome.error.find("filtr_spyware.dat"), std::string::npos) << outcome.error;
    EXPECT_EQ(test::folderSnapshot(folderPath()), before);
}
#endif

}  // namespace
}  // namespace zmk::dbupdate
