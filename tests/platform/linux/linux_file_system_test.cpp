/*
 * Tests the Linux file system layer against real files in a temporary folder. It covers listing
 * with kinds and Windows-style attributes, copying, setting attributes, the modes of what it
 * creates and, above all, deleteSeenFile. A SeenFile, made by seenFileOf from describe, records
 * what a scan saw. deleteSeenFile removes a path only while it is still that regular file;
 * otherwise it reports Changed, or Failed when the system refuses. Tests of refusals fork a child
 * that drops to nobody, since root could delete anything.
 */
#include "platform/linux/linux_file_system.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/delete_outcome_printer.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class LinuxFileSystemTest : public ::testing::Test {
  protected:
    // Collects a listing keyed by entry name. A folder that cannot be listed makes the EXPECT fail
    // and leaves the map empty.
    std::map<std::string, FolderEntry> list(const std::string& path)
    {
        std::map<std::string, FolderEntry> entries;
        EXPECT_TRUE(files.listFolder(path, [&](const FolderEntry& e) { entries[e.name] = e; }));
        return entries;
    }

    test::TempFolder folder;
    LinuxFileSystem files;
};

TEST_F(LinuxFileSystemTest, ListingMapsKindsAndAttributes)
{
    folder.write("plain.txt", "12345");
    folder.write(".hidden", "");
    folder.write("sub/inner.tmp", "x");
    const std::string readOnly = folder.write("readonly.bak", "ab");
    chmod(readOnly.c_str(), 0444);
    std::filesystem::create_symlink(folder.path() / "sub", folder.path() / "link-to-sub");
    std::filesystem::create_symlink(folder.path() / "plain.txt", folder.path() / "link-to-file");
    mkfifo((folder / "fifo").c_str(), 0600);

    auto entries = list(utf8Path(folder.path()));
    // There are seven entries: the five files and links written at the top level, sub and the
    // fifo. sub/inner.tmp is not listed, so the listing does not descend.
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries["plain.txt"].attributes, faNormal);
    EXPECT_EQ(entries["plain.txt"].size, 5u);
    EXPECT_EQ(entries["plain.txt"].kind, EntryKind::File);
    // A leading dot maps to faHidden and mode 0444 to faReadOnly. A link reports isSymbolicLink
    // and the kind of its target.
    EXPECT_EQ(entries[".hidden"].attributes, static_cast<std::uint32_t>(faHidden));
    EXPECT_EQ(entries["readonly.bak"].attributes, static_cast<std::uint32_t>(faReadOnly));
    EXPECT_EQ(entries["sub"].attributes, static_cast<std::uint32_t>(faDirectory));
    EXPECT_EQ(entries["sub"].kind, EntryKind::Folder);
    EXPECT_TRUE(entries["link-to-sub"].isSymbolicLink);
    EXPECT_EQ(entries["link-to-sub"].kind, EntryKind::Folder);
    EXPECT_TRUE(entries["link-to-file"].isSymbolicLink);
    EXPECT_EQ(entries["link-to-file"].kind, EntryKind::File);
    // A fifo is neither a file nor a folder.
    EXPECT_EQ(entries["fifo"].kind, EntryKind::Other);
    EXPECT_FALSE(files.listFolder(folder / "missing", [](const FolderEntry&) {}));
}

TEST_F(LinuxFileSystemTest, CopyNeverOverwritesAndKeepsTheDate)
{
    const std::string source = folder.write("a.txt", "source");
    const std::string existing = folder.write("b.txt", "keep me");
    // A fixed date with hours, so the copy's time can be compared exactly.
    const FileTime date = std::chrono::sys_days{std::chrono::year{2005} / 4 / 5} + std::chrono::hours{14};
    ASSERT_TRUE(files.setLastWriteTime(source, date));

    // The target exists, so the copy fails and leaves it as it was.
    EXPECT_FALSE(files.copyFileNoOverwrite(source, existing));
    EXPECT_EQ(readWholeFile(existing).value_or(""), "keep me");
    ASSERT_TRUE(files.copyFileNoOverwrite(source, folder / "c.txt"));
    EXPECT_EQ(readWholeFile(folder / "c.txt").value_or(""), "source");
    EXPECT_EQ(files.describe(folder / "c.txt")->lastWriteTime, date);
    // A missing source fails without leaving a target file behind.
    EXPECT_FALSE(files.copyFileNoOverwrite(folder / "missing", folder / "d.txt"));
    EXPECT_FALSE(files.fileExists(folder / "d.txt"));
}

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    // 07777 keeps the permission bits plus setuid, setgid and sticky, and drops the file type.
    return info.st_mode & 07777;
}

