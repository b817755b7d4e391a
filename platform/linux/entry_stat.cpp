/*
 * Builds a FolderEntry from one statx call that neither follows links nor triggers automounts. A
 * second stat goes through a link only to learn its target's kind. Attributes are derived from the
 * mode and the name, and the statx times are converted to FileTime.
 */
#include "platform/linux/entry_stat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace zmk {
namespace {

FileTime toFileTime(const statx_timestamp& stamp)
{
    using namespace std::chrono;
    // The seconds and nanoseconds are summed and then cut down to FileTime's resolution, so any
    // finer part is dropped.
    return FileTime(duration_cast<FileTime::duration>(seconds(stamp.tv_sec) + nanoseconds(stamp.tv_nsec)));
}

std::uint32_t attributesFor(const std::string& name, mode_t mode, EntryKind kind)
{
    std::uint32_t attributes = 0;
    if ((mode & S_IWUSR) == 0)
        attributes |= faReadOnly;
    if (!name.empty() && name.front() == '.')
        attributes |= faHidden;
    if (kind == EntryKind::Folder)
        attributes |= faDirectory;
    // An entry with no other attribute gets faNormal alone, as a writable regular file whose name
    // does not start with a dot does.
    return attributes == 0 ? faNormal : attributes;
}

EntryKind kindOf(mode_t mode)
{
    return S_ISDIR(mode) ? EntryKind::Folder : S_ISREG(mode) ? EntryKind::File : EntryKind::Other;
}

}  // namespace

std::optional<FolderEntry> describeAt(int dirFd, const char* name, const std::string& displayName)
{
    struct statx info {};
    const unsigned mask =
        STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_CTIME | STATX_BTIME;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &info) != 0)
        return std::nullopt;

    FolderEntry entry;
    entry.name = displayName;
    entry.isSymbolicLink = S_ISLNK(info.stx_mode);
    mode_t kindMode = info.stx_mode;
    if (entry.isSymbolicLink) {
        struct stat target {};
        // A target that cannot be reached leaves mode 0, which kindOf turns into Other.
        kindMode = fstatat(dirFd, name, &target, 0) == 0 ? target.st_mode : 0;
    }
    entry.kind = kindOf(kindMode);
    entry.attributes = attributesFor(displayName, info.stx_mode, entry.kind);
    // Folders report size 0, whatever the file system gives for them.
    entry.size = entry.kind == EntryKind::Folder ? 0 : info.stx_size;
    entry.lastAccessTime = toFileTime(info.stx_atime);
    entry.lastWriteTime = toFileTime(info.stx_mtime);
    // Not every file system keeps a birth time; the status-change time stands in.
    entry.creationTime = toFileTime((info.stx_mask & STATX_BTIME) ? info.stx_btime : info.stx_ctime);
    entry.device = makedev(info.stx_dev_major, info.stx_dev_minor);
    entry.fileIndex = info.stx_ino;
    entry.changeTime = toFileTime(info.stx_ctime);
    return entry;
}

}  // namespace zmk
