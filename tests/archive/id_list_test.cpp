// The ID list: its lines as the archive has them, and memory that follows the
// list's size in bytes, not its number of lines.
#include <gtest/gtest.h>

#include "archive/archive_fixture.h"
#include "main/archive/archive_format.h"
#include "main/archive/block_codec.h"
#include "main/archive/byte_stream.h"

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#endif

namespace zmk::test {
namespace {

std::vector<std::string> linesOf(const IdList& list)
{
    return {list.begin(), list.end()};
}

TEST(IdListLines, EndWithCrLfLfOrCrAndKeepEmptyLines)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a\t1=2\r\n", {"a\t1=2"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", ""}},
        {"\n\n\n", {"", "", ""}},
        {"a\n\r\nb\r\r", {"a", "", "b", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        const IdList list(c.text);
        EXPECT_EQ(linesOf(list), c.lines);
        EXPECT_EQ(list.size(), c.lines.size());
        EXPECT_EQ(list.empty(), c.lines.empty());
    }
}

#if !defined(_WIN32) && !defined(__SANITIZE_ADDRESS__)
// An ID list of nothing but line breaks: a few bytes of the archive a block,
// millions of empty lines.
std::string emptyLinesArchive(int blocks)
{
    const std::string piece(archive::kBlockSize, '\n');
    std::string block(archive::kBlockSize, '\0');
    archive::BlockDeflater deflater(1);
    const auto length = deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(),
                                          reinterpret_cast<unsigned char*>(block.data()));
    std::vector<std::pair<std::int32_t, std::string>> stream(static_cast<std::size_t>(blocks),
                                                             {*length, block.substr(0, *length)});
    return archiveHeader(0) + archiveRecord("FILE:LIST", entryStream(stream)) + le32(0);
}

std::size_t addressSpaceInUse()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(ArchiveFixture, AnIdListOfMillionsOfEmptyLinesNeedsLittleMoreMemoryThanItsBytes)
{
    const int blocks = 2048;  // 32 MiB of text, 33.5 million lines, about 100 KiB of archive
    temp.write("kopia.zmb", emptyLinesArchive(blocks));
    // The child reads the list with 400 MiB of address space to spare; one
    // string per line would take over a gigabyte.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const rlim_t limit = addressSpaceInUse() + (400u << 20);
        const rlimit bound{limit, limit};
        ::setrlimit(RLIMIT_AS, &bound);
        int code = 1;
        try {
            IdList list;
            engine.ReadInfo(archive, &list);
            code = list.size() == static_cast<std::size_t>(blocks) * archive::kBlockSize &&
                           engine.ErrorCode() == 0
                       ? 0
                       : 2;
        } catch (const std::bad_alloc&) {
            code = 3;
        }
        ::_exit(code);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: wrong lines, 3: out of memory";
}
#endif

}  // namespace
// A name may hold a TAB or "=" (Linux); the date and the size never do.
TEST(IdListLine, TheLastTabAndTheLastEqualsSignSplitTheLine)
{
    struct Case {
        const char* line;
        std::optional<IdListEntry> expected;
    };
    const Case cases[] = {
        {"/d/a.tmp\t1234=56", IdListEntry{"/d/a.tmp", 1234, "56"}},
        {"/d/x=y.tmp\t99=7", IdListEntry{"/d/x=y.tmp", 99, "7"}},
        {"/d/tab\there.tmp\t5=0", IdListEntry{"/d/tab\there.tmp", 5, "0"}},
        {"no tab=3", std::nullopt},
        {"/d/a.tmp\tnodate=3", std::nullopt},
        {"/d/a.tmp\t12", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto entry = parseIdListLine(c.line);
        ASSERT_EQ(entry.has_value(), c.expected.has_value());
        if (entry) {
            EXPECT_EQ(entry->name, c.expected->name);
            EXPECT_EQ(entry->dosDateTime, c.expected->dosDateTime);
            EXPECT_EQ(entry->size, c.expected->size);
        }
    }
}

}  // namespace zmk::test