// Read-only can be set; nothing makes a file writable: not "normal" (the
// scan's reset, "Ustaw normalny atrybut"), not the backup clearing the
// archive flag. The modes are read directly, so that running as root changes
// nothing.
TEST_F(LinuxFileSystemTest, SettingAttributesNeverMakesAFileWritable)
{
    // faNormal and a cleared archive flag add no write bit. faReadOnly removes all three write
    // bits unless the owner already cannot write. For 0750 that is 0750 & ~0222 = 0550; for 0464
    // the owner lacks write, so the group's write bit stays.
    const struct {
        const char* name;
        mode_t before;
        std::uint32_t attributes;
        mode_t after;
    } cases[] = {
        {"normal stays normal", 0644, faNormal, 0644},
        {"a read-only file stays read-only", 0444, faNormal, 0444},
        {"only its owner may not write it", 0464, faNormal, 0464},
        {"the archive flag cleared", 0444, 0, 0444},
        {"the archive flag cleared from a normal file", 0640, faArchive, 0640},
        {"read-only takes every write permission", 0666, faReadOnly, 0444},
        {"read-only keeps the rest", 0750, faReadOnly | faArchive, 0550},
        {"already read-only: left as it is", 0464, faReadOnly, 0464},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder.write("plik.txt", "x");
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        EXPECT_TRUE(files.setAttributes(file, c.attributes));
        EXPECT_EQ(modeOf(file), c.after);
        // attributes reports read-only from the owner's write bit alone, so 0464 reads as
        // read-only.
        EXPECT_EQ(files.attributes(file),
                  static_cast<std::uint32_t>((c.after & S_IWUSR) != 0 ? faNormal : faReadOnly));
        std::filesystem::remove(folder.path() / "plik.txt");
    }
    // A missing file reports false.
    EXPECT_FALSE(files.setAttributes(folder / "missing", faNormal));
}

// Backups and logs go into folders it makes and an ID list into a temporary
// file: each is its user's alone, whatever the umask lets through. A folder
// that is there already keeps its mode.
TEST_F(LinuxFileSystemTest, FoldersAndTemporaryFilesItMakesAreTheUsersAlone)
{
    std::filesystem::create_directory(folder.path() / "jest");
    ASSERT_EQ(::chmod((folder / "jest").c_str(), 0755), 0);
    // umask 0 lets any mode through, so the 0700 and 0600 below are chosen by the code, not by the
    // umask.
    const mode_t umaskBefore = ::umask(0);
    // The trailing slash is accepted. jest exists already and keeps its 0755, while nowy and kopie
    // are made.
    EXPECT_TRUE(files.createFolders(folder / "jest/nowy/kopie/"));
    const std::string temporary = files.createUniqueTempFile(folder / "jest", "ZMK");
    ::umask(umaskBefore);

    EXPECT_EQ(modeOf(folder / "jest"), 0755u);
    EXPECT_EQ(modeOf(folder / "jest/nowy"), 0700u);
    EXPECT_EQ(modeOf(folder / "jest/nowy/kopie"), 0700u);
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(modeOf(temporary), 0600u);
    // An existing folder counts as success, and its mode is not touched.
    EXPECT_TRUE(files.createFolders(folder / "jest"));
    EXPECT_EQ(modeOf(folder / "jest"), 0755u);
    // A folder cannot be made under a regular file.
    EXPECT_FALSE(files.createFolders(temporary + "/pod"));  // a file in the way
}

