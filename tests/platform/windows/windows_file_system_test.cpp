/*
 * Integration tests of WindowsFileSystem on a real disk. SetUp makes a randomly named folder under
 * the file system's own temp folder. Each test builds files there through helpers that write via
 * extendedPath, and TearDown deletes the tree with the plain API. Helpers at the top make folder
 * links: a Windows symbolic link where the system allows one, and otherwise, under Wine, a Unix
 * link made by running /bin/ln through Wine's kernel32 exports. The tests cover listing,
 * describing, times, attributes, copying, folder creation, paths beyond MAX_PATH, links, temp
 * files and the outcomes of deleteSeenFile.
 */
#include "platform/windows/windows_file_system.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/wide_text.h"
#include "platform/windows/command_line.h"
#include "platform/windows/long_path.h"
#include "support/delete_outcome_printer.h"

namespace zmk {
namespace {

using namespace std::chrono_literals;

// 2005-04-05 14:07:09 UTC
const FileTime kSomeTime = std::chrono::sys_days{std::chrono::year{2005} / 4 / 5} + 14h + 7min + 9s;

// With the plain API: std::filesystem::remove_all of mingw spins forever under
// Wine on a folder that holds a Unix symbolic link.
void removeTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    // A folder that cannot be listed, such as a missing one, goes straight to the final
    // RemoveDirectoryW, whose failure is ignored like every other call here.
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            const std::wstring path = folder + L"\\" + name;
            const DWORD attributes = data.dwFileAttributes;
            // The search also returns "." and "..", and recursing into them would reach the same
            // folder or its parent.
            if (name == L"." || name == L"..") {
                continue;
            }
            // Read-only entries would make the delete calls below fail, as the read-only test
            // shows for DeleteFileW.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW(path.c_str());
            } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                RemoveDirectoryW(path.c_str());  // the link, not what it leads to
            } else {
                // Ordinary subfolders are emptied depth first before being removed.
                removeTree(path);
            }
        } while (FindNextFileW(find, &data));
        // The search handle is closed before the folder itself is removed.
        FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
}

template <typename Function>
Function wineFunction(const char* name)
{
    // GetProcAddress gives null where kernel32 has no such export, and callers use that null to
    // tell Wine from Windows.
    const FARPROC function = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), name);
    // Through void (*)() so that the compiler accepts the change of type.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(function));
}

