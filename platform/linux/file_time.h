#pragma once

#include "platform/file_system.h"

namespace zmk {

// Gives name inside the folder opened as dirFd (or AT_FDCWD) the last-change
// time, leaving its last access as it is. flags as for utimensat.
bool setLastWriteTimeAt(int dirFd, const char* name, FileTime time, int flags);

}  // namespace zmk
