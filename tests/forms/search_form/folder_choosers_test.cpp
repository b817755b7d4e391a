/*
 * Tests the folder choosers: the backup and log folder buttons, and the panel that sets the cache
 * folder. Scripted file dialog answers drive them, with nullopt meaning a cancel. A chosen folder
 * is stored with one native separator added, and a cancel leaves the field as it was.
 */
#include "main/forms/search_form/folder_choosers.h"

#include <gtest/gtest.h>

#include "common/paths.h"
#include "forms/search_form/scripted_file_dialogs.h"
#include "platform/fake/fake_platform.h"

namespace zmk {
namespace {

class FolderChoosersTest : public ::testing::Test {
  protected:
    FakePlatform platform;
    test::ScriptedFileDialogs fileDialogs;
    SearchFormState state{"/"};
    FolderChoosers choosers{state, platform.folders, fileDialogs};
};

TEST_F(FolderChoosersTest, TheBackupAndLogFoldersTakeTheChosenFolderWithASeparator)
{
    const std::string separator(1, nativeSeparator());
    // Pairs each button's member function with the settings field it fills, so both buttons run
    // the same script.
    struct Case {
        void (FolderChoosers::*button)();
        std::string SettingsModel::*field;
        const char* title;
    };
    const Case cases[] = {
        {&FolderChoosers::Button18Click, &SettingsModel::Edit4, "Wybierz folder dla plików Kopii zapasowej - BACKUP"},
        {&FolderChoosers::Button19Click, &SettingsModel::Edit5, "Wybierz folder dla plików raportu - ZMK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        std::string& field = state.settings.*c.field;
        field = "stary";
        // Consumed in order, one per click: a cancel, an ordinary folder, then a root given as the
        // bare separator.
        fileDialogs.answers = {std::nullopt, "/home/ola/Kopie", separator};
        (choosers.*c.button)();
        EXPECT_EQ(field, "stary");  // cancelled
        (choosers.*c.button)();
        EXPECT_EQ(field, "/home/ola/Kopie" + separator);
        // A root gets its separator all the same ("C:\\" on Windows).
        (choosers.*c.button)();
        EXPECT_EQ(field, separator + separator);
        EXPECT_EQ(fileDialogs.folderTitles.back(), c.title);
    }
}

// Cancel hides the panel; Autoustawienie empties the field and starts a 1000 ms timer whose tick
// fills in the browser cache folder; SamWskazeFolder hides the panel, then asks.
TEST_F(FolderChoosersTest, TheCachePanelSetsTheFolderAutomaticallyOrByHandOrCancels)
{
    platform.folders.browserCache = "/home/ola/.cache";
    state.settings.EditTemporary = "stary";

    choosers.Button28Click();
    EXPECT_TRUE(state.PanelWskazTemporary.visible);
    choosers.AnulujWskazTemporaryClick();
    EXPECT_FALSE(state.PanelWskazTemporary.visible);
    EXPECT_EQ(state.settings.EditTemporary, "stary");

    // "Autoustawienie" empties the field and asks the system a second later.
    choosers.Button28Click();
    choosers.AutoustawienieClick();
    EXPECT_EQ(state.settings.EditTemporary, "");
    EXPECT_TRUE(state.cacheFolderTimer.enabled);
    EXPECT_EQ(state.cacheFolderTimer.intervalMs, 1000);
    // The tick is called by hand; it switches its own timer off, takes
    // platform.folders.browserCache and hides the panel.
    choosers.cacheFolderTimerTimer();
    EXPECT_FALSE(state.cacheFolderTimer.enabled);
    EXPECT_EQ(state.settings.EditTemporary, withTrailingSeparator("/home/ola/.cache"));
    EXPECT_FALSE(state.PanelWskazTemporary.visible);

    // "Sam wskażę folder": the panel goes, then the dialog; a cancel leaves the field.
    choosers.Button28Click();
    fileDialogs.answers = {std::nullopt, "/tmp/cache"};
    choosers.SamWskazeFolderClick();
    EXPECT_FALSE(state.PanelWskazTemporary.visible);
    // The dialog was cancelled, so the value set automatically above remains.
    EXPECT_EQ(state.settings.EditTemporary, withTrailingSeparator("/home/ola/.cache"));
    choosers.SamWskazeFolderClick();
    EXPECT_EQ(state.settings.EditTemporary, "/tmp/cache" + std::string(1, nativeSeparator()));
    EXPECT_EQ(fileDialogs.folderTitles.back(), "Wskaż folder Temporary Internet Files.");
}

}  // namespace
}  // namespace zmk
