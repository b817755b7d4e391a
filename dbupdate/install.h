#pragma once

#include <functional>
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

// Called before each step that changes the filter folder or the journal
// ("journal", "rename NAME", "restore NAME", "remove NAME", "remove staging"):
// tests end the process there to see what a crash leaves.
using InstallStep = std::function<void(const std::string& step)>;

// Puts the database files into the filter folder, all or none, also when the
// process is killed at any point.
//
// Every new file is first written (and flushed) into a staging folder inside
// the filter folder, and a copy of every file it replaces beside it. Then a
// journal naming the files is written there, and the new files are renamed
// over the old ones, the version file last. A run cut short before the
// journal changed nothing; one cut short after it is finished by
// recoverInterruptedInstall(). When a rename fails, the journal turns back
// and the old copies are renamed over what was replaced, the files added
// removed. The staging folder goes at the end either way.
//
// Refused before anything is touched: a name that is not a plain file name,
// two files of one name, an update without the version file. The user's own
// lists are never replaced, even when the update carries them.
InstallOutcome installDatabase(const std::string& filterFolder, const std::vector<PayloadFile>& files,
                               const InstallStep& beforeStep = [](const std::string&) {});

struct RecoveryOutcome {
    std::vector<std::string> finished;      // staging folders whose installation was completed
    std::vector<std::string> undone;        // whose installation was undone
    std::vector<std::string> removed;       // staging folders removed
    std::vector<std::string> notCompleted;  // kept: some file could not be put in place
};

// Finishes or undoes what an installation cut short left in the filter
// folder, by the journals of the staging folders there, and removes them.
// zmk_update runs it before it installs, and zamiatek before it reads the database.
RecoveryOutcome recoverInterruptedInstall(const std::string& filterFolder,
                                          const InstallStep& beforeStep = [](const std::string&) {});

// Why the files are not a newer database than the one in the filter folder
// (by the mode of their version files, in the order of compareVersions), in
// Polish for the installer's log; empty when they are newer. A folder whose
// version file cannot be read holds no version, and any version is newer.
std::string notNewerReason(const std::string& filterFolder, const std::vector<PayloadFile>& files);

// The prefix of the staging folder's name; a number follows it.
inline constexpr const char* kStagingPrefix = "zmk_update.staging-";

}  // namespace zmk::dbupdate
