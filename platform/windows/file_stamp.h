#pragma once

#include <windows.h>

#include "platform/file_system.h"

namespace zmk::win {

// The open file's size, last-write time, identity (volume serial number and
// file ID) and change time, from what GetFileInformationByHandle told of it.
// The change time is unknown (zero) where the system cannot tell it.
SeenFile seenFileOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info);

}  // namespace zmk::win
