/*
 * Tests a settings store that keeps registry-style keys and string values in one text file with a
 * section per key, guarded by a separate lock file. Each test builds a fresh store on a file
 * inside a temporary folder. Reopened stores and forked processes share that same file, which
 * shows what survives a write. Checks that need another user's rights fork a child that drops to
 * the nobody user. Concurrency is tested both with a lock held by hand and with three processes
 * writing at once.
 */
#include "platform/linux/file_settings_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdio>
#include <thread>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

// Declared ahead because the batch test uses it before the concurrency tests define it.
std::string writerKey(int process);

constexpr const char* kSettings = "SOFTWARE\\Tarvisoft\\Zamiatek\\Ustawienia";

class FileSettingsStoreTest : public ::testing::Test {
  protected:
    // Root reads and writes anything, so what another user may do is tried by
    // a child that drops to the unprivileged "nobody" user first (the test
    // folder is opened to others for it). True when the child's check held.
    bool holdsForAnotherUser(const std::function<bool(FileSettingsStore&)>& check)
    {
        // The child runs as another user, so the test folder needs search permission for others,
        // or the child could not reach the settings file at all.
        std::filesystem::permissions(folder.path(), std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
        const pid_t pid = fork();
        // A failed fork counts as the check not holding.
        if (pid < 0)
            return false;
        if (pid == 0) {
            // The group is dropped before the user because, after setuid, the process may no
            // longer change its group. When not root, the child runs as the same user. Exit code 2
            // marks a failed drop, which the parent reads as not holding.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(2);
            FileSettingsStore own(file);
            // _exit skips the destructors and exit handlers the child inherited, so it does not
            // remove the temporary folder the parent still uses.
            _exit(check(own) ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // Holds only for a normal exit with code 0; a crash or a signal counts as failure.
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // Members are built in declaration order: file needs folder, and store needs file.
    test::TempFolder folder;
    std::string file = folder / "Tarvisoft/Zamiatek.ini";
    FileSettingsStore store{file};
};

TEST_F(FileSettingsStoreTest, OpeningWithoutCreateFailsUntilTheKeyExists)
{
    // Without create nothing is made, so this returns nullptr until the next line creates the key.
    EXPECT_EQ(store.openKey(StoreRoot::CurrentUser, kSettings, false), nullptr);
    auto created = store.openKey(StoreRoot::CurrentUser, kSettings, true);
    ASSERT_NE(created, nullptr);
    // Key paths match without regard to letter case.
    EXPECT_NE(store.openKey(StoreRoot::CurrentUser, "software\\TARVISOFT\\zamiatek\\ustawienia", false),
              nullptr);
    // Parents exist through their children, as in the registry.
    EXPECT_NE(store.openKey(StoreRoot::CurrentUser, "SOFTWARE\\Tarvisoft\\Zamiatek", false), nullptr);
    // Each root has its own keys, so the same path under LocalMachine does not exist.
    EXPECT_EQ(store.openKey(StoreRoot::LocalMachine, kSettings, false), nullptr);
}

TEST_F(FileSettingsStoreTest, ValuesAreStringsWithNamesWithoutCase)
{
    auto key = store.openKey(StoreRoot::CurrentUser, "SOFTWARE\\Tarvisoft\\Zamiatek\\Usunieto", true);
    ASSERT_NE(key, nullptr);
    // A missing value reads as an empty string; exists is how to tell that it is missing.
    EXPECT_EQ(key->read("ListBox"), "");
    EXPECT_FALSE(key->exists("ListBox"));
    ASSERT_TRUE(key->write("ListBox", "12"));
    EXPECT_EQ(key->read("Listbox"), "12");
    // A write under another spelling of the name replaces the same value rather than adding a
    // second one.
    ASSERT_TRUE(key->write("LISTBOX", "13"));
    EXPECT_EQ(key->read("listbox"), "13");
    EXPECT_TRUE(key->deleteValue("listBox"));
    EXPECT_FALSE(key->exists("ListBox"));
    // Deleting a value that is already gone reports false.
    EXPECT_FALSE(key->deleteValue("ListBox"));
}

TEST_F(FileSettingsStoreTest, TextsSurviveTheFileUnchanged)
{
    // Each text holds something the file format must escape or keep: emptiness, edge blanks, line
    // breaks, quotes, '=', non-ASCII UTF-8, comment and section characters, a tab and a trailing
    // backslash.
    const std::string texts[] = {
        "",
        "C:\\",
        "/home/ania/",
        "  edge blanks  ",
        "two\nlines\r\nend",
        "\"quoted\"",
        "=",
        "Zażółć gęślą jaźń",
        "a;b#c[d]",
        "tab\there",
        "back\\slash\\",
    };
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, true);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        ASSERT_TRUE(key->write("v" + std::to_string(i), texts[i]));
    // The empty name, the name '@' and a name containing '=' must stay three distinct values.
    ASSERT_TRUE(key->write("", "default value"));
    ASSERT_TRUE(key->write("@", "a value named @"));
    ASSERT_TRUE(key->write("name=with equals", "x"));

    // A second store on the same file reads only what reached the file, so this checks the stored
    // form, not anything held in memory.
    FileSettingsStore reopened(file);
    auto again = reopened.openKey(StoreRoot::CurrentUser, kSettings, false);
    ASSERT_NE(again, nullptr);
    for (std::size_t i = 0; i < std::size(texts); ++i)
        EXPECT_EQ(again->read("v" + std::to_string(i)), texts[i]) << i;
    EXPECT_EQ(again->read(""), "default value");
    EXPECT_EQ(again->read("@"), "a value named @");
    EXPECT_EQ(again->read("name=with equals"), "x");
}

TEST_F(FileSettingsStoreTest, TheFileIsReadableWithASectionPerKey)
{
    store.openKey(StoreRoot::CurrentUser, kSettings, true)->write("Kompresja", "2");
    store.openKey(StoreRoot::LocalMachine, "SOFTWARE\\Other", true)->write("X", "1");
    // The CurrentUser settings key is written as a section named by its last path component alone.
    // Other keys get the root's short name plus the full path, and sections are separated by a
    // blank line.
    EXPECT_EQ(readWholeFile(file).value_or(""),
              "[Ustawienia]\nKompresja=2\n\n[HKLM\\SOFTWARE\\Other]\nX=1\n");
}

TEST_F(FileSettingsStoreTest, DeletingAKeyTakesItsSubKeysAndNothingElse)
{
    store.openKey(StoreRoot::ClassesRoot, "Directory\\shell\\Zamiataj tutaj !\\command", true)
        ->write("", "cmd");
    store.openKey(StoreRoot::ClassesRoot, "Directory\\shell\\Other", true)->write("", "keep");
    // Deleting with different letter case removes the key and its command subkey and leaves the
    // sibling Other untouched. A second delete finds nothing and returns false.
    EXPECT_TRUE(store.deleteKey(StoreRoot::ClassesRoot, "directory\\shell\\zamiataj tutaj !"));
    EXPECT_EQ(store.openKey(StoreRoot::ClassesRoot, "Directory\\shell\\Zamiataj tutaj !\\command", false),
              nullptr);
    EXPECT_EQ(store.openKey(StoreRoot::ClassesRoot, "Directory\\shell\\Zamiataj tutaj !", false), nullptr);
    EXPECT_EQ(store.openKey(StoreRoot::ClassesRoot, "Directory\\shell\\Other", false)->read(""), "keep");
    EXPECT_FALSE(store.deleteKey(StoreRoot::ClassesRoot, "Directory\\shell\\Zamiataj tutaj !"));
}

TEST_F(FileSettingsStoreTest, AGarbledFileReadsAsWhatCanBeUnderstood)
{
    // Lines before any section, lines without '=' and lines of binary bytes are skipped. Blanks
    // around the name and value are trimmed, so " /home/x/ " reads as /home/x/. A repeated section
    // adds to the first, and of two Dysk values the first is kept.
    folder.write("Tarvisoft/Zamiatek.ini",
                 "junk before any section\n[Monitor]\nno equals sign\nDysk = /home/x/ \n"
                 "\x01\xff binary\n[Monitor]\nInterval=22000\nDysk=second wins? no\n");
    auto key = store.openKey(StoreRoot::CurrentUser, "SOFTWARE\\Tarvisoft\\Zamiatek\\Monitor", false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->read("Dysk"), "/home/x/");
    EXPECT_EQ(key->read("Interval"), "22000");
    // A write rewrites the file, and the values understood from the garbled one must survive it.
    ASSERT_TRUE(key->write("Load", "0"));
    EXPECT_EQ(key->read("Dysk"), "/home/x/");
}

TEST_F(FileSettingsStoreTest, AFolderThatCannotBeWrittenRefusesTheWrite)
{
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, true);
    ASSERT_NE(key, nullptr);
    // The folder keeps read and search permission but loses every write bit, so the file cannot be
    // replaced there.
    std::filesystem::permissions(folder.path() / "Tarvisoft", std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_exec |
                                                                  std::filesystem::perms::others_read |
                                                                  std::filesystem::perms::others_exec);
    // Root could still write, so the refusal is tried as nobody: the existing key opens, but the
    // write fails.
    EXPECT_TRUE(holdsForAnotherUser([](FileSettingsStore& own) {
        auto refused = own.openKey(StoreRoot::CurrentUser, kSettings, false);
        return refused && !refused->write("Skin", "x");
    }));
    // The parent's view shows no Skin either, so the refused write left nothing behind.
    EXPECT_EQ(key->read("Skin"), "");
}

// A file that exists but cannot be read (mode 0200, another user's) is never
// written over: a write would keep only the values it writes. The other user
// may take the lock and replace files in the folder, so nothing but the
// unreadable file stops the write.
TEST_F(FileSettingsStoreTest, AFileThatCannotBeReadIsNeverWrittenOver)
{
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, true);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->write("Skin", "a.skn"));
    ASSERT_TRUE(key->write("Kompresja", "2"));
    const auto before = readWholeFile(file);
    ASSERT_TRUE(before);
    // Mode 0200 denies reading. The lock file and folder are opened to all, so only the unreadable
    // file keeps the child from writing.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write);
    std::filesystem::permissions(file + ".lock", std::filesystem::perms::all);
    std::filesystem::permissions(folder.path() / "Tarvisoft", std::filesystem::perms::all);
    const std::string lock = file + ".lock";
    EXPECT_TRUE(holdsForAnotherUser([&lock](FileSettingsStore& own) {
        // The child proves it could take the lock, then checks that a batch write fails. It also
        // checks that opening with create is refused, since creating a key would write the file
        // too.
        const StoreWrite one[] = {{StoreRoot::CurrentUser, kSettings, "Skin", "b.skn"}};
        return ::access(lock.c_str(), R_OK | W_OK) == 0 && !own.writeValues(one) &&
               own.openKey(StoreRoot::CurrentUser, kSettings, true) == nullptr;
    }));
    // Read permission is given back only so the parent can compare: the bytes must be exactly
    // those from before the child ran.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(readWholeFile(file), before);
}

