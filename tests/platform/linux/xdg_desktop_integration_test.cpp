/*
 * Exercises XdgDesktopIntegration, which writes .desktop entries under a config folder (autostart)
 * and a data folder (the folder verb). The tests cover quoting of Exec arguments, an autostart
 * entry that is created, detected and removed, the folder verb's contents, and reporting when a
 * folder cannot be created.
 */
#include "platform/linux/xdg_desktop_integration.h"

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

TEST(XdgDesktopIntegration, ExecArgumentsAreQuotedOnlyWhenNeeded)
{
    // Plain paths stay bare. A space, $, % or quote forces double quotes. % is doubled, and $ and
    // " get two backslashes in the written text. An empty argument becomes "".
    const std::pair<std::string, std::string> cases[] = {
        {"/usr/bin/zamiatek", "/usr/bin/zamiatek"},
        {"/opt/Moje programy/zamiatek", "\"/opt/Moje programy/zamiatek\""},
        {"/opt/a$b/zmk_mon", "\"/opt/a\\\\$b/zmk_mon\""},
        {"/opt/100%/zmk_mon", "\"/opt/100%%/zmk_mon\""},
        {"/opt/\"q\"/x", "\"/opt/\\\\\"q\\\\\"/x\""},
        {"", "\"\""},
    };
    for (const auto& [argument, expected] : cases)
        EXPECT_EQ(desktopExecArgument(argument), expected) << argument;
}

TEST(XdgDesktopIntegration, AutostartEntryComesAndGoes)
{
    test::TempFolder folder;
    XdgDesktopIntegration desktop(folder / "config/", folder / "data/");
    EXPECT_FALSE(desktop.isAutostartOn());
    ASSERT_TRUE(desktop.enableAutostart("/opt/zamiatek/zmk_mon"));
    EXPECT_TRUE(desktop.isAutostartOn());
    // value_or("") turns a missing file into a failed find rather than an exception.
    const std::string text = readWholeFile(folder / "config/autostart/zmk_mon.desktop").value_or("");
    EXPECT_NE(text.find("\nExec=/opt/zamiatek/zmk_mon\n"), std::string::npos);
    desktop.disableAutostart();
    EXPECT_FALSE(desktop.isAutostartOn());

    // An entry the desktop's own settings switched off does not count.
    folder.write("config/autostart/zmk_mon.desktop", "[Desktop Entry]\nExec=zmk_mon\nHidden=true\n");
    // Hidden=true makes an existing entry count as off.
    EXPECT_FALSE(desktop.isAutostartOn());
}

TEST(XdgDesktopIntegration, FolderEntryOpensFoldersWithTheProgram)
{
    test::TempFolder folder;
    XdgDesktopIntegration desktop(folder / "config/", folder / "data/");
    ASSERT_TRUE(desktop.installFolderVerb("/opt/Zamiatek 2/zamiatek"));
    const std::string text = readWholeFile(desktop.folderVerbFile()).value_or("");
    EXPECT_NE(text.find("\nName=Zamiataj tutaj !\n"), std::string::npos);
    // The path with a space is quoted and followed by the %f field code.
    EXPECT_NE(text.find("\nExec=\"/opt/Zamiatek 2/zamiatek\" %f\n"), std::string::npos);
    EXPECT_NE(text.find("\nMimeType=inode/directory;\n"), std::string::npos);
    desktop.removeFolderVerb();
    EXPECT_FALSE(readWholeFile(desktop.folderVerbFile()).has_value());
}

TEST(XdgDesktopIntegration, AnUnwritableFolderIsReported)
{
    test::TempFolder folder;
    // A plain file named config stands where the folders must be created, so both writes fail.
    folder.write("config", "a file where the folder should be");
    XdgDesktopIntegration desktop(folder / "config/", folder / "config/");
    EXPECT_FALSE(desktop.enableAutostart("/opt/zamiatek/zmk_mon"));
    EXPECT_FALSE(desktop.installFolderVerb("/opt/zamiatek/zamiatek"));
}

}  // namespace
}  // namespace zmk