// The Unix name of a Windows path under Wine; empty elsewhere.
std::string unixPath(const std::string& path)
{
    const auto toUnix = wineFunction<char*(CDECL*)(LPCWSTR)>("wine_get_unix_file_name");
    // Outside Wine the function is null and the result is empty.
    char* name = toUnix != nullptr ? toUnix(widen(path).c_str()) : nullptr;
    const std::string result = name != nullptr ? name : "";
    // The buffer comes from the process heap; it is released only after its text has been copied
    // into result.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

// Under Wine only: starts a Unix program and waits until done() holds, as Wine
// gives no exit code for Unix programs.
bool runUnixProgram(const std::string& program, const std::vector<std::string>& arguments,
                    const std::function<bool()>& done)
{
    const auto toDos = wineFunction<WCHAR*(CDECL*)(LPCSTR)>("wine_get_dos_file_name");
    WCHAR* dosProgram = toDos != nullptr ? toDos(program.c_str()) : nullptr;
    if (dosProgram == nullptr) {
        // Without Wine's path conversion no Unix program can be named, so this fails at once.
        return false;
    }
    // CreateProcessW may write into the command line, so it needs this writable buffer and not a
    // literal.
    std::wstring commandLine = widen(win::buildCommandLine(program, arguments));
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessW(dosProgram, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &process) != FALSE;
    // The converted name is freed whether or not the process started.
    HeapFree(GetProcessHeap(), 0, dosProgram);
    if (!started) {
        return false;
    }
    // Both handles are closed at once, since the wait below polls done() and never uses the
    // process.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Polls every 20 ms for up to 30 seconds; on timeout it returns false and leaves the process
    // running.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

bool pathExists(const std::string& path)
{
    return GetFileAttributesW(widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Succeeds only when the call reports success and the link then exists.
bool makeWindowsFolderLink(const std::string& link, const std::string& target)
{
    constexpr DWORD kUnprivileged = 0x2;  // SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE
    // Wine 8 returns success without making anything.
    return CreateSymbolicLinkW(widen(link).c_str(), widen(target).c_str(),
                               SYMBOLIC_LINK_FLAG_DIRECTORY | kUnprivileged) &&
           pathExists(link);
}

// Wine cannot make Windows links but shows Unix ones as reparse points. It
// cannot delete them either (it takes them for their targets), so the Unix
// link removes itself when the object goes.
class UnixFolderLink {
  public:
    // The Unix ln runs only when both paths convert, and m_made becomes true once the link shows
    // up at its Windows path.
    UnixFolderLink(const std::string& link, const std::string& target) : m_link(link)
    {
        const std::string unixLink = unixPath(link);
        const std::string unixTarget = unixPath(target);
        m_made = !unixLink.empty() && !unixTarget.empty() &&
                 runUnixProgram("/bin/ln", {"-s", unixTarget, unixLink}, [&] { return pathExists(link); });
    }
    // Only a link this object made is removed, and rm is waited on until the path has gone.
    ~UnixFolderLink()
    {
        if (m_made) {
            runUnixProgram("/bin/rm", {unixPath(m_link)}, [&] { return !pathExists(m_link); });
        }
    }
    // Not copyable, because each copy would run rm again in its destructor.
    UnixFolderLink(const UnixFolderLink&) = delete;
    UnixFolderLink& operator=(const UnixFolderLink&) = delete;

    bool made() const { return m_made; }

  private:
    std::string m_link;
    bool m_made = false;
};

class WindowsFileSystemTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::random_device random;
        // tempFolder ends in a backslash, as checked below, and m_root ends in one too, so tests
        // append bare names; the random number keeps separate runs apart.
        m_root = m_fs.tempFolder() + "zmk-fs-" + std::to_string(random()) + "\\";
        // CreateDirectoryW fails on an existing folder, so a name clash fails the test instead of
        // reusing someone else's folder.
        ASSERT_TRUE(CreateDirectoryW(widen(m_root).c_str(), nullptr));
    }

    // The trailing backslash is stripped and the path extended, so trees deeper than MAX_PATH,
    // made by the long-path test, are removed too.
    void TearDown() override { removeTree(win::extendedPath(m_root.substr(0, m_root.size() - 1))); }

    std::string writeFile(const std::string& name, const std::string& content = "data")
    {
        const std::string path = m_root + name;
        // The temporary stream closes at the end of the statement, so the content is on disk
        // before the plain path is returned for use with m_fs.
        std::ofstream(std::filesystem::path(win::extendedPath(path)), std::ios::binary) << content;
        return path;
    }

    std::string readFile(const std::string& path)
    {
        std::ifstream in(std::filesystem::path(win::extendedPath(path)), std::ios::binary);
        // A missing file gives an empty string, because the iterators then meet at once.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::map<std::string, FolderEntry> list(const std::string& folder)
    {
        std::map<std::string, FolderEntry> entries;
        // Keyed by name; EXPECT rather than ASSERT lets a failed listing leave an empty map and
        // the test carry on.
        EXPECT_TRUE(m_fs.listFolder(folder, [&](const FolderEntry& entry) { entries[entry.name] = entry; }));
        return entries;
    }

    WindowsFileSystem m_fs;
    std::string m_root;
};

TEST_F(WindowsFileSystemTest, ListFolderGivesNamesKindsSizesAndAttributes)
{
    writeFile("a.txt", "12345");
    writeFile("Zażółć.log", "");
    // The path returned by writeFile goes straight to setAttributes, so the hidden file is also
    // read-only.
    ASSERT_TRUE(m_fs.setAttributes(writeFile("h.dat"), faHidden | faReadOnly));
    ASSERT_TRUE(m_fs.createFolders(m_root + "sub"));

    const auto entries = list(m_root);

    // Three files and one folder; a listing that passed on "." or ".." would give 6.
    ASSERT_EQ(entries.size(), 4u);  // no "." or ".."
    EXPECT_EQ(entries.at("a.txt").kind, EntryKind::File);
    EXPECT_EQ(entries.at("a.txt").size, 5u);
    EXPECT_EQ(entries.at("Zażółć.log").size, 0u);
    EXPECT_EQ(entries.at("h.dat").attributes & (faHidden | faReadOnly), faHidden | faReadOnly);
    EXPECT_EQ(entries.at("sub").kind, EntryKind::Folder);
    EXPECT_NE(entries.at("sub").attributes & faDirectory, 0u);
    EXPECT_FALSE(entries.at("sub").isSymbolicLink);
}

TEST_F(WindowsFileSystemTest, ListFolderFailsOnlyForWhatIsNoFolder)
{
    const std::string file = writeFile("file.txt");
    ASSERT_TRUE(m_fs.createFolders(m_root + "empty"));
    int calls = 0;
    const auto count = [&](const FolderEntry&) { ++calls; };

    // An empty folder lists successfully with no callbacks, with or without a trailing separator.
    EXPECT_TRUE(m_fs.listFolder(m_root + "empty", count));
    EXPECT_TRUE(m_fs.listFolder(m_root + "empty\\", count));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(m_fs.listFolder(m_root + "missing", count));
    EXPECT_FALSE(m_fs.listFolder(file, count));
    EXPECT_TRUE(m_fs.listFolder(m_root, count));  // trailing separator
    // The root holds file.txt and empty, so its listing adds exactly 2 calls.
    EXPECT_EQ(calls, 2);
}

TEST_F(WindowsFileSystemTest, SizesBeyondFourGigabytesAreWhole)
{
    const std::string path = writeFile("big.bin", "");
    // 5 GiB plus 7 is 5'368'709'127 bytes, which needs the high 32-bit half.
    const std::uint64_t size = (5ull << 30) + 7;
    {
        HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        LARGE_INTEGER end;
        end.QuadPart = static_cast<LONGLONG>(size);
        // Moving the end of the file sets its size without writing 5 GiB of data.
        EXPECT_TRUE(SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file));
        CloseHandle(file);
    }

    EXPECT_EQ(list(m_root).at("big.bin").size, size);
    ASSERT_TRUE(m_fs.describe(path).has_value());
    EXPECT_EQ(m_fs.describe(path)->size, size);
}

TEST_F(WindowsFileSystemTest, DescribeNamesFilesFoldersAndRoots)
{
    writeFile("a.txt", "abc");
    ASSERT_TRUE(m_fs.createFolders(m_root + "Folder"));

    // Found without regard to case, while the name reported is the one on disk.
    const auto file = m_fs.describe(m_root + "A.TXT");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->name, "a.txt");  // the name as stored
    EXPECT_EQ(file->kind, EntryKind::File);
    EXPECT_EQ(file->size, 3u);

    const auto folder = m_fs.describe(m_root + "Folder\\");
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(folder->name, "Folder");
    EXPECT_EQ(folder->kind, EntryKind::Folder);

    // The first three characters of m_root are its drive root, which assumes a drive-letter temp
    // folder.
    const auto root = m_fs.describe(m_root.substr(0, 3));  // "C:\"
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->kind, EntryKind::Folder);

    EXPECT_FALSE(m_fs.describe(m_root + "missing.txt").has_value());
    // A wildcard is not matched against the folder's names, so nothing is described.
    EXPECT_FALSE(m_fs.describe(m_root + "*.txt").has_value());
}