TEST_F(LinuxFileSystemTest, ExistenceDeletionFoldersAndTemporaryFiles)
{
    const std::string file = folder.write("x.tmp", "");
    EXPECT_TRUE(files.fileExists(file));
    // fileExists and folderExists each reject the other kind of entry.
    EXPECT_FALSE(files.folderExists(file));
    EXPECT_TRUE(files.folderExists(utf8Path(folder.path())));
    EXPECT_FALSE(files.fileExists(utf8Path(folder.path())));
    EXPECT_TRUE(files.deleteFile(file));
    // A second delete of the same file fails.
    EXPECT_FALSE(files.deleteFile(file));

    EXPECT_TRUE(files.createFolders(folder / "a/b/c"));
    EXPECT_TRUE(files.folderExists(folder / "a/b/c"));
    // Creating folders that already exist returns true.
    EXPECT_TRUE(files.createFolders(folder / "a/b/c"));

    const std::string first = files.createUniqueTempFile(folder / "a", "zmk");
    const std::string second = files.createUniqueTempFile(folder / "a", "zmk");
    EXPECT_NE(first, second);
    EXPECT_TRUE(files.fileExists(first));
    EXPECT_TRUE(files.fileExists(second));
    // A folder that does not exist gives an empty name instead of a file.
    EXPECT_EQ(files.createUniqueTempFile(folder / "no/such", "zmk"), "");
    // tempFolder ends with a slash, ready for a name to be appended.
    EXPECT_EQ(files.tempFolder().back(), '/');
}

bool entryExists(const std::string& path)
{
    struct stat info {};
    // lstat does not follow links, so a link counts as present even when its target is gone, and a
    // folder counts too.
    return ::lstat(path.c_str(), &info) == 0;
}

TEST_F(LinuxFileSystemTest, ASeenFileIsDeletedOnlyWhileItIsTheRegularFileThatWasSeen)
{
    using namespace std::chrono_literals;
    // Through the real path, so that no link above the test folder gets in the way.
    const std::string base = utf8Path(std::filesystem::canonical(folder.path()));
    const auto at = [&](const std::string& name) { return base + "/" + name; };
    for (const char* name : {"as-seen.tmp", "not-seen.tmp", "grown.tmp", "touched.tmp", "target.tmp",
                             "other/file.tmp", "relative/file.tmp"})
        folder.write(name, "12345");
    std::filesystem::create_directories(at("folder.tmp"));
    std::filesystem::create_directories(at("dir"));
    std::filesystem::create_symlink(at("target.tmp"), at("link.tmp"));
    std::filesystem::create_symlink(at("other"), at("dir/link"));
    // describe must find the file, since the optional is dereferenced without a check.
    const auto seenOf = [&](const std::string& name) {
        return seenFileOf(*files.describe(at(name)));
    };
    SeenFile smaller = seenOf("grown.tmp");
    // One byte smaller than the file now is, so the sizes disagree.
    smaller.size -= 1;
    SeenFile earlier = seenOf("touched.tmp");
    // One second earlier than the file's date.
    earlier.lastWriteTime -= 1s;

    struct Case {
        const char* what;
        std::string path;
        std::optional<SeenFile> seen;
        DeleteOutcome expected;
    };
    // Without a SeenFile, a regular file is deleted as it is. A gone file, a link, a path through
    // a linked folder and a folder all come back Changed, not Failed.
    const Case cases[] = {
        {"a regular file as it was seen", at("as-seen.tmp"), seenOf("as-seen.tmp"), DeleteOutcome::Deleted},
        {"a regular file when nothing was seen", at("not-seen.tmp"), std::nullopt, DeleteOutcome::Deleted},
        {"a file of another size", at("grown.tmp"), smaller, DeleteOutcome::Changed},
        {"a file of another date", at("touched.tmp"), earlier, DeleteOutcome::Changed},
        {"a file that is gone", at("gone.tmp"), SeenFile{5, {}}, DeleteOutcome::Changed},
        {"a link to a file", at("link.tmp"), std::nullopt, DeleteOutcome::Changed},
        {"a file reached through a link to a folder", at("dir/link/file.tmp"), std::nullopt,
         DeleteOutcome::Changed},
        {"a folder", at("folder.tmp"), std::nullopt, DeleteOutcome::Changed},
        {"a relative path", "relative/file.tmp", seenOf("relative/file.tmp"), DeleteOutcome::Deleted},
    };
    const auto workingFolder = std::filesystem::current_path();
    // The relative case resolves against the working folder, so it is set to base for the loop and
    // put back right after.
    std::filesystem::current_path(base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool existed = entryExists(c.path);
        EXPECT_EQ(files.deleteSeenFile(c.path, c.seen), c.expected);
        // The entry remains unless it was deleted; the gone file stays absent.
        EXPECT_EQ(entryExists(c.path), existed && c.expected != DeleteOutcome::Deleted);
    }
    std::filesystem::current_path(workingFolder);
    // Refusing the link leaves both it and its target, and refusing the path through dir/link
    // leaves other/file.tmp.
    EXPECT_TRUE(std::filesystem::is_symlink(at("link.tmp")));
    EXPECT_EQ(readWholeFile(at("target.tmp")), "12345");
    EXPECT_EQ(readWholeFile(at("other/file.tmp")), "12345");
}

