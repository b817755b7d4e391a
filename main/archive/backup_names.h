#pragma once

#include <string>

namespace zmk {

class FileSystem;

// Where a backup made at the stamp goes: "zmkbackup_<stamp>.zmb" in the
// backup folder (which ends with its separator). When that name is taken, as
// by a backup made in the same second, " (2)", " (3)", ... go before the
// extension, so that no backup overwrites another.
std::string freeBackupArchivePath(FileSystem& files, const std::string& backupFolder,
                                  const std::string& stamp);

// The title a backup made at the stamp carries.
std::string backupArchiveTitle(const std::string& stamp);

}  // namespace zmk
