/*
 * Tests RegistryDesktopIntegration against FakeSettingsStore, which keeps values per root and key,
 * records each write and delete in a journal, and can refuse writes under a key prefix. Autostart
 * is a zmk_mon value under the Run key of LocalMachine. The folder verb is a default command value
 * under both Directory and Drive in ClassesRoot.
 */
#include "platform/registry_desktop_integration.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_settings_store.h"

namespace zmk {
namespace {

// The full command key paths the verb writes, which the tests compare against.
constexpr const char* kDirectoryCommand = "Directory\\shell\\Zamiataj tutaj !\\command";
constexpr const char* kDriveCommand = "Drive\\shell\\Zamiataj tutaj !\\command";

TEST(RegistryDesktopIntegration, AutostartIsTheRunValue)
{
    FakeSettingsStore store;
    RegistryDesktopIntegration desktop(store);
    // With no Run key present, isAutostartOn reports false rather than failing.
    EXPECT_FALSE(desktop.isAutostartOn());  // the Run key itself is missing
    ASSERT_TRUE(desktop.enableAutostart("C:\\Program Files\\Zamiatek\\zmk_mon.exe"));
    EXPECT_TRUE(desktop.isAutostartOn());
    // The Run value holds the path exactly as given, without quotes.
    EXPECT_EQ(store.value(StoreRoot::LocalMachine, RegistryDesktopIntegration::kRunKey, "zmk_mon"),
              "C:\\Program Files\\Zamiatek\\zmk_mon.exe");
    desktop.disableAutostart();
    EXPECT_FALSE(desktop.isAutostartOn());
    desktop.disableAutostart();  // a second removal is silent
}

TEST(RegistryDesktopIntegration, VerbWritesBothCommandsInOrder)
{
    FakeSettingsStore store;
    RegistryDesktopIntegration desktop(store);
    ASSERT_TRUE(desktop.installFolderVerb("C:\\Zamiatek\\zamiatek.exe"));
    // The program path and the %1 placeholder are each quoted.
    const std::string command = "\"C:\\Zamiatek\\zamiatek.exe\" \"%1\"";
    EXPECT_EQ(store.value(StoreRoot::ClassesRoot, kDirectoryCommand, ""), command);
    EXPECT_EQ(store.value(StoreRoot::ClassesRoot, kDriveCommand, ""), command);
    // Journal entries read "write <key>\<value name>=<value>"; the default value has an empty
    // name, hence "\=". Directory is written before Drive.
    EXPECT_EQ(store.journal(),
              (std::vector<std::string>{"write " + std::string(kDirectoryCommand) + "\\=" + command,
                                        "write " + std::string(kDriveCommand) + "\\=" + command}));
}

TEST(RegistryDesktopIntegration, RemovingTheVerbDeletesFourKeysAndSkipsMissingOnes)
{
    FakeSettingsStore store;
    RegistryDesktopIntegration desktop(store);
    // Only the Directory command exists, so the journal shows two deletes; the absent Drive keys
    // are skipped without an entry.
    store.setValue(StoreRoot::ClassesRoot, kDirectoryCommand, "", "x");
    store.setValue(StoreRoot::ClassesRoot, "Directory\\shell\\open", "", "keep");
    desktop.removeFolderVerb();
    EXPECT_FALSE(store.keyExists(StoreRoot::ClassesRoot, "Directory\\shell\\Zamiataj tutaj !"));
    // A sibling verb under Directory\shell is left in place.
    EXPECT_TRUE(store.keyExists(StoreRoot::ClassesRoot, "Directory\\shell\\open"));
    EXPECT_EQ(store.journal(), (std::vector<std::string>{"delete " + std::string(kDirectoryCommand),
                                                         "delete Directory\\shell\\Zamiataj tutaj !"}));
}

TEST(RegistryDesktopIntegration, RefusedWritesAreReported)
{
    FakeSettingsStore store;
    // Refusing writes under SOFTWARE in LocalMachine is what makes enableAutostart fail here.
    store.refuseWritesUnder(StoreRoot::LocalMachine, "SOFTWARE");
    // Only Drive is refused, so the Directory command written first stays in the store even though
    // the call returns false.
    store.refuseWritesUnder(StoreRoot::ClassesRoot, "Drive");
    RegistryDesktopIntegration desktop(store);
    EXPECT_FALSE(desktop.enableAutostart("zmk_mon.exe"));
    EXPECT_FALSE(desktop.installFolderVerb("zamiatek.exe"));
    // The folder verb was written before the drive verb failed.
    EXPECT_FALSE(store.value(StoreRoot::ClassesRoot, kDirectoryCommand, "").empty());
}

}  // namespace
}  // namespace zmk