// Root may delete anything, so the refusals are tried by a child that drops to
// the unprivileged "nobody" user first. It reaches the test folder through a
// descriptor opened here, wherever the temporary folder lies, and reports each
// outcome through its exit code.
// A cleaning keeps the folder of its last deletion open for the next file in
// it; a folder removed and made anew in between is walked to again, and a
// file of another folder is never looked for in the kept one (a namesake
// there, with nothing seen to tell them apart, would go in its place).
TEST_F(LinuxFileSystemTest, DeletionsInOneFolderFollowItWhenItIsMadeAnew)
{
    const auto seenOf = [&](const std::string& path) {
        return seenFileOf(*files.describe(path));
    };
    const std::string first = folder.write("dir/a.tmp", "a");
    const std::string second = folder.write("dir/b.tmp", "b");
    const std::string namesake = folder.write("dir/n.tmp", "n");
    const std::string elsewhere = folder.write("elsewhere/n.tmp", "n");
    ASSERT_EQ(first.front(), '/');  // only an absolute path's folder is kept
    // Deleting first leaves dir open for the next file in it.
    EXPECT_EQ(files.deleteSeenFile(first, seenOf(first)), DeleteOutcome::Deleted);
    // elsewhere/n.tmp has no SeenFile and must be looked up in its own folder. The namesake in
    // dir, which the kept folder would find, must stay.
    EXPECT_EQ(files.deleteSeenFile(elsewhere, std::nullopt), DeleteOutcome::Deleted);
    EXPECT_FALSE(std::filesystem::exists(elsewhere));
    EXPECT_TRUE(std::filesystem::exists(namesake));
    // second lies in the kept folder and is deleted there.
    EXPECT_EQ(files.deleteSeenFile(second, seenOf(second)), DeleteOutcome::Deleted);

    const std::string third = folder.write("dir/c.tmp", "c");
    // dir is removed and made anew with c.tmp in it, so a folder still held from the earlier
    // deletions no longer contains the file.
    std::filesystem::remove_all(folder.path() / "dir");
    folder.write("dir/c.tmp", "c");
    // seenOf(third) describes the new c.tmp. Deleted shows the path was walked again into the new
    // dir.
    EXPECT_EQ(files.deleteSeenFile(third, seenOf(third)), DeleteOutcome::Deleted);
    EXPECT_FALSE(std::filesystem::exists(third));
}

