/*
 * Checks on the real machine that the folders WindowsSystemFolders reports exist and end in a
 * backslash.
 */
#include "platform/windows/windows_system_folders.h"

#include <gtest/gtest.h>

#include "platform/windows/windows_file_system.h"

namespace zmk {
namespace {

TEST(WindowsSystemFoldersTest, FoldersExistAndEndWithASeparator)
{
    WindowsSystemFolders folders;
    WindowsFileSystem fs;

    const std::string program = folders.programFolder();
    // The program folder must hold the running test executable.
    EXPECT_TRUE(fs.fileExists(program + "zmk_tests.exe")) << program;

    const std::string userData = folders.userDataFolder();
    ASSERT_GT(userData.size(), 10u);
    // The ten-character tail is the application folder with a backslash on each side.
    EXPECT_EQ(userData.substr(userData.size() - 10), "\\Zamiatek\\");
    // Cutting nine characters keeps the leading backslash, so this checks that the parent folder
    // exists, not the application folder itself.
    EXPECT_TRUE(fs.folderExists(userData.substr(0, userData.size() - 9))) << userData;

    const std::string root = folders.defaultScanRoot();
    // A drive root such as "C:\", three characters long.
    EXPECT_EQ(root.size(), 3u);
    EXPECT_EQ(root.substr(1), ":\\");
    EXPECT_TRUE(fs.folderExists(root));

    const std::string cache = folders.browserCacheFolder();
    ASSERT_FALSE(cache.empty());
    EXPECT_EQ(cache.back(), '\\');
}

}  // namespace
}  // namespace zmk
