#include "platform/linux/open_files.h"

#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/linux/linux_file_system.h"
#include "support/program_holding_files.h"
#include "support/temp_folder.h"

namespace zmk {
namespace {

TEST(FilesInUse, AreTheFilesProgramsHoldOpenOrHaveMapped)
{
    test::TempFolder folder;
    LinuxFileSystem files;
    const std::string opened = folder.write("stdout.tmp", "written by a compiler");
    const std::string mapped = folder.write("cache.tmp", "mapped by a browser");
    const std::string idle = folder.write("idle.tmp", "held by no one");
    const auto seen = [&](const std::string& path) { return seenFileOf(*files.describe(path)); };

    const test::ProgramHoldingFiles program({opened}, {mapped});
    ASSERT_TRUE(program.holding());
    const FilesInUse inUse = files.filesInUse();
    EXPECT_TRUE(inUse.holds(seen(opened)));
    EXPECT_TRUE(inUse.holds(seen(mapped)));
    EXPECT_FALSE(inUse.holds(seen(idle)));

    // What this program itself holds open is its own business.
    const int own = ::open(idle.c_str(), O_RDONLY);
    EXPECT_FALSE(files.filesInUse().holds(seen(idle)));
    ::close(own);
}

// The records of /proc as the kernel writes them, in a folder of their own:
// a mapping's device is "major:minor" in hexadecimal, whatever the devices of
// the machine running the test happen to be.
TEST(FilesInUse, ReadsTheRecordsOfEveryOtherProcess)
{
    test::TempFolder folder;
    const std::string held = folder.write("held.tmp", "x");
    const std::string ownFile = folder.write("own.tmp", "x");
    folder.write("proc/42/maps",
                 "7f00-7f01 r--p 00000000 00:00 0 \n"
                 "7f01-7f02 r--p 00000000 fd:1a 1234 /usr/lib/a.so\n"
                 "7f02-7f03 r-xp 00001000 fd:1a 1234 /usr/lib/a.so\n"
                 "7f03-7f04 rw-p 00000000 103:0b 99 /var/cache/b.db (deleted)\n");
    folder.write("proc/7/maps", "7f00-7f01 r--p 00000000 08:01 555 /own/c.so\n");
    std::filesystem::create_directories(folder.path() / "proc/42/fd");
    std::filesystem::create_directories(folder.path() / "proc/7/fd");
    std::filesystem::create_symlink(held, folder.path() / "proc/42/fd/3");
    std::filesystem::create_symlink(ownFile, folder.path() / "proc/7/fd/3");
    folder.write("proc/self/maps", "7f00-7f01 r--p 00000000 08:01 777 /x\n");

    LinuxFileSystem files;
    const auto seen = [&](const std::string& path) { return seenFileOf(*files.describe(path)); };
    const auto identity = [](std::uint64_t device, std::uint64_t inode) {
        SeenFile file;
        file.device = device;
        file.fileIndex = inode;
        return file;
    };
    const FilesInUse inUse = readFilesInUse(folder / "proc", 7);
    EXPECT_TRUE(inUse.holds(identity(makedev(0xfd, 0x1a), 1234)));
    EXPECT_TRUE(inUse.holds(identity(makedev(0x103, 0x0b), 99)));
    EXPECT_TRUE(inUse.holds(seen(held)));
    EXPECT_EQ(inUse.size(), 3u);  // the mapping's regions count once; nothing of process 7 or of "self"
    EXPECT_FALSE(inUse.holds(seen(ownFile)));
    EXPECT_FALSE(inUse.holds(identity(makedev(8, 1), 555)));
}

}  // namespace
}  // namespace zmk
