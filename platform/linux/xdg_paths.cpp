/*
 * Resolves the XDG base folders. Each variable is used only when it holds an absolute path;
 * otherwise a folder below the home folder is used. Every result gets a trailing "/" from
 * withSlash(), so callers append file names directly.
 */
#include "platform/linux/xdg_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace zmk {
namespace {

std::string withSlash(std::string folder)
{
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// The variable when it holds an absolute path (relative ones are invalid by the scheme).
std::string absoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && value[0] == '/' ? withSlash(value) : std::string();
}

std::string xdgFolder(const char* variable, const char* belowHome)
{
    std::string folder = absoluteFromEnvironment(variable);
    return folder.empty() ? homeFolder() + belowHome : folder;
}

}  // namespace

std::string homeFolder()
{
    std::string home = absoluteFromEnvironment("HOME");
    if (!home.empty())
        return home;
    // With no absolute HOME, the password entry of the real user is used, then "/" as the last
    // resort.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return withSlash(entry->pw_dir);
    return "/";
}

std::string xdgConfigHome()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config/");
}

std::string xdgDataHome()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share/");
}

std::string xdgCacheHome()
{
    return xdgFolder("XDG_CACHE_HOME", ".cache/");
}

std::vector<std::string> xdgDataFolders()
{
    std::vector<std::string> folders{xdgDataHome()};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::string list = dirs != nullptr && dirs[0] != '\0' ? dirs : "/usr/local/share/:/usr/share/";
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(':', start);
        if (end == std::string::npos)
            end = list.size();
        // Empty and relative entries are skipped: "/a::b:/c" gives "/a/" and "/c/" after the data
        // home.
        if (end > start && list[start] == '/')
            folders.push_back(withSlash(list.substr(start, end - start)));
        start = end + 1;
    }
    return folders;
}

}  // namespace zmk
