// The installer's payload: what is packed reads back byte for byte from the
// file, and an installer whose payload is damaged or missing is refused.
#include "dbupdate/payload.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/file_io.h"
#include "dbupdate/database_files.h"
#include "dbupdate/database_folder.h"
#include "support/temp_folder.h"

namespace zmk::dbupdate {
namespace {

// Returns the 256 byte values 0 to 255 in order, so any content built from it holds a NUL and
// every high byte, all of which the reader must give back unchanged.
std::string allByteValues()
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(static_cast<char>(i));
    return bytes;
}

// The payload's little-endian integer.
std::string le(std::uint64_t value, int bytes)
{
    // Emits the lowest byte first and keeps only `bytes` bytes: le(3, 4) gives 03 00 00 00, and
    // le(~0ULL, 8) gives eight FF bytes.
    std::string text;
    for (int i = 0; i < bytes; ++i)
        text.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return text;
}

// The stub holds an embedded NUL and a CR LF, so its length is taken from sizeof minus the
// terminator rather than from the first NUL; the byte values appended after it make the program
// part arbitrary binary data.
constexpr char kStubStart[] = "\x7f"
                              "ELF program bytes\0\r\n";
const std::string kStub = std::string(kStubStart, sizeof(kStubStart) - 1) +
                          allByteValues();

// Covers what a payload must carry intact: content full of NULs, an empty file, content that
// mimics a trailer, and a name with non-ASCII UTF-8 characters.
std::vector<PayloadFile> sampleFiles()
{
    return {
        {"sygn.dll", "[vers]\r\ncode=2027.01\r\nmode=A1\r\n[sygn]\r\ndata=2027-01-15\r\n"},
        {"filtr_a1.dat", allByteValues() + allByteValues()},
        {"filtr_a2.dat", ""},
        // A file may hold what a trailer holds; only the end of the installer counts.
        {"filtr_descript.dat",
         std::string(kPayloadMagic) + std::string(16, '\0') + std::string(kPayloadMagic)},
        {"zażółć.dat", "ąę"},
    };
}

// A packing error fails the test, but the bytes are still returned so callers can compare results
// directly.
std::string packed(const std::string& stub, const std::vector<PayloadFile>& files)
{
    const PackedInstaller installer = packInstaller(stub, files);
    EXPECT_EQ(installer.error, "");
    return installer.bytes;
}

TEST(DbUpdatePayload, PackedFilesReadBackFromTheInstallerFile)
{
    test::TempFolder temp;
    const std::string path = temp.write("zmk_update", packed(kStub, sampleFiles()));
    const auto installer = readWholeFile(path);
    ASSERT_TRUE(installer);

    // Reading gives back the same files in the same order, and programSize marks where the
    // unchanged stub ends and the payload begins.
    const PayloadReading reading = readPayload(*installer);
    EXPECT_EQ(reading.state, PayloadState::Valid) << reading.error;
    EXPECT_EQ(reading.files, sampleFiles());
    EXPECT_EQ(reading.programSize, kStub.size());
    EXPECT_EQ(installer->substr(0, kStub.size()), kStub);
}

// The packing script may pack from an installer: its old payload is dropped,
// never packed as part of the program.
TEST(DbUpdatePayload, PackingFromAnInstallerReplacesItsPayload)
{
    const std::vector<PayloadFile> other{{"sygn.dll", "[vers]\r\ncode=2027.02\r\n"}};
    // Packing over an installer that already carries a payload must give output byte for byte
    // equal to packing the bare stub, so the old payload and trailer are cut off rather than kept
    // as program bytes.
    EXPECT_EQ(packed(packed(kStub, sampleFiles()), other), packed(kStub, other));

    // A file with no trailer is Missing, not Damaged, and its whole length counts as program.
    const PayloadReading plainProgram = readPayload(kStub);
    EXPECT_EQ(plainProgram.state, PayloadState::Missing);
    EXPECT_EQ(plainProgram.programSize, kStub.size());
}

TEST(DbUpdatePayload, DamagedOrMissingPayloadIsRefused)
{
    const std::string good = packed(kStub, sampleFiles());
    // The trailer starts with the 8-byte payload offset, followed by the 4-byte record count, the
    // 4-byte checksum and the magic at the very end; the flipped offsets below rely on this
    // layout.
    const std::size_t trailer = good.size() - kTrailerSize;
    const std::size_t firstRecord = kStub.size();
    // Each record is a 4-byte name length, the name, an 8-byte size and the content; with
    // "sygn.dll" (8 bytes) and "filtr_a1.dat" (12 bytes), this offset lands on byte 1 of the
    // second file's content.
    const std::size_t secondFileByte =
        firstRecord + 4 + 8 + 8 + sampleFiles()[0].bytes.size() + 4 + 12 + 8 + 1;
    struct Case {
        const char* what;
        std::string bytes;
        PayloadState state;
    };
    const auto flipped = [&](std::size_t at) {
        std::string bytes = good;
        // XOR with 0x20 changes exactly one bit, which is enough to break the checksum while
        // leaving the length unchanged.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x20);
        return bytes;
    };
    // Records that do not add up under a trailer whose checksum is right: the
    // reader must refuse them without reading past them.
    const std::string oneRecord = le(3, 4) + "a.b" + le(2, 8) + "xy";
    // The CRC-32 covers the records plus the offset and count fields, in the order the trailer
    // stores them, and the offset points just past the stub.
    const auto crafted = [&](const std::string& records, std::uint32_t count) {
        std::string tail = records + le(kStub.size(), 8) + le(count, 4);
        tail += le(crc32(0, reinterpret_cast<const Bytef*>(tail.data()), static_cast<uInt>(tail.size())), 4);
        return kStub + tail + std::string(kPayloadMagic);
    };
    // A broken magic or a cut-off end leaves no trailer to find, so the result is Missing; every
    // other change under an intact magic is Damaged.
    const Case cases[] = {
        {"the program alone", kStub, PayloadState::Missing},
        {"an empty file", "", PayloadState::Missing},
        {"the last byte cut off", good.substr(0, good.size() - 1), PayloadState::Missing},
        {"cut in the middle", good.substr(0, good.size() / 2), PayloadState::Missing},
        {"more records counted than there are", crafted(oneRecord, 2), PayloadState::Damaged},
        {"bytes after the last record counted", crafted(oneRecord + "z", 1), PayloadState::Damaged},
        {"a name longer than the payload", crafted(le(0xFFFFFFFF, 4) + "a.b", 1), PayloadState::Damaged},
        {"a file longer than the payload", crafted(le(3, 4) + "a.b" + le(~0ULL, 8) + "xy", 1),
         PayloadState::Damaged},
        {"a byte of the first name", flipped(firstRecord + 4), PayloadState::Damaged},
        {"a byte of a name length", flipped(firstRecord), PayloadState::Damaged},
        {"a byte of a file size", flipped(firstRecord + 4 + 8), PayloadState::Damaged},
        {"a byte of a file's content", flipped(secondFileByte), PayloadState::Damaged},
        {"a byte of the payload offset", flipped(trailer), PayloadState::Damaged},
        {"a high byte of the payload offset", flipped(trailer + 7), PayloadState::Damaged},
        {"a byte of the record count", flipped(trailer + 8), PayloadState::Damaged},
        {"a byte of the checksum", flipped(trailer + 12), PayloadState::Damaged},
        {"a byte of the magic", flipped(good.size() - 1), PayloadState::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PayloadReading reading = readPayload(c.bytes);
        EXPECT_EQ(reading.state, c.state);
        // Neither state hands back a partial list of files.
        EXPECT_TRUE(reading.files.empty());
        // The error wording follows the state: Missing mentions "nie zawiera bazy" and Damaged
        // mentions "uszkodzona".
        EXPECT_NE(reading.error.find(c.state == PayloadState::Missing ? "nie zawiera bazy" : "uszkodzona"),
                  std::string::npos)
            << reading.error;
    }
    // A stub whose payload is damaged is no program to pack with.
    EXPECT_NE(packInstaller(flipped(trailer + 12), sampleFiles()).error, "");
}

TEST(DbUpdatePayload, PackingRefusesNamesThatAreNoPlainFileNamesAndRepeatedNames)
{
    // An empty name and a path separator of either kind are both refused, and a refused packing
    // returns no bytes at all.
    for (const std::string name : {"../sygn.dll", "Filtry/filtr_a1.dat", "Filtry\\filtr_a1.dat", ""}) {
        SCOPED_TRACE(name);
        const PackedInstaller installer = packInstaller(kStub, {{"sygn.dll", "x"}, {name, "y"}});
        EXPECT_NE(installer.error, "");
        EXPECT_EQ(installer.bytes, "");
    }
    // Names that differ only in case count as repeated.
    EXPECT_NE(packInstaller(kStub, {{"sygn.dll", "x"}, {"SYGN.DLL", "y"}}).error, "");
}

TEST(DbUpdatePayload, NamesAreAcceptedOnlyWhenTheyStayInTheFilterFolder)
{
    for (const std::string_view name : kUpdatedFiles)
        EXPECT_TRUE(isPlainFileName(name)) << name;
    for (const std::string_view name : kUserFiles)
        EXPECT_TRUE(isPlainFileName(name)) << name;
    EXPECT_TRUE(isPlainFileName("zażółć gęślą.dat"));
    // Besides traversal and separators, a name is refused for a drive prefix, a colon suffix, a
    // trailing dot or space, wildcard or redirection characters, a quote, a control character, an
    // embedded NUL, or a length of 256.
    const std::string refused[] = {
        "",
        ".",
        "..",
        "../sygn.dll",
        "..\\sygn.dll",
        "a/b.dat",
        "a\\b.dat",
        "/etc/passwd",
        "C:\\x.dat",
        "C:x.dat",
        "sygn.dll:ads",
        "filtr.dat.",
        "filtr.dat ",
        "a*.dat",
        "a?.dat",
        "a|b",
        "a<b",
        "a>b",
        "a\"b",
        "a\nb",
        std::string("a\0b", 3),
        std::string(256, 'a'),
    };
    for (const std::string& name : refused)
        EXPECT_FALSE(isPlainFileName(name)) << name;
}

// The packing mode reads what an update carries from a database folder.
TEST(DbUpdatePayload, DatabaseFolderGivesTheDatabaseFilesWithoutTheUserLists)
{
    // The shipped test folder holds the full database plus the user's lists. The reading must give
    // the database files in kUpdatedFiles order, with bytes equal to the files on disk.
    const DatabaseFolderReading shipped = readDatabaseFolder(std::string(ZMK_TEST_DATA_DIR) + "/Filtry");
    EXPECT_EQ(shipped.error, "");
    ASSERT_EQ(shipped.files.size(), kUpdatedFiles.size());
    for (std::size_t i = 0; i < kUpdatedFiles.size(); ++i) {
        EXPECT_EQ(shipped.files[i].name, kUpdatedFiles[i]);
        EXPECT_EQ(shipped.files[i].bytes,
                  readWholeFile(std::string(ZMK_TEST_DATA_DIR) + "/Filtry/" + shipped.files[i].name));
    }
    // The user's lists are reported as left out, in kUserFiles order, instead of being packed.
    EXPECT_EQ(shipped.leftOut, (std::vector<std::string>(kUserFiles.begin(), kUserFiles.end())));

    // Half a database is never packed.
    test::TempFolder temp;
    for (const std::string_view name : kUpdatedFiles) {
        if (name != "filtr_spyware.dat")
            temp.write(std::string(name), "x");
    }
    // With one database file missing, the whole reading fails: it names that file and returns no
    // files.
    const DatabaseFolderReading half = readDatabaseFolder(utf8Path(temp.path()));
    EXPECT_NE(half.error.find("filtr_spyware.dat"), std::string::npos) << half.error;
    EXPECT_TRUE(half.files.empty());
}

}  // namespace
}  // namespace zmk::dbupdate
