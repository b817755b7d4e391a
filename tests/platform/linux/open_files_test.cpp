#include "platform/linux/open_files.h"

#include <fcntl.h>
#include <unistd.h>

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

}  // namespace
}  // namespace zmk
