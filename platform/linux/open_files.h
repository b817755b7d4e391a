#pragma once

#include <string>

#include "platform/file_system.h"

namespace zmk {

// One pass over the processes of procRoot ("/proc"): the files each holds
// open (fd/) or has mapped (maps), by device and inode. Processes that the
// user may not look into are passed over, as are those that end meanwhile.
// The process ownPid is left out: what this program holds open is its own.
FilesInUse readFilesInUse(const std::string& procRoot, int ownPid);

}  // namespace zmk
