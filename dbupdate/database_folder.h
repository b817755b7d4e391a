#pragma once

#include <string>
#include <vector>

#include "dbupdate/payload.h"

namespace zmk::dbupdate {

struct DatabaseFolderReading {
    std::vector<PayloadFile> files;
    std::vector<std::string> leftOut;  // the user's lists found in the folder, which an update does not carry
    std::string error;                 // empty when every database file was read
};

// What an update of the database in the folder carries: every file of
// kUpdatedFiles, in that order. A missing or unreadable one is an error, so
// that a release never ships half a database.
DatabaseFolderReading readDatabaseFolder(const std::string& folder);

// The file of the running program, to read its payload from: on Linux the
// kernel's link to it, which reads even after the file was deleted.
std::string ownProgramFile();

}  // namespace zmk::dbupdate
