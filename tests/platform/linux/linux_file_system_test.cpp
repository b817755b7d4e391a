#include "platform/linux/linux_file_system.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <gtest/gtest.h>

#include "common/file_io.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

class LinuxFileSystemTest : public ::testing::Test {
  protected:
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
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries["plain.txt"].attributes, faNormal);
    EXPECT_EQ(entries["plain.txt"].size, 5u);
    EXPECT_EQ(entries["plain.txt"].kind, EntryKind::File);
    EXPECT_EQ(entries[".hidden"].attributes, static_cast<std::uint32_t>(faHidden));
    EXPECT_EQ(entries["readonly.bak"].attributes, static_cast<std::uint32_t>(faReadOnly));
    EXPECT_EQ(entries["sub"].attributes, static_cast<std::uint32_t>(faDirectory));
    EXPECT_EQ(entries["sub"].kind, EntryKind::Folder);
    EXPECT_TRUE(entries["link-to-sub"].isSymbolicLink);
    EXPECT_EQ(entries["link-to-sub"].kind, EntryKind::Folder);
    EXPECT_TRUE(entries["link-to-file"].isSymbolicLink);
    EXPECT_EQ(entries["link-to-file"].kind, EntryKind::File);
    EXPECT_EQ(entries["fifo"].kind, EntryKind::Other);
    EXPECT_FALSE(files.listFolder(folder / "missing", [](const FolderEntry&) {}));
}

TEST_F(LinuxFileSystemTest, CopyNeverOverwritesAndKeepsTheDate)
{
    const std::string source = folder.write("a.txt", "source");
    const std::string existing = folder.write("b.txt", "keep me");
    const FileTime date = std::chrono::sys_days{std::chrono::year{2005} / 4 / 5} + std::chrono::hours{14};
    ASSERT_TRUE(files.setLastWriteTime(source, date));

    EXPECT_FALSE(files.copyFileNoOverwrite(source, existing));
    EXPECT_EQ(readWholeFile(existing).value_or(""), "keep me");
    ASSERT_TRUE(files.copyFileNoOverwrite(source, folder / "c.txt"));
    EXPECT_EQ(readWholeFile(folder / "c.txt").value_or(""), "source");
    EXPECT_EQ(files.describe(folder / "c.txt")->lastWriteTime, date);
    EXPECT_FALSE(files.copyFileNoOverwrite(folder / "missing", folder / "d.txt"));
    EXPECT_FALSE(files.fileExists(folder / "d.txt"));
}

TEST_F(LinuxFileSystemTest, SettingNormalMakesTheFileWritable)
{
    const std::string file = folder.write("r.txt", "x");
    ASSERT_TRUE(files.setAttributes(file, faReadOnly));
    EXPECT_EQ(files.attributes(file), static_cast<std::uint32_t>(faReadOnly));
    ASSERT_TRUE(files.setAttributes(file, faNormal));
    EXPECT_EQ(files.attributes(file), static_cast<std::uint32_t>(faNormal));
    EXPECT_FALSE(files.setAttributes(folder / "missing", faNormal));
}

TEST_F(LinuxFileSystemTest, ExistenceDeletionFoldersAndTemporaryFiles)
{
    const std::string file = folder.write("x.tmp", "");
    EXPECT_TRUE(files.fileExists(file));
    EXPECT_FALSE(files.folderExists(file));
    EXPECT_TRUE(files.folderExists(utf8Path(folder.path())));
    EXPECT_FALSE(files.fileExists(utf8Path(folder.path())));
    EXPECT_TRUE(files.deleteFile(file));
    EXPECT_FALSE(files.deleteFile(file));

    EXPECT_TRUE(files.createFolders(folder / "a/b/c"));
    EXPECT_TRUE(files.folderExists(folder / "a/b/c"));
    EXPECT_TRUE(files.createFolders(folder / "a/b/c"));

    const std::string first = files.createUniqueTempFile(folder / "a", "zmk");
    const std::string second = files.createUniqueTempFile(folder / "a", "zmk");
    EXPECT_NE(first, second);
    EXPECT_TRUE(files.fileExists(first));
    EXPECT_TRUE(files.fileExists(second));
    EXPECT_EQ(files.createUniqueTempFile(folder / "no/such", "zmk"), "");
    EXPECT_EQ(files.tempFolder().back(), '/');
}

}  // namespace
}  // namespace zmk
