#pragma once

#include <string>

namespace zmk {

// Why an operation of the backup engine passed over a file or folder. A
// restore mode's own choice not to restore a file is not among them.
enum class SkipReason {
    None,
    // Backup
    FolderUnreadable,   // a folder of a " /s" spec could not be listed
    FileUnreachable,    // a file named by a spec does not exist or cannot be reached
    Vanished,           // a listed file was gone when its turn came
    SameNameOtherCase,  // another file of the name in other letter case is stored (Windows)
    ChangedSinceSeen,   // not the file the scan saw (another file, a link, rewritten), or changed while read
    // Backup and restore
    NameTooLong,  // the path is longer than the system allows
    // Restore
    LinkInTheWay,    // a symbolic link (or other reparse point) where a folder or the file goes
    NotAFolder,      // the target folder or a folder of the path is a file
    FolderNotMade,   // a folder of the path could not be created
    TargetNotAFile,  // a folder or a special file stands at the target path
    IsTheArchive,    // the file is the archive, or one of its volumes, being written or read
    WriteFailed,     // the file could not be created, written, dated or put in place
    ReadOnlyTarget,  // the file at the target is read-only, and stays as it is
    NameTaken,       // another name of the archive became the same name on this system
    UnsafeName,      // the stored name could leave the target folder
};

struct SkippedFile {
    std::string path;
    SkipReason reason = SkipReason::None;
};

// Does this reason make a restore fail with error 1 (a file that should have
// been put back was not), or is the entry only left out by design? Either
// way the restore goes on with the entries after it.
inline bool failsRestore(SkipReason reason)
{
    return reason == SkipReason::LinkInTheWay || reason == SkipReason::TargetNotAFile ||
           reason == SkipReason::WriteFailed || reason == SkipReason::UnsafeName ||
           reason == SkipReason::ReadOnlyTarget || reason == SkipReason::NameTaken;
}

}  // namespace zmk
