// The archive's bytes, written out by hand from the format and compared with
// what Backup makes.
#include <gtest/gtest.h>

#include <random>

#include "archive/archive_fixture.h"
#include "common/paths.h"
#include "main/archive/archive_format.h"
#include "main/archive/block_codec.h"
#include "main/archive/byte_stream.h"

namespace zmk::test {
namespace {

// Text that every codec and level compresses.
const std::string kText = [] {
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "kopia kopia kopia kopia zapasowa " + std::to_string(i) + "\n";
    return text;
}();

// The block this build's codec makes of a piece that compresses: its length
// and bytes. The bytes differ between codecs; what the format fixes is that
// the length is positive and the bytes are one zlib stream of the piece,
// which zlib, the reference every reader has, inflates.
std::pair<std::int32_t, std::string> compressedBlock(const std::string& piece,
                                                     TCompressionLevel level = clFastest)
{
    archive::BlockDeflater deflater(archive::zlibLevelOf(level));
    std::string block(archive::kBlockSize, '\0');
    const auto length = deflater.compress(reinterpret_cast<const unsigned char*>(piece.data()), piece.size(),
                                          reinterpret_cast<unsigned char*>(block.data()));
    if (!length || *length <= 0) {
        ADD_FAILURE() << "the piece was not compressed";
        return {};
    }
    block.resize(static_cast<std::size_t>(*length));
    archive::ZlibBlockInflater reference;
    std::string inflated(archive::kBlockSize, '\0');
    const auto size = reference.inflate(reinterpret_cast<const unsigned char*>(block.data()), block.size(),
                                        reinterpret_cast<unsigned char*>(inflated.data()));
    EXPECT_EQ(size, piece.size());
    EXPECT_EQ(inflated.substr(0, size.value_or(0)), piece);
    return {*length, block};
}

std::string randomBytes(std::size_t size, unsigned seed = 7)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(generator());
    return bytes;
}

std::string header(const std::string& title, std::int32_t totalSize, std::int32_t fileCount)
{
    return le32(static_cast<std::int32_t>(title.size())) + title + le32(totalSize) + le32(fileCount);
}

std::string entry(const std::string& name, std::int32_t dosTime, const std::string& stream)
{
    return le32(static_cast<std::int32_t>(name.size())) + name + le32(dosTime) + stream;
}

using ArchiveFormat = ArchiveFixture;

TEST_F(ArchiveFormat, SmallArchivesHaveExactlyTheBytesOfTheFormat)
{
    struct Case {
        const char* what;
        std::string content;
        TCompressionLevel level;
        std::vector<std::pair<std::int32_t, std::string>> blocks;
    };
    const std::string full = randomBytes(16384);
    const std::string repeated(16384, 'z');
    const Case cases[] = {
        {"empty file: magic and terminator only", "", clFastest, {}},
        {"one compressed block", kText, clFastest, {compressedBlock(kText)}},
        {"one compressed block at the best level", kText, clMax, {compressedBlock(kText, clMax)}},
        {"clNone: a full piece never fits and is stored raw", repeated, clNone, {{-16384, repeated}}},
        {"incompressible data is stored raw at every level", full, clMax, {{-16384, full}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string file = write("plik.dat", c.content);
        engine.BackupTitle = "Kopia";
        engine.CompressionLevel = c.level;
        backUp({file});
        const std::int32_t size = static_cast<std::int32_t>(c.content.size());
        EXPECT_TRUE(sameBytes(
            read(archive),
            header("Kopia", size, 1) + entry(storedName(file), kTestTime, entryStream(c.blocks)) + le32(0)));
    }
}

TEST_F(ArchiveFormat, ALongFileIsSplitIntoFullPiecesAndOneRemainder)
{
    // Full random pieces do not compress and are stored as they are; the
    // short last piece compresses.
    const std::string random = randomBytes(16384 * 2);
    const std::string file = write("duzy.bin", random + kText);
    backUp({file});
    const auto textSize = static_cast<std::int32_t>(kText.size());
    EXPECT_TRUE(sameBytes(read(archive), header("", 32768 + textSize, 1) +
                                             entry(storedName(file), kTestTime,
                                                   entryStream({{-16384, random.substr(0, 16384)},
                                                                {-16384, random.substr(16384)},
                                                                compressedBlock(kText)})) +
                                             le32(0)));
}

TEST_F(ArchiveFormat, TheIdListIsTheFirstEntryAndIsNotCounted)
{
    const std::string first = write("a.txt", kText);
    const std::string second = write("b.txt", "");
    engine.SaveFileID = true;
    backUp({first, second});

    const std::string textSize = std::to_string(kText.size());
    const std::string idList = storedName(first) + "\t" + std::to_string(kTestTime) + "=" + textSize +
                               "\r\n" + storedName(second) + "\t" + std::to_string(kTestTime) + "=0\r\n";
    const std::string bytes = read(archive);
    const std::string head = header("", static_cast<std::int32_t>(kText.size() + idList.size()), 2);
    ASSERT_EQ(bytes.substr(0, head.size()), head);
    // The list's own date is that of its temporary file: now, not the test time.
    const std::string listName = le32(9) + "FILE:LIST";
    ASSERT_EQ(bytes.substr(head.size(), listName.size()), listName);
    const std::size_t listStream = head.size() + listName.size() + 4;
    // The list's compressed form depends on the temporary folder's path; its
    // content is read back through the engine.
    IdList lines;
    MemoryStream copy(bytes);
    engine.InputStream = &copy;
    engine.ReadInfo(":STREAM", &lines);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{storedName(first) + "\t" + std::to_string(kTestTime) + "=" + textSize,
                                        storedName(second) + "\t" + std::to_string(kTestTime) + "=0"}));
    EXPECT_EQ(engine.FileCount(), 2);
    EXPECT_EQ(engine.FilesDone(), 0);
    const std::string tail = entry(storedName(first), kTestTime, entryStream({compressedBlock(kText)})) +
                             entry(storedName(second), kTestTime, entryStream({})) + le32(0);
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);
    EXPECT_EQ(bytes.compare(listStream, 4, std::string("EC2\0", 4)), 0);

