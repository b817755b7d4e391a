/*
 * Checks the snapshot text format end to end. A sample snapshot with awkward path bytes must
 * serialize and parse back to an equal value, and escapePath and unescapePath are checked against
 * known pairs in both directions. Every truncation and a set of single alterations must make
 * parseSnapshot fail. Finally, loadSnapshot must report Missing, Loaded or Damaged for a real file
 * in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/file_io.h"
#include "install_monitor/snapshot.h"
#include "support/real_files_platform.h"
#include "support/temp_folder.h"

namespace zmk::install_monitor {
namespace {

// One fixed value shared by all three tests. Its files are in ascending byte order, which the
// parser checks, as the out-of-order case below shows.
Snapshot sampleSnapshot()
{
    Snapshot snapshot;
    snapshot.takenAt = 1'717'171'717;
    snapshot.roots = {"/home/ania/.local", "/opt/Zażółć gęślą", "C:\\Program Files (x86)"};
    snapshot.failedFolders = {"/opt/zamknięty"};
    snapshot.folderCount = 42;
    // Each entry is a path and two numbers, written before the path ("0 0 /home…"). The numbers
    // cover zero, a negative value and one beyond 32 bits.
    snapshot.files = {
        {"/home/ania/.local/a b/plik z odstępami.txt", 0, 0},
        {"/home/ania/.local/back\\slash", 1, -116444736000000000},  // a time before 1970 (1601 on Windows)
        {std::string("/home/ania/.local/ctrl\x01\x1f\x7f") + "\xff\xfe", 4, 6},  // no UTF-8 at all
        {"/home/ania/.local/line\nbreak\rand\ttab", 2, 17'171'717'170'000'000},
        {"/home/ania/.local/ukośnik\\n nie jest nową linią", 3, 5},
        {"/opt/Zażółć gęślą/ŹRÓDŁO.dat", 9'000'000'000, 7},
    };
    return snapshot;
}

TEST(InstallMonitorStoreTest, EveryByteButNulRoundTripsAndEachFileIsOneLine)
{
    const Snapshot snapshot = sampleSnapshot();
    const std::string text = serializeSnapshot(snapshot);
    const std::optional<Snapshot> read = parseSnapshot(text);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, snapshot);
    // Header, time, 3 roots, 1 unreadable, two counts, the files, the end line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8 + static_cast<long>(snapshot.files.size()) + 1);
    // No raw carriage return or tab may appear, so both must leave the writer as escapes.
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);

    // The backslash is doubled first. Without that, the literal text "\x41" could not be told
    // apart from an escaped byte, and hex escapes are written in upper case.
    const struct {
        std::string path;
        std::string escaped;
    } cases[] = {
        {"zwykła nazwa.txt", "zwykła nazwa.txt"},
        {"a\\b", "a\\\\b"},
        {"a\nb", "a\\nb"},
        {"a\rb\tc", "a\\rb\\tc"},
        {"\x01\x7f", "\\x01\\x7F"},
        {"\\x41", "\\\\x41"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(escapePath(c.path), c.escaped) << c.path;
        EXPECT_EQ(unescapePath(c.escaped), c.path) << c.escaped;
    }
    // Each must be refused: a lone trailing backslash, an unknown escape, short or non-hex digits,
    // an escaped NUL (hence "every byte but NUL") and a raw tab.
    for (const char* bad : {"a\\", "a\\q", "a\\x4", "a\\xZZ", "a\\x00", "raw\ttab"})
        EXPECT_FALSE(unescapePath(bad).has_value()) << bad;
}

TEST(InstallMonitorStoreTest, ACutOrAlteredFileIsNeverTakenForASnapshot)
{
    // Length 0 is included, so the empty text must fail as well.
    const std::string text = serializeSnapshot(sampleSnapshot());
    // Cut anywhere, even at a line's end, the file is damaged: the end line carries the count.
    for (std::size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(parseSnapshot(text.substr(0, length)).has_value()) << "cut at " << length;

    // Alters only the first occurrence of `from` in a copy of the text.
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string altered = text;
        altered.replace(altered.find(from), from.size(), to);
        return altered;
    };
    // The values 6 after "plikow" and "koniec" are the file count, so changing either breaks their
    // agreement.
    const std::string damaged[] = {
        replaced("ZMK-INST-STAN 1", "ZMK-INST-STAN 2"),  // a later format
        replaced("plikow 6", "plikow 7"),                // more files announced than there are
        replaced("koniec 6", "koniec 5"),
        replaced("czas 1717171717", "czas jutro"),
        replaced("0 0 /home", "0 x /home"),
        replaced("a b/plik", "a b\\qplik"),         // an escape never written
        replaced("/home/ania/.local/a b", "/zzz"),  // out of order
        text + "śmieci\n",
        text.substr(0, 200) + std::string(1, '\0') + text.substr(201),
        "",
    };
    for (const std::string& altered : damaged)
        EXPECT_FALSE(parseSnapshot(altered).has_value()) << altered;
}

TEST(InstallMonitorStoreTest, TheStoreFileIsMissingLoadedOrDamaged)
{
    test::TempFolder temp;
    test::RealFilesPlatform platform;
    const std::string file = temp / "stan.txt";
    // Before anything is stored, the file does not exist.
    EXPECT_EQ(loadSnapshot(platform.fileSystem(), file).state, StoreState::Missing);

    ASSERT_TRUE(storeSnapshot(file, sampleSnapshot()));
    const StoredSnapshot loaded = loadSnapshot(platform.fileSystem(), file);
    EXPECT_EQ(loaded.state, StoreState::Loaded);
    EXPECT_EQ(loaded.snapshot, sampleSnapshot());

    const std::string text = *readWholeFile(file);
    // Half a file is Damaged, not Missing. The atomic write makes sure only the truncated text is
    // present.
    ASSERT_TRUE(writeFileAtomically(file, text.substr(0, text.size() / 2)));
    EXPECT_EQ(loadSnapshot(platform.fileSystem(), file).state, StoreState::Damaged);
}

}  // namespace
}  // namespace zmk::install_monitor
