#include "platform/windows/find_data.h"

#include <cstdint>
#include <utility>

#include "common/wide_text.h"
#include "platform/windows/file_time.h"

namespace zmk::win {

namespace {

// The fields that the find data and the attribute data share.
template <typename FileData>
FolderEntry entryFromFileData(std::string name, const FileData& data)
{
    FolderEntry entry;
    entry.name = std::move(name);
    entry.attributes = data.dwFileAttributes;
    entry.kind =
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? EntryKind::Folder : EntryKind::File;
    entry.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    entry.creationTime = fromFileTime(data.ftCreationTime);
    entry.lastAccessTime = fromFileTime(data.ftLastAccessTime);
    entry.lastWriteTime = fromFileTime(data.ftLastWriteTime);
    return entry;
}

// Symbolic links and junctions lead elsewhere. Other reparse points (cloud
// placeholders, deduplicated files) are ordinary entries. Wine leaves the tag
// zero for Unix symbolic links, so an unknown tag counts as a link too.
bool isLinkReparseTag(DWORD tag)
{
    return tag == IO_REPARSE_TAG_SYMLINK || tag == IO_REPARSE_TAG_MOUNT_POINT || tag == 0;
}

}  // namespace

FolderEntry entryFromFindData(const WIN32_FIND_DATAW& data)
{
    FolderEntry entry = entryFromFileData(narrow(data.cFileName), data);
    // For a reparse point, dwReserved0 holds its tag.
    entry.isSymbolicLink =
        (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && isLinkReparseTag(data.dwReserved0);
    return entry;
}

FolderEntry entryFromAttributeData(std::string name, const WIN32_FILE_ATTRIBUTE_DATA& data)
{
    return entryFromFileData(std::move(name), data);
}

}  // namespace zmk::win
