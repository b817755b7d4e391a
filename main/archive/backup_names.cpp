/*
 * Builds the path and title of a backup from its time stamp. The path gets a numbered suffix until
 * the file system describes nothing at that name.
 */
#include "main/archive/backup_names.h"

#include "platform/file_system.h"

namespace zmk {

std::string freeBackupArchivePath(FileSystem& files, const std::string& backupFolder,
                                  const std::string& stamp)
{
    const std::string base = backupFolder + "zmkbackup_" + stamp;
    std::string path = base + ".zmb";
    // Numbering starts at 2, so a second backup made at the same stamp becomes "<base> (2).zmb"
    // beside the plain name.
    for (int number = 2; files.describe(path); ++number)
        path = base + " (" + std::to_string(number) + ").zmb";
    return path;
}

std::string backupArchiveTitle(const std::string& stamp)
{
    return "Plik z: " + stamp;
}

}  // namespace zmk