TEST_F(WindowsFileSystemTest, LastWriteTimeRoundTripsForFilesAndFolders)
{
    const std::string file = writeFile("a.txt");
    ASSERT_TRUE(m_fs.createFolders(m_root + "sub"));

    ASSERT_TRUE(m_fs.setLastWriteTime(file, kSomeTime));
    ASSERT_TRUE(m_fs.setLastWriteTime(m_root + "sub", kSomeTime));

    // Both describe and listing must return the time exactly, to the second set in kSomeTime.
    EXPECT_EQ(m_fs.describe(file)->lastWriteTime, kSomeTime);
    EXPECT_EQ(list(m_root).at("a.txt").lastWriteTime, kSomeTime);
    EXPECT_EQ(m_fs.describe(m_root + "sub")->lastWriteTime, kSomeTime);
    EXPECT_FALSE(m_fs.setLastWriteTime(m_root + "missing", kSomeTime));
}

TEST_F(WindowsFileSystemTest, ExistenceTellsFilesFromFolders)
{
    const std::string file = writeFile("a.txt");

    EXPECT_TRUE(m_fs.fileExists(file));
    EXPECT_FALSE(m_fs.folderExists(file));
    EXPECT_TRUE(m_fs.folderExists(m_root));
    EXPECT_FALSE(m_fs.fileExists(m_root));
    EXPECT_FALSE(m_fs.fileExists(m_root + "missing"));
    EXPECT_FALSE(m_fs.folderExists(m_root + "missing"));
}

