/*
 * Tests WindowsRegistryStore against the real registry. Each test works in its own key under
 * HKEY_CURRENT_USER, named from the process id and a random number, which SetUp opens with create
 * set and TearDown deletes as a tree. rawQuery and rawSetValue use the plain API, to check what
 * the store wrote and to plant values the store never writes. The cases cover case-insensitive
 * names, opening without creating, parent creation, the default value, UTF-16 storage, other value
 * types, long values, deletion and each root.
 */
#include "platform/windows/windows_registry_store.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zmk {
namespace {

constexpr const char* kTestsKey = "SOFTWARE\\ZamiatekTests";

std::string uniqueName()
{
    std::random_device random;
    // The process id plus a random number keeps concurrent and repeated runs in separate keys.
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(random());
}

HKEY rawRoot(StoreRoot root)
{
    // CurrentUser, and any value outside the switch, falls through to HKEY_CURRENT_USER.
    switch (root) {
        case StoreRoot::LocalMachine: return HKEY_LOCAL_MACHINE;
        case StoreRoot::ClassesRoot: return HKEY_CLASSES_ROOT;
        case StoreRoot::CurrentUser: break;
    }
    return HKEY_CURRENT_USER;
}

// Reads a value with the plain API, to see what the store really wrote.
bool rawQuery(HKEY root, const std::wstring& keyPath, const wchar_t* name, DWORD& type, std::wstring& text)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, keyPath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    wchar_t buffer[256] = {};
    // One character is held back, so the zeroed buffer stays null-terminated even for values
    // stored without a terminator; values over 255 characters do not fit.
    DWORD size = sizeof(buffer) - sizeof(wchar_t);
    const LSTATUS status =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    // The text is copied even when the query failed, so callers must check the result first.
    text = buffer;
    return status == ERROR_SUCCESS;
}

void rawSetValue(const std::wstring& keyPath, const wchar_t* name, DWORD type, const void* data, DWORD size)
{
    HKEY key = nullptr;
    // ASSERT here only leaves this helper early; the calling test continues.
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_WRITE, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
    RegCloseKey(key);
}

std::wstring wide(const std::string& ascii)
{
    // Widens each byte on its own, which is right only for the ASCII key paths used here.
    return std::wstring(ascii.begin(), ascii.end());
}

// Every test works in its own key under HKCU, removed afterwards.
class WindowsRegistryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_base = std::string(kTestsKey) + "\\" + uniqueName();
        m_key = m_store.openKey(StoreRoot::CurrentUser, m_base, true);
        ASSERT_NE(m_key, nullptr);
    }

    void TearDown() override
    {
        // The store's key is released before its tree is deleted.
        m_key.reset();
        RegDeleteTreeW(HKEY_CURRENT_USER, wide(m_base).c_str());
        // Only succeeds when no other run left keys in it.
        RegDeleteKeyW(HKEY_CURRENT_USER, wide(kTestsKey).c_str());
    }

    std::string path(const std::string& subKey) const { return m_base + "\\" + subKey; }

    WindowsRegistryStore m_store;
    std::string m_base;
    std::unique_ptr<SettingsKey> m_key;
};

TEST_F(WindowsRegistryStoreTest, KeyAndValueNamesIgnoreCase)
{
    // The key created here is a temporary, closed at the end of the statement, before the
    // upper-case name reopens it.
    ASSERT_TRUE(m_store.openKey(StoreRoot::CurrentUser, path("Ustawienia"), true)->write("AutoLog", "1"));

    const auto key = m_store.openKey(StoreRoot::CurrentUser, path("USTAWIENIA"), false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->read("autolog"), "1");
    EXPECT_TRUE(key->exists("AUTOLOG"));
    EXPECT_TRUE(key->write("AUTOLOG", "0"));
    EXPECT_EQ(key->read("AutoLog"), "0");
}

TEST_F(WindowsRegistryStoreTest, OpeningWithoutCreateNeverCreates)
{
    EXPECT_EQ(m_store.openKey(StoreRoot::CurrentUser, path("Monitor"), false), nullptr);
    // A second call that also fails shows the first one created nothing.
    EXPECT_EQ(m_store.openKey(StoreRoot::CurrentUser, path("Monitor"), false), nullptr);
}

TEST_F(WindowsRegistryStoreTest, CreateMakesEveryMissingParent)
{
    ASSERT_NE(m_store.openKey(StoreRoot::CurrentUser, path("a\\b\\c"), true), nullptr);

    EXPECT_NE(m_store.openKey(StoreRoot::CurrentUser, path("a\\b"), false), nullptr);
    EXPECT_NE(m_store.openKey(StoreRoot::CurrentUser, path("a\\b\\c"), false), nullptr);
}

TEST_F(WindowsRegistryStoreTest, AbsentValueReadsEmptyAndDoesNotExist)
{
    EXPECT_EQ(m_key->read("Liczba"), "");
    EXPECT_FALSE(m_key->exists("Liczba"));
    // The empty name, the default value, is also absent until written.
    EXPECT_FALSE(m_key->exists(""));
}

TEST_F(WindowsRegistryStoreTest, EmptyNameIsTheDefaultValue)
{
    ASSERT_TRUE(m_key->write("", "\"C:\\Zamiatek\\zamiatek.exe\" \"%1\""));

    EXPECT_TRUE(m_key->exists(""));
    EXPECT_EQ(m_key->read(""), "\"C:\\Zamiatek\\zamiatek.exe\" \"%1\"");
    DWORD type = 0;
    std::wstring text;
    // A null name reads the key's default value, so the store's empty name maps to it.
    ASSERT_TRUE(rawQuery(HKEY_CURRENT_USER, wide(m_base), nullptr, type, text));
    EXPECT_EQ(text, L"\"C:\\Zamiatek\\zamiatek.exe\" \"%1\"");
}

