#include "platform/windows/windows_owned_files.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zmk {
namespace {

TEST(WindowsOwnedFiles, TheComponentStoreAndWhatTheSystemProtects)
{
    std::vector<std::wstring> asked;
    WindowsOwnedFiles owned("C:\\Windows", [&asked](const std::wstring& path) {
        asked.push_back(path);
        return path == L"C:\\Windows\\System32\\kernel32.dll";
    });
    EXPECT_TRUE(owned.owns("C:\\Windows\\WinSxS\\amd64_x\\a.tmp"));
    EXPECT_TRUE(owned.owns("c:\\windows\\winsxs\\Backup\\b.bak"));  // without regard to case
    EXPECT_TRUE(asked.empty());                                     // the store needs no asking
    EXPECT_TRUE(owned.owns("C:\\Windows\\System32\\kernel32.dll"));
    EXPECT_FALSE(owned.owns("C:\\Windows\\Temp\\x.tmp"));
    EXPECT_FALSE(owned.owns("C:\\Windows\\WinSxS"));  // the folder's own entry is the system's to report
    EXPECT_EQ(asked.size(), 3u);
}

TEST(WindowsOwnedFiles, TheSystemsCheckRunsUnderThisWindows)
{
    WindowsOwnedFiles owned("C:\\Windows");
    EXPECT_FALSE(owned.owns("C:\\users\\test\\no-such-file.tmp"));
}

// On a real disk: the registry's folder below the Windows folder given, and
// the logs of a folder where the system's listing finds an *.edb file, and
// only such a file (not a folder of that name, nor a longer extension whose
// short name would match the pattern).
TEST(WindowsOwnedFiles, TheSystemsFoldersAndTheFoldersOfADatabase)
{
    test::TempFolder tree;
    tree.write("baza/DataStore.edb", "");
    tree.write("krotka/x.edbx", "");
    std::filesystem::create_directories(tree.path() / "folderowa" / "y.edb");
    WindowsOwnedFiles owned(tree / "Windows", [](const std::wstring&) { return false; });

    struct Case {
        std::string path;
        bool owned;
    };
    const Case cases[] = {
        {tree / "Windows\\System32\\config\\SYSTEM.LOG", true},
        {tree / "Windows\\System32\\spool\\PRINTERS\\00002.SPL", true},
        {tree / "baza\\edb.log", true},
        {tree / "baza\\edb.chk", true},
        {tree / "Windows\\Temp\\x.log", false},
        {tree / "projekt\\edb.log", false},
        {tree / "krotka\\edb.log", false},
        {tree / "folderowa\\edb.log", false},
        {tree / "brak\\edb.log", false},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(owned.owns(entry.path), entry.owned) << entry.path;
}

}  // namespace
}  // namespace zmk
