#pragma once

#include <string>
#include <vector>

#include "dbupdate/payload.h"

namespace zmk::dbupdate {

struct InstallOutcome {
    bool installed = false;
    std::vector<std::string> replaced;       // files that held an older version
    std::vector<std::string> added;          // files the folder did not have
    std::vector<std::string> keptUserFiles;  // the user's lists the update carried, left as they were
    // Why nothing was installed, in Polish for the installer's log.
    std::string error;
    // Set when a failed installation could not put every old file back: the
    // staging folder then stays, with the old files in its "old" folder.
    std::vector<std::string> notRestored;
    std::string keptStagingFolder;
    // Set when the database is installed but its staging folder could not be removed.
    std::string leftoverStagingFolder;
};

// Puts the database files into the filter folder, all or none.
//
// Every new file is first written (and flushed) into a staging folder inside
// the filter folder. Then file after file, the old one is copied into the
// staging folder and the new one renamed over it, so that each name holds
// either its old or its new content at every moment. When any step fails, the
// files already replaced get their old copies back (renamed over them) and the
// files added are removed; the staging folder goes either way.
//
// Refused before anything is touched: a name that is not a plain file name,
// two files of one name, an update without the version file. The user's own
// lists are never replaced, even when the update carries them.
InstallOutcome installDatabase(const std::string& filterFolder, const std::vector<PayloadFile>& files);

// Why the files are not a newer database than the one in the filter folder
// (by the mode of their version files, in the order of compareVersions), in
// Polish for the installer's log; empty when they are newer. A folder whose
// version file cannot be read holds no version, and any version is newer.
std::string notNewerReason(const std::string& filterFolder, const std::vector<PayloadFile>& files);

// The prefix of the staging folder's name; a number follows it.
inline constexpr const char* kStagingPrefix = "zmk_update.staging-";

}  // namespace zmk::dbupdate
