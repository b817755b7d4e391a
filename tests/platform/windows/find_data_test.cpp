/*
 * Tests win::entryFromFindData, which turns one WIN32_FIND_DATAW record into a FolderEntry. The
 * helper below builds records from a name, attributes and a reparse tag. The first test checks the
 * kind and link flag from a table of attribute and tag pairs. The second test checks that names
 * become UTF-8, that sizes join both 32-bit halves, and that each time converts.
 */
#include "platform/windows/find_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cwchar>

namespace zmk {
namespace {

WIN32_FIND_DATAW findData(const wchar_t* name, DWORD attributes, DWORD reparseTag = 0)
{
    // Zero-initialised, so every field the helper leaves alone reads as zero; the second test
    // relies on this for lastAccessTime.
    WIN32_FIND_DATAW data{};
    std::wcscpy(data.cFileName, name);
    data.dwFileAttributes = attributes;
    // Find data carries a reparse point's tag in dwReserved0, and the cases show it counts only
    // when FILE_ATTRIBUTE_REPARSE_POINT is also set.
    data.dwReserved0 = reparseTag;
    return data;
}

TEST(FindDataTest, KindsAndLinksFollowAttributesAndReparseTags)
{
    // A folder that is also a reparse point, the shape that folder symbolic links and junctions
    // take.
    constexpr DWORD kReparseFolder = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;
    const struct {
        WIN32_FIND_DATAW data;
        EntryKind kind;
        bool isLink;
    } cases[] = {
        {findData(L"file.txt", FILE_ATTRIBUTE_ARCHIVE), EntryKind::File, false},
        {findData(L"folder", FILE_ATTRIBUTE_DIRECTORY), EntryKind::Folder, false},
        {findData(L"symlink", kReparseFolder, IO_REPARSE_TAG_SYMLINK), EntryKind::Folder, true},
        {findData(L"junction", kReparseFolder, IO_REPARSE_TAG_MOUNT_POINT), EntryKind::Folder, true},
        {findData(L"file-link", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK), EntryKind::File, true},
        {findData(L"wine-link", kReparseFolder, 0), EntryKind::Folder, true},
        {findData(L"deduplicated", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP), EntryKind::File,
         false},
        {findData(L"cloud", kReparseFolder, IO_REPARSE_TAG_CLOUD_1), EntryKind::Folder, false},
        // Without the reparse attribute the field means nothing.
        {findData(L"stale", FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK), EntryKind::Folder, false},
    };
    for (const auto& c : cases) {
        const FolderEntry entry = win::entryFromFindData(c.data);
        // Traced by the converted name, so a failure shows which record in the table broke.
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(entry.kind, c.kind);
        EXPECT_EQ(entry.isSymbolicLink, c.isLink);
        // The attribute bits pass through unchanged, whatever the kind or link result.
        EXPECT_EQ(entry.attributes, c.data.dwFileAttributes);
    }
}

TEST(FindDataTest, NamesSizesAndTimesAreWhole)
{
    // The name is given as UTF-16 escapes and compared below with a UTF-8 literal, so the check
    // covers the conversion.
    WIN32_FIND_DATAW data = findData(L"Za\u017c\u00f3\u0142\u0107.log", FILE_ATTRIBUTE_ARCHIVE);
    // High half 1 and low half 5 must give 4'294'967'301 bytes, which shows both halves are used.
    data.nFileSizeHigh = 1;
    data.nFileSizeLow = 5;
    data.ftLastWriteTime = {0xD53E8000, 0x019DB1DE};  // 1970-01-01
    data.ftCreationTime = {0xD5D71680, 0x019DB1DE};   // one second later

    const FolderEntry entry = win::entryFromFindData(data);

    EXPECT_EQ(entry.name, "Zażółć.log");
    EXPECT_EQ(entry.size, (1ull << 32) + 5);
    EXPECT_EQ(entry.lastWriteTime, FileTime{});
    EXPECT_EQ(entry.creationTime, FileTime{} + std::chrono::seconds(1));
    // findData left this time zero, and a zero FILETIME maps to FileTime{}.
    EXPECT_EQ(entry.lastAccessTime, FileTime{});  // zero: unknown
}

}  // namespace
}  // namespace zmk