TEST_F(WindowsFileSystemTest, ReadOnlyFileIsDeletedOnlyAfterItsAttributesAreCleared)
{
    const std::string file = writeFile("a.txt");
    ASSERT_TRUE(m_fs.setAttributes(file, faReadOnly | faArchive));
    // value_or(0) makes a failed read fail the check instead of passing.
    EXPECT_EQ(m_fs.attributes(file).value_or(0) & (faReadOnly | faArchive), faReadOnly | faArchive);

    // While read-only, the file cannot be deleted.
    EXPECT_FALSE(m_fs.deleteFile(file));
    ASSERT_TRUE(m_fs.setAttributes(file, faNormal));
    // Windows then reports faNormal; Wine reports faArchive.
    EXPECT_EQ(m_fs.attributes(file).value_or(faReadOnly) & faReadOnly, 0u);
    EXPECT_TRUE(m_fs.deleteFile(file));
    EXPECT_FALSE(m_fs.fileExists(file));
    // A second delete of the same file fails because it is gone.
    EXPECT_FALSE(m_fs.deleteFile(file));
    EXPECT_FALSE(m_fs.attributes(file).has_value());
}

TEST_F(WindowsFileSystemTest, CopyNeverOverwrites)
{
    const std::string from = writeFile("from.txt", "new");
    const std::string to = writeFile("to.txt", "old");

    // The existing target keeps "old", so a refused copy leaves it untouched.
    EXPECT_FALSE(m_fs.copyFileNoOverwrite(from, to));
    EXPECT_EQ(readFile(to), "old");
    EXPECT_TRUE(m_fs.copyFileNoOverwrite(from, m_root + "copy.txt"));
    EXPECT_EQ(readFile(m_root + "copy.txt"), "new");
    EXPECT_FALSE(m_fs.copyFileNoOverwrite(m_root + "missing", m_root + "other.txt"));
}

TEST_F(WindowsFileSystemTest, CreateFoldersMakesParentsButNotThroughAFile)
{
    EXPECT_TRUE(m_fs.createFolders(m_root + "x\\y\\z\\"));
    EXPECT_TRUE(m_fs.folderExists(m_root + "x\\y\\z"));
    // Asking for folders that already exist still succeeds.
    EXPECT_TRUE(m_fs.createFolders(m_root + "x\\y"));

    const std::string file = writeFile("file");
    EXPECT_FALSE(m_fs.createFolders(file));
    // Neither the file's own path nor a path below it can become a folder.
    EXPECT_FALSE(m_fs.createFolders(file + "\\below"));
}

TEST_F(WindowsFileSystemTest, PathsLongerThanMaxPathWork)
{
    std::string deep = m_root;
    // Each segment adds 24 characters, so the path grows until it passes 300.
    while (deep.size() < MAX_PATH + 40) {
        deep += "folder-with-a-long-name\\";
    }
    const std::string source = writeFile("a.txt", "abc");
    const std::string target = deep + "a.txt";

    ASSERT_TRUE(m_fs.createFolders(deep));
    ASSERT_TRUE(m_fs.copyFileNoOverwrite(source, target));
    EXPECT_EQ(list(deep).count("a.txt"), 1u);
    EXPECT_TRUE(m_fs.setLastWriteTime(target, kSomeTime));
    ASSERT_TRUE(m_fs.describe(target).has_value());
    EXPECT_EQ(m_fs.describe(target)->lastWriteTime, kSomeTime);
    EXPECT_TRUE(m_fs.setAttributes(target, faHidden));
    EXPECT_TRUE(m_fs.deleteFile(target));
}

TEST_F(WindowsFileSystemTest, FolderLinksAreReportedAsLinks)
{
    const std::string target = m_root + "target";
    const std::string link = m_root + "link";
    ASSERT_TRUE(m_fs.createFolders(target));
    // Held in an optional so a Unix link is only tried when the Windows one fails; it is
    // destroyed, and the link removed, before TearDown runs.
    std::optional<UnixFolderLink> unixLink;
    if (!makeWindowsFolderLink(link, target)) {
        unixLink.emplace(link, target);
        if (!unixLink->made()) {
            GTEST_SKIP() << "this system cannot create symbolic links here";
        }
    }

    const auto described = m_fs.describe(link);
    ASSERT_TRUE(described.has_value());
    EXPECT_TRUE(described->isSymbolicLink);
    EXPECT_EQ(described->kind, EntryKind::Folder);
    const auto entries = list(m_root);
    ASSERT_EQ(entries.count("link"), 1u);
    EXPECT_TRUE(entries.at("link").isSymbolicLink);
    EXPECT_FALSE(entries.at("target").isSymbolicLink);
}