TEST_F(FileSettingsStoreTest, ALinkedSettingsFileIsWrittenThroughTheLink)
{
    const std::string real = folder / "elsewhere/real.ini";
    folder.write("elsewhere/real.ini", "[Ustawienia]\nSkin=a.skn\n");
    std::filesystem::create_directories(folder.path() / "Tarvisoft");
    // The settings file is now a symbolic link to real.ini in another folder.
    std::filesystem::create_symlink(real, file);
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, false);
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->write("Kompresja", "1"));
    // The write went into the target and left the link in place, adding Kompresja after the values
    // already in its section.
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(readWholeFile(real), "[Ustawienia]\nSkin=a.skn\nKompresja=1\n");
}

TEST_F(FileSettingsStoreTest, HandWrittenAndOddNamesAndValuesReadBackAsWritten)
{
    // A hand-edited file: a backslash that starts no escape is kept.
    folder.write("Tarvisoft/Zamiatek.ini",
                 "[Ustawienia]\nSkin=\"C:\\skins\\a.skn\"\nNote=\"a\\qb \\\"c\\\" \\\\d\\te\"\n");
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, false);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->read("Skin"), "C:\\skins\\a.skn");
    EXPECT_EQ(key->read("Note"), "a\\qb \"c\" \\d\te");
    // Names that would read as comments or sections are quoted.
    for (const std::string name : {"#hash", ";semi", "[bracket", "\"quote", "a=b"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(key->write(name, "v" + name));
        EXPECT_EQ(FileSettingsStore(file).openKey(StoreRoot::CurrentUser, kSettings, false)->read(name), "v" + name);
    }
    // The loop's writes rewrote the file, Skin included, in a form that still reads as the same
    // path.
    EXPECT_EQ(key->read("Skin"), "C:\\skins\\a.skn");  // rewritten and read back the same
}