TEST_F(WindowsRegistryStoreTest, PolishTextIsStoredAsUtf16String)
{
    const std::string text = "Zażółć gęślą jaźń";
    ASSERT_TRUE(m_key->write("Łódź", text));

    EXPECT_EQ(m_key->read("ŁÓDŹ"), text);
    DWORD type = 0;
    std::wstring stored;
    ASSERT_TRUE(rawQuery(HKEY_CURRENT_USER, wide(m_base), L"\u0141\u00f3d\u017a", type, stored));
    // Stored as REG_SZ, so non-ASCII text must come back as UTF-16 from UTF-8.
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(stored, L"Za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144");
}

TEST_F(WindowsRegistryStoreTest, OnlyStringValuesHaveText)
{
    const DWORD number = 1;
    // A DWORD value exists but has no text, so the store reads it as empty.
    rawSetValue(wide(m_base), L"Number", REG_DWORD, &number, sizeof(number));
    const wchar_t expandable[] = L"%TEMP%\\zmk";
    rawSetValue(wide(m_base), L"Expandable", REG_EXPAND_SZ, expandable, sizeof(expandable));
    // Written by some programs without the terminating null.
    const wchar_t unterminated[] = {L'a', L'b', L'c'};
    // sizeof covers only the three characters, with no terminating null.
    rawSetValue(wide(m_base), L"Unterminated", REG_SZ, unterminated, sizeof(unterminated));

    EXPECT_EQ(m_key->read("Number"), "");
    EXPECT_TRUE(m_key->exists("Number"));
    EXPECT_EQ(m_key->read("Expandable"), "");  // REG_EXPAND_SZ is not a text setting
    EXPECT_TRUE(m_key->exists("Expandable"));
    EXPECT_EQ(m_key->read("Unterminated"), "abc");
}

TEST_F(WindowsRegistryStoreTest, LongValuesAreReadWhole)
{
    // 5000 characters, far more than the 255 rawQuery's buffer could hold.
    const std::string longText(5000, 'x');
    ASSERT_TRUE(m_key->write("Long", longText));
    EXPECT_EQ(m_key->read("Long"), longText);
}

TEST_F(WindowsRegistryStoreTest, DeleteValueReportsWhetherItExisted)
{
    ASSERT_TRUE(m_key->write("ZMK_Mon", "x"));

    // Deleted by a name in another case; the second delete reports false because the value is
    // gone.
    EXPECT_TRUE(m_key->deleteValue("zmk_mon"));
    EXPECT_FALSE(m_key->exists("ZMK_Mon"));
    EXPECT_FALSE(m_key->deleteValue("ZMK_Mon"));
}

TEST_F(WindowsRegistryStoreTest, DeleteKeyRemovesItsSubKeys)
{
    const std::string verb = path("shell\\Zamiataj tutaj !");
    ASSERT_TRUE(m_store.openKey(StoreRoot::CurrentUser, verb + "\\command", true)->write("", "cmd"));
    // The verb key, made as a parent at the line above, now opens without create.
    ASSERT_TRUE(m_store.openKey(StoreRoot::CurrentUser, verb, false)->write("Name", "value"));

    EXPECT_TRUE(m_store.deleteKey(StoreRoot::CurrentUser, verb));
    EXPECT_EQ(m_store.openKey(StoreRoot::CurrentUser, verb, false), nullptr);
    // Only the named key and its subkeys go; the parent stays.
    EXPECT_NE(m_store.openKey(StoreRoot::CurrentUser, path("shell"), false), nullptr);
    EXPECT_FALSE(m_store.deleteKey(StoreRoot::CurrentUser, verb));
}

TEST_F(WindowsRegistryStoreTest, DeletingTheRootIsRefused)
{
    // An empty path names the root itself, which is refused while the test's key stays.
    EXPECT_FALSE(m_store.deleteKey(StoreRoot::CurrentUser, ""));
    EXPECT_NE(m_store.openKey(StoreRoot::CurrentUser, m_base, false), nullptr);
}

TEST_F(WindowsRegistryStoreTest, EveryRootReachesItsHive)
{
    const std::string name = uniqueName();
    const struct {
        StoreRoot root;
        std::string path;
    } cases[] = {
        {StoreRoot::CurrentUser, path("hive")},
        {StoreRoot::LocalMachine, std::string(kTestsKey) + "\\" + name},
        {StoreRoot::ClassesRoot, "ZamiatekTests." + name},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto key = m_store.openKey(c.root, c.path, true);
        // Keys that cannot be created outside the current user are skipped; for CurrentUser a null
        // key still fails.
        if (key == nullptr && c.root != StoreRoot::CurrentUser) {
            continue;  // a standard user on real Windows may not write there
        }
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->write("Root", "here"));

        DWORD type = 0;
        std::wstring text;
        EXPECT_TRUE(rawQuery(rawRoot(c.root), wide(c.path), L"Root", type, text));
        EXPECT_EQ(text, L"here");
        // The store removes each key itself, so nothing is left under LocalMachine or ClassesRoot.
        EXPECT_TRUE(m_store.deleteKey(c.root, c.path));
    }
    // The shared LocalMachine parent goes only when it is empty, as in TearDown.
    RegDeleteKeyW(HKEY_LOCAL_MACHINE, wide(kTestsKey).c_str());
}

}  // namespace
}  // namespace zmk
