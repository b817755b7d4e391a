#pragma once

#include <optional>
#include <string>

#include "platform/file_system.h"

namespace zmk {

// Describes name inside the folder opened as dirFd (or AT_FDCWD). A link is
// described itself; its kind is that of its target, so that callers can tell
// file links from folder links (which are never entered). nullopt, with errno
// as the system left it, when the name cannot be described.
std::optional<FolderEntry> describeAt(int dirFd, const char* name, const std::string& displayName);

}  // namespace zmk