    // An archive without an ID list leaves the caller's list as it was.
    engine.SaveFileID = false;
    backUp({first});
    engine.ReadInfo(archive, &lines);
    EXPECT_EQ(lines.size(), 2u);
}

TEST_F(ArchiveFormat, AFullVolumeEndsWithAMarkerAndTheFileGoesOnInTheNext)
{
    const std::string content = randomBytes(16384 * 2);
    const std::string file = write("duzy.bin", content);
    engine.MaxSize = 20000;  // room for one raw block per volume
    std::vector<std::uint16_t> disks;
    engine.OnNeedDisk = [&](TBackupFile&, std::uint16_t disk, bool&) { disks.push_back(disk); };
    backUp({file});

    EXPECT_TRUE(sameBytes(read(archive), header("", 32768, 1) +
                                             entry(storedName(file), kTestTime,
                                                   entryStream({{-16384, content.substr(0, 16384)}})) +
                                             le32(12) + "NEXT:DISK002"));
    EXPECT_TRUE(sameBytes(read(path("kopia.002")), entryStream({{-16384, content.substr(16384)}}) + le32(0)));
    EXPECT_EQ(disks, std::vector<std::uint16_t>{2});
    EXPECT_LE(read(archive).size(), 20000u);
}

TEST_F(ArchiveFormat, BlocksZlibWroteRestoreWhateverCodecThisBuildHas)
{
    // Written by hand as archives made with zlib hold them: a short text
    // deflated at zlib's level 1, then a block stored as it is.
    const std::string text = "kopia kopia kopia kopia zapasowa\n";
    const std::string deflated(
        "\x78\x01\xcb\xce\x2f\xc8\x4c\x54\xc8\xc6\x20\xab\x12\x0b\x12\x8b\xf3\xcb\x13\xb9\x00\xd3\xbd\x0c"
        "\x41",
        25);
    const std::string raw = randomBytes(100);
    temp.write("kopia.zmb", header("", 133, 1) +
                                entry(storedName(path("plik.txt")), kTestTime,
                                      entryStream({{25, deflated}, {-100, raw}})) +
                                le32(0));
    ASSERT_TRUE(engine.Restore(archive, path("cel")));
    EXPECT_EQ(read(path("cel") + std::string(1, nativeSeparator()) + "plik.txt"), text + raw);
}

TEST_F(ArchiveFormat, EnumerationsKeepTheirOrdinals)
{
    EXPECT_EQ(static_cast<int>(clNone), 1);
    EXPECT_EQ(static_cast<int>(clMax), 3);
    EXPECT_EQ(static_cast<int>(bmIncremental), 1);
    EXPECT_EQ(static_cast<int>(rmExistingNewer), 4);
    EXPECT_EQ(engine.Version(), "5.00");
    engine.setVersion("6.00");
    EXPECT_EQ(engine.Version(), "5.00");
}

}  // namespace
}  // namespace zmk::test