// Size and date are what a program may put back; identity and change time
// are not. A file rewritten with its old date (touch -d, cp -p, tar x) or put
// in its place by a rename is another file than the one seen, and stays.
TEST_F(LinuxFileSystemTest, AFileRewrittenOrReplacedWithItsOldSizeAndDateIsChanged)
{
    const std::string rewritten = folder.write("rewritten.tmp", "old content");
    const std::string replaced = folder.write("replaced.tmp", "old content");
    const SeenFile rewrittenSeen = seenFileOf(*files.describe(rewritten));
    const SeenFile replacedSeen = seenFileOf(*files.describe(replaced));
    // The system moves change times on at its clock's tick.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

    const auto putDateBack = [](const std::string& path, const SeenFile& seen) {
        // Sets the file's date back to the one recorded in seen, converted through the filesystem
        // clock.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::from_sys(seen.lastWriteTime));
    };
    // Rewriting the same file keeps its identity but moves its change time. Both texts are 11
    // bytes, so the size is unchanged too.
    folder.write("rewritten.tmp", "new content");
    putDateBack(rewritten, rewrittenSeen);
    const std::string other = folder.write("other.tmp", "new content");
    putDateBack(other, replacedSeen);
    // The rename puts another file, with another identity, in the place of replaced.
    std::filesystem::rename(other, replaced);

    for (const auto& [path, seen] : {std::pair(rewritten, rewrittenSeen), std::pair(replaced, replacedSeen)}) {
        SCOPED_TRACE(path);
        const SeenFile now = seenFileOf(*files.describe(path));
        // Size and date match what was seen, so only identity and change time can tell the files
        // apart.
        ASSERT_EQ(now.size, seen.size);
        ASSERT_EQ(now.lastWriteTime, seen.lastWriteTime);
        EXPECT_EQ(files.deleteSeenFile(path, seen), DeleteOutcome::Changed);
        // Changed leaves the new content in place.
        EXPECT_EQ(readWholeFile(path), "new content");
    }
}

TEST_F(LinuxFileSystemTest, AFileTheSystemWillNotLetGoIsAFailureNotAChange)
{
    struct Case {
        const char* what;
        const char* file;
        const char* folder;
        std::filesystem::perms folderMode;
    };
    using std::filesystem::perms;
    // A folder without write bits keeps its file from being unlinked. A folder without search
    // bits, or one above it, keeps the file from being reached at all.
    const Case cases[] = {
        {"a folder that may not be written", "locked/file.tmp", "locked",
         perms::owner_read | perms::owner_exec | perms::others_read | perms::others_exec},
        {"a folder that may not be searched", "closed/file.tmp", "closed",
         perms::owner_read | perms::others_read},
        {"a folder above that may not be searched", "shut/inner/file.tmp", "shut",
         perms::owner_read | perms::others_read},
    };
    for (const Case& c : cases) {
        folder.write(c.file, "x");
        std::filesystem::permissions(folder.path() / c.folder, c.folderMode);
    }
    // Others may search the test folder, and base is opened before the fork so the child can enter
    // it as nobody.
    std::filesystem::permissions(folder.path(), perms::others_exec, std::filesystem::perm_options::add);
    const int base = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(base, 0);

    constexpr int kCannotDrop = 100;
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // fchdir runs while the child is still root, and the paths in cases are relative to it.
        // Exit code kCannotDrop + 1 marks a failure here.
        if (::fchdir(base) != 0)
            _exit(kCannotDrop + 1);
        // setgroups drops root's extra groups, then the group is dropped, then the user. An exit
        // of kCannotDrop means this system cannot do that.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(kCannotDrop);
        int outcomes = 0;
        // Outcomes are packed as base-3 digits, last case first, so the first case ends up as the
        // lowest digit. With three cases the value stays below 27, which fits an exit status.
        for (int i = static_cast<int>(std::size(cases)) - 1; i >= 0; --i)
            outcomes = outcomes * 3 + static_cast<int>(files.deleteSeenFile(cases[i].file, std::nullopt));
        _exit(outcomes);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ::close(base);
    // Permissions are restored before any ASSERT can end the test, so the temporary folder can be
    // removed.
    for (const Case& c : cases)
        std::filesystem::permissions(folder.path() / c.folder, perms::owner_all);
    ASSERT_TRUE(WIFEXITED(status));
    int outcomes = WEXITSTATUS(status);
    if (outcomes == kCannotDrop)
        GTEST_SKIP() << "cannot change to the unprivileged user here";
    // A failed fchdir exits with 101, which is above 26, so the test stops here.
    ASSERT_LT(outcomes, 27) << "the child could not enter the test folder";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each digit, read lowest first in case order, must be Failed: a refusal by the system is
        // not a change of the file.
        EXPECT_EQ(static_cast<DeleteOutcome>(outcomes % 3), DeleteOutcome::Failed);
        outcomes /= 3;
        // The file is still there in every case.
        EXPECT_TRUE(entryExists(folder / c.file));
    }
}

}  // namespace
}  // namespace zmk
