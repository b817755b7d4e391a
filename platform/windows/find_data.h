#pragma once

#include <windows.h>

#include <string>

#include "platform/file_system.h"

namespace zmk::win {

// A listing entry from what FindFirstFileEx found (with FindExInfoBasic).
FolderEntry entryFromFindData(const WIN32_FIND_DATAW& data);
// The same from GetFileAttributesEx, which knows no reparse tag; name is given.
FolderEntry entryFromAttributeData(std::string name, const WIN32_FILE_ATTRIBUTE_DATA& data);

}  // namespace zmk::win
