#include "platform/windows/windows_owned_files.h"

#include <vector>

#include <gtest/gtest.h>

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
    EXPECT_TRUE(asked.empty());                                      // the store needs no asking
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

}  // namespace
}  // namespace zmk