TEST_F(WindowsFileSystemTest, TempFilesAreNewAndUnique)
{
    EXPECT_EQ(m_fs.tempFolder().back(), '\\');
    EXPECT_TRUE(m_fs.folderExists(m_fs.tempFolder()));

    const std::string first = m_fs.createUniqueTempFile(m_root, "zmk");
    const std::string second = m_fs.createUniqueTempFile(m_root, "zmk");
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    // rfind from position 0 tests that the name starts with the folder and prefix.
    EXPECT_EQ(first.rfind(m_root + "zmk", 0), 0u);
    EXPECT_TRUE(m_fs.fileExists(second));
    EXPECT_EQ(m_fs.describe(first)->size, 0u);
    // In a folder that does not exist no file can be made, and the result is empty.
    EXPECT_EQ(m_fs.createUniqueTempFile(m_root + "missing\\", "zmk"), "");
}

TEST_F(WindowsFileSystemTest, ASeenFileIsDeletedOnlyWhileItIsTheFileThatWasSeen)
{
    for (const char* name : {"as-seen.tmp", "not-seen.tmp", "grown.tmp", "touched.tmp"}) {
        writeFile(name, "12345");
    }
    ASSERT_TRUE(m_fs.createFolders(m_root + "folder.tmp"));
    // What a scan sees comes from the folder's listing; the check reads the open file.
    const auto seenOf = [&](const std::string& name) {
        const FolderEntry entry = list(m_root).at(name);
        return SeenFile{entry.size, entry.lastWriteTime};
    };
    SeenFile smaller = seenOf("grown.tmp");
    // One byte smaller than the listing showed, so the file on disk looks grown.
    smaller.size -= 1;
    SeenFile earlier = seenOf("touched.tmp");
    // One second earlier than listed, so the file on disk looks touched since.
    earlier.lastWriteTime -= 1s;

    struct Case {
        const char* what;
        std::string name;
        std::optional<SeenFile> seen;
        DeleteOutcome expected;
    };
    const Case cases[] = {
        {"a file as it was seen", "as-seen.tmp", seenOf("as-seen.tmp"), DeleteOutcome::Deleted},
        {"a file when nothing was seen", "not-seen.tmp", std::nullopt, DeleteOutcome::Deleted},
        {"a file of another size", "grown.tmp", smaller, DeleteOutcome::Changed},
        {"a file of another date", "touched.tmp", earlier, DeleteOutcome::Changed},
        {"a file that is gone", "gone.tmp", SeenFile{5, {}}, DeleteOutcome::Changed},
        {"a folder", "folder.tmp", std::nullopt, DeleteOutcome::Changed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = m_root + c.name;
        const bool existed = pathExists(path);
        EXPECT_EQ(m_fs.deleteSeenFile(path, c.seen), c.expected);
        // The path stays exactly when it existed and the outcome was not Deleted; folder.tmp,
        // reported Changed, must still be there.
        EXPECT_EQ(pathExists(path), existed && c.expected != DeleteOutcome::Deleted);
    }
}

TEST_F(WindowsFileSystemTest, AFileTheSystemWillNotLetGoIsAFailureNotAChange)
{
    const std::string inUse = writeFile("in-use.tmp");
    const std::string readOnly = writeFile("read-only.tmp");
    ASSERT_TRUE(m_fs.setAttributes(readOnly, faReadOnly));
    // Held open by another program that does not share deletion.
    const HANDLE held = CreateFileW(widen(inUse).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    EXPECT_EQ(m_fs.deleteSeenFile(inUse, std::nullopt), DeleteOutcome::Failed);
    // A read-only file counts as Failed, not Changed; it is left read-only, and removeTree clears
    // it later.
    EXPECT_EQ(m_fs.deleteSeenFile(readOnly, std::nullopt), DeleteOutcome::Failed);
    CloseHandle(held);
    EXPECT_TRUE(pathExists(inUse));
    EXPECT_TRUE(pathExists(readOnly));
    EXPECT_EQ(m_fs.deleteSeenFile(inUse, std::nullopt), DeleteOutcome::Deleted) << "once it is let go";
}

}  // namespace
}  // namespace zmk
