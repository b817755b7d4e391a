#pragma once

#include <optional>
#include <string>

#include "main/archive/file_stamps.h"
#include "platform/file_system.h"

namespace zmk {

enum class CleaningOutcome {
    Deleted,
    NotBackedUp,  // the cleaning's backup did not store this file: it stays
    Changed,      // no longer a regular file, or not as it was seen or stored
    InUse,        // a running program holds it open or has it mapped
    Failed,       // the system refused
    Gone,         // nothing is at its path any more: there is nothing left to delete
};

// The one way a cleaning deletes a found file, in the window and on the
// command line alike. A file goes only while
// - it is the very file the scan saw, unchanged (identity, change time, size,
//   date), reached without following a link;
// - with a backup, the backup's own record says it stored this file whole,
//   as it is now;
// - no running program holds it open or has it mapped (on Linux the files in
//   use are looked up once, when the deletion starts; Windows refuses them
//   by itself).
// A file that is no longer there at all is told apart from one that stays:
// its entry has nothing left on the disk to stand for.
class SafeDeletion {
  public:
    // stored: what the cleaning's backup stored; nullptr when it deletes without one.
    SafeDeletion(FileSystem& files, const FileStamps* stored);

    CleaningOutcome deleteFile(const std::string& path, const std::optional<SeenFile>& seen);

  private:
    CleaningOutcome decide(const std::string& path, const std::optional<SeenFile>& seen);

    FileSystem& m_files;
    const FileStamps* m_stored;
    FilesInUse m_inUse;
};

}  // namespace zmk
