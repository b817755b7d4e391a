/*
 * Builds a program's file name, adding ".exe" only in Windows builds, and appends it to the
 * program folder's text without a separator.
 */
#include "settings/program_files.h"

#include "platform/system_folders.h"

namespace zmk {

std::string programFileName(std::string_view baseName)
{
    std::string name(baseName);
#ifdef _WIN32
    name += ".exe";
#endif
    return name;
}

std::string programPath(SystemFolders& folders, std::string_view baseName)
{
    return folders.programFolder() + programFileName(baseName);
}

}  // namespace zmk