TEST_F(FileSettingsStoreTest, ABatchOfValuesOverSeveralKeysIsWrittenWhole)
{
    std::vector<StoreWrite> writes;
    // 38 values are spread over three keys by i % 3, and all of them go through one writeValues
    // call.
    for (int i = 0; i < 38; ++i)
        writes.push_back({StoreRoot::CurrentUser, writerKey(i % 3), "v" + std::to_string(i), std::to_string(i)});
    ASSERT_TRUE(store.writeValues(writes));
    for (int i = 0; i < 38; ++i)
        EXPECT_EQ(store.openKey(StoreRoot::CurrentUser, writerKey(i % 3), false)->read("v" + std::to_string(i)),
                  std::to_string(i));
}

std::string writerKey(int process)
{
    // process must be 0, 1 or 2, the indexes of kKeys.
    static const char* const kKeys[] = {"Ustawienia", "Skanowan", "Monitor"};
    return std::string("SOFTWARE\\Tarvisoft\\Zamiatek\\") + kKeys[process];
}

// Three programs writing at once: each process writes its own values and a
// shared counter-free value many times; afterwards every value is there.
// Another program holding the lock (its own open of the lock file) keeps a
// write waiting: the write reads the file again only once it has the lock.
TEST_F(FileSettingsStoreTest, AWriteWaitsForTheLockAndIsRefusedWithoutIt)
{
    auto key = store.openKey(StoreRoot::CurrentUser, kSettings, true);
    ASSERT_NE(key, nullptr);
    // Opened without O_CREAT, so creating the key must already have made the lock file. LOCK_EX on
    // this separate descriptor stands for another program holding the lock.
    const int lock = ::open((file + ".lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(lock, 0);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);
    std::atomic<bool> written{false};
    // The writer thread blocks inside the write until the lock is free.
    std::thread writer([&] { written = key->write("Skin", "b.skn"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // After 300 ms the write must not have returned, and b.skn must not be in the file.
    EXPECT_FALSE(written);
    EXPECT_EQ(readWholeFile(file)->find("b.skn"), std::string::npos);
    ::close(lock);
    // Closing the descriptor released the flock, so the writer gets the lock and finishes.
    writer.join();
    EXPECT_TRUE(written);
    EXPECT_EQ(key->read("Skin"), "b.skn");

    // A lock that cannot be taken at all refuses the write.
    const auto before = readWholeFile(file);
    std::filesystem::remove(file + ".lock");
    // A folder in place of the lock file cannot be opened as a lock, so the write is refused and
    // the file stays as it was.
    std::filesystem::create_directory(file + ".lock");
    EXPECT_FALSE(key->write("Skin", "c.skn"));
    EXPECT_EQ(readWholeFile(file), before);
}

TEST_F(FileSettingsStoreTest, ConcurrentWritersFromThreeProcessesLoseNothing)
{
    // Each child writes kWritesEach values of its own and, each time, also rewrites Shared in its
    // own key.
    constexpr int kProcesses = 3;
    constexpr int kWritesEach = 150;
    const auto started = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each child gets its own store on the same file and reopens the key in every
            // iteration.
            FileSettingsStore own(file);
            const std::string keyPath = writerKey(p);
            bool ok = true;
            for (int i = 0; i < kWritesEach && ok; ++i) {
                auto key = own.openKey(StoreRoot::CurrentUser, keyPath, true);
                ok = key &&
                     key->write("p" + std::to_string(p) + "_" + std::to_string(i), std::to_string(i)) &&
                     key->write("Shared", std::to_string(p));
            }
            // _exit leaves the parent's temporary folder and test state alone; the exit code tells
            // whether every write succeeded.
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto elapsed =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);

    // A lost update would leave some value missing. found counts those read back, since each
    // comparison adds 0 or 1.
    int found = 0;
    for (int p = 0; p < kProcesses; ++p) {
        const std::string keyPath = writerKey(p);
        auto key = store.openKey(StoreRoot::CurrentUser, keyPath, false);
        ASSERT_NE(key, nullptr);
        for (int i = 0; i < kWritesEach; ++i)
            found += key->read("p" + std::to_string(p) + "_" + std::to_string(i)) == std::to_string(i);
        // Shared in each key is written by one process only, so it must hold that process's
        // number.
        EXPECT_EQ(key->read("Shared"), std::to_string(p));
    }
    EXPECT_EQ(found, kProcesses * kWritesEach);
    // Each process made kWritesEach * 2 writes; the elapsed time is printed for information and
    // checked against nothing.
    std::printf("[ figures ] %d processes x %d writes: %d of %d values kept, %.0f ms\n", kProcesses,
                kWritesEach * 2, found, kProcesses * kWritesEach, elapsed.count());
}

}  // namespace
}  // namespace zmk
