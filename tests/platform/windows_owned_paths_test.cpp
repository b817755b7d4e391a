#include "platform/windows_owned_paths.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace zmk {
namespace {

// The folders that hold an ESE database (*.edb) in the cases below.
const std::set<std::string> kDatabaseFolders = {
    "C:\\ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows",
    "D:\\baza",
};

struct PathCase {
    const char* path;
    bool owned;
};

// What Windows keeps whatever the masks say, and look-alikes that stay
// cleanable. The Windows folder is C:\Windows.
constexpr PathCase kPathCases[] = {
    // The registry: every file of its folder and below, with the hives' logs.
    {"C:\\Windows\\System32\\config\\SYSTEM.LOG", true},
    {"C:\\Windows\\System32\\config\\SOFTWARE.LOG1", true},
    {"C:\\Windows\\System32\\config\\SAM.LOG2", true},
    {"C:\\Windows\\System32\\config\\userdiff.LOG", true},
    {"C:\\Windows\\System32\\config\\DRIVERS", true},
    {"C:\\Windows\\System32\\config\\TxR\\{0f7a3c4e-0000}.TxR.0.regtrans-ms", true},
    {"C:\\Windows\\System32\\config\\systemprofile\\AppData\\Local\\Temp\\x.tmp", true},
    {"C:\\Windows\\System32\\SMI\\Store\\Machine\\SCHEMA.DAT.LOG1", true},
    // Hives elsewhere, their logs and transaction files.
    {"C:\\Users\\Ania\\NTUSER.DAT", true},
    {"C:\\Users\\Ania\\ntuser.dat.LOG1", true},
    {"C:\\Users\\Ania\\ntuser.dat.log", true},
    {"C:\\Users\\Ania\\NTUSER.DAT{53b39e88-18c4-11ea-a811-000d3aa4692b}.TM.blf", true},
    {"C:\\Users\\Ania\\AppData\\Local\\Microsoft\\Windows\\UsrClass.dat.LOG2", true},
    {"C:\\Windows\\AppCompat\\Programs\\Amcache.hve.LOG1", true},
    {"C:\\Boot\\BCD.LOG", true},
    {"C:\\Users\\Ania\\AppData\\Local\\Packages\\Aplikacja_8wekyb3d8bbwe\\Settings\\settings.dat.LOG", true},
    {"C:\\ProgramData\\Microsoft\\Windows\\AppRepository\\Packages\\X\\ActivationStore.dat.LOG2", true},
    // The folders of the system's service databases, and below them.
    {"C:\\Windows\\System32\\MsDtc\\MSDTC.LOG", true},
    {"C:\\Windows\\System32\\dhcp\\j50.log", true},
    {"C:\\Windows\\System32\\dhcp\\j50.chk", true},
    {"C:\\Windows\\System32\\dhcp\\j5000001.log", true},
    {"C:\\Windows\\NTDS\\res1.log", true},
    {"C:\\Windows\\NTDS\\res2.log", true},
    {"C:\\Windows\\System32\\LogFiles\\Sum\\Api.log", true},
    {"C:\\Windows\\System32\\LogFiles\\Sum\\Api.chk", true},
    {"C:\\Windows\\System32\\LogFiles\\Sum\\Svc00001.log", true},
    {"C:\\Windows\\System32\\catroot2\\edb.log", true},
    {"C:\\Windows\\SoftwareDistribution\\DataStore\\Logs\\edb.log", true},
    {"C:\\Windows\\System32\\sru\\SRU.log", true},
    // A running trace session's buffers, spooled print jobs, the component store.
    {"C:\\Windows\\System32\\LogFiles\\WMI\\RtBackup\\EtwRTEventLog-System.etl", true},
    {"C:\\Windows\\System32\\spool\\PRINTERS\\00002.SPL", true},
    {"C:\\Windows\\System32\\spool\\PRINTERS\\FP00002.SHD", true},
    {"C:\\Windows\\WinSxS\\amd64_x\\a.tmp", true},
    // Any folder that holds an ESE database keeps its logs and checkpoints.
    {"C:\\ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows\\MSS.log", true},
    {"C:\\ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows\\MSS.chk", true},
    {"C:\\ProgramData\\Microsoft\\Search\\Data\\Applications\\Windows\\MSSres00001.jrs", true},
    {"D:\\baza\\edb.log", true},
    {"D:\\baza\\j50.chk", true},
    {"D:\\baza\\tmp.edb", true},
    // Other spellings of the same paths.
    {"c:/windows/SYSTEM32/Config/system.log", true},
    {"\\\\?\\C:\\Windows\\System32\\config\\SECURITY.LOG", true},
    {"C:\\Windows\\Temp\\..\\System32\\.\\config\\\\SAM.LOG", true},
    // Cleanable: temporary files and logs nothing keeps, names that only
    // resemble the classes, and the classes' folders' own entries.
    {"C:\\Windows\\Temp\\x.log", false},
    {"D:\\projekt\\edb.log", false},
    {"D:\\projekt\\j50.chk", false},
    {"D:\\baza\\notatki.txt", false},
    {"C:\\Windows\\Logs\\CBS\\CBS.log", false},
    {"C:\\Windows\\SoftwareDistribution\\Download\\x.tmp", false},
    {"C:\\Windows\\System32\\configs\\x.log", false},
    {"C:\\Windows\\System32\\LogFiles\\WMI\\RtBackupOld\\x.etl", false},
    {"C:\\Windows\\System32\\config", false},
    {"C:\\Windows\\Temp\\..\\..\\Temp\\x.log", false},
    {"C:\\Users\\Ania\\ntuser.dat.bak", false},
    {"C:\\Users\\Ania\\Dokumenty\\BCD.LOG", false},
    {"C:\\Users\\Ania\\Dokumenty\\settings.dat.log", false},
    {"C:\\Users\\Ania\\Dokumenty\\raport.log.1", false},
    {"C:\\Users\\Ania\\Dokumenty\\archive.hvex", false},
};

TEST(WindowsOwnedPaths, KnowsTheSystemsFilesByClass)
{
    WindowsOwnedPaths owned("C:\\Windows",
                            [](const std::string& folder) { return kDatabaseFolders.contains(folder); });
    for (const PathCase& entry : kPathCases)
        EXPECT_EQ(owned.owns(entry.path), entry.owned) << entry.path;
}

// A Windows folder spelt otherwise is the same folder; an unknown one leaves
// the classes that lie anywhere.
TEST(WindowsOwnedPaths, TheWindowsFolderInAnySpelling)
{
    for (const char* windows : {"c:\\WINDOWS\\", "C:/Windows", "\\\\?\\C:\\Windows"}) {
        WindowsOwnedPaths owned(windows, {});
        EXPECT_TRUE(owned.owns("C:\\Windows\\System32\\spool\\PRINTERS\\00002.SPL")) << windows;
    }
    WindowsOwnedPaths unknown("", {});
    EXPECT_FALSE(unknown.owns("C:\\Windows\\System32\\spool\\PRINTERS\\00002.SPL"));
    EXPECT_TRUE(unknown.owns("C:\\Users\\Ania\\NTUSER.DAT.LOG1"));
}

// The database question costs one look per folder: asked only for the names
// an ESE database keeps, never inside the system's own folders, and answered
// from memory for the next file of a folder, in any spelling.
TEST(WindowsOwnedPaths, AsksAboutADatabaseOncePerFolder)
{
    std::map<std::string, int> asked;
    WindowsOwnedPaths owned("C:\\Windows", [&asked](const std::string& folder) {
        ++asked[folder];
        return folder == "D:\\baza";
    });
    for (const char* name : {"edb.log", "edb.chk", "res1.log", "EDB00001.LOG", "j50.chk"})
        EXPECT_TRUE(owned.owns(std::string("D:\\baza\\") + name)) << name;
    EXPECT_TRUE(owned.owns("d:/BAZA/edbres00001.jrs"));
    for (const char* name : {"a.log", "b.chk"})
        EXPECT_FALSE(owned.owns(std::string("D:\\projekt\\") + name)) << name;
    EXPECT_FALSE(owned.owns("D:\\projekt\\x.tmp"));
    EXPECT_FALSE(owned.owns("D:\\inny\\x.tmp"));
    EXPECT_TRUE(owned.owns("C:\\Windows\\System32\\dhcp\\j50.log"));
    EXPECT_EQ(asked, (std::map<std::string, int>{{"D:\\baza", 1}, {"D:\\projekt", 1}}));
}

TEST(WindowsOwnedPaths, PathKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Windows\\System32", "c:\\windows\\system32"},
        {"c:/windows//system32/", "c:\\windows\\system32"},
        {"\\\\?\\C:\\Windows", "c:\\windows"},
        {"\\\\?\\UNC\\Serwer\\Udział\\Plik.LOG", "\\\\serwer\\udział\\plik.log"},
        {"\\\\serwer\\udział\\..\\..\\x", "\\\\serwer\\udział\\x"},
        {"C:\\..\\..\\Windows", "c:\\windows"},
        {"C:\\a\\.\\b\\..\\ŻÓŁW", "c:\\a\\żółw"},
    };
    for (const auto& [path, key] : cases)
        EXPECT_EQ(windowsPathKey(path), key) << path;
}

}  // namespace
}  // namespace zmk
