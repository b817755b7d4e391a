/*
 * Builds the default watched folders: on Windows from environment variables, elsewhere from the
 * platform's home folder and two fixed folders. Each candidate loses its trailing separators, and
 * empty candidates are dropped. A candidate that pathsEqual finds equal to one already chosen is
 * skipped, so the first spelling is kept.
 */
#include "install_monitor/watched_folders.h"

#include <algorithm>
#include <cstdlib>

#include "common/paths.h"
#include "common/wide_text.h"
#include "platform/system_folders.h"

namespace zmk::install_monitor {

EnvironmentLookup systemEnvironment()
{
    return [](const char* name) -> std::string {
#ifdef _WIN32
        const wchar_t* value = _wgetenv(widen(name).c_str());
        return value != nullptr ? narrow(value) : std::string{};
#else
        const char* value = std::getenv(name);
        return value != nullptr ? std::string(value) : std::string{};
#endif
    };
}

std::vector<std::string> defaultWatchedFolders(SystemFolders& folders, const EnvironmentLookup& environment)
{
    std::vector<std::string> candidates;
#ifdef _WIN32
    (void)folders;
    for (const char* name : {"ProgramFiles", "ProgramFiles(x86)", "APPDATA", "LOCALAPPDATA", "ProgramData"})
        candidates.push_back(environment(name));
#else
    (void)environment;
    // The home folder, as the platform knows it.
    const std::string home = folders.defaultScanRoot();
    if (!home.empty())
        for (const char* name : {".local", ".config", ".cache"})
            candidates.push_back(joinPath(home, name));
    candidates.push_back("/opt");
    candidates.push_back("/usr/local");
#endif
    std::vector<std::string> chosen;
    for (std::string& folder : candidates) {
        // Keeps a root whole, such as "/" (size 1) or "C:\" (size 3 with a colon second), while
        // "C:\Program Files\\" loses both of its trailing separators.
        while (folder.size() > 1 && isPathSeparator(folder.back()) &&
               !(folder.size() == 3 && folder[1] == ':'))
            folder.pop_back();
        // An unset variable looks up as an empty text, so it adds no folder.
        if (folder.empty())
            continue;
        if (std::none_of(chosen.begin(), chosen.end(),
                         [&](const std::string& f) { return pathsEqual(f, folder); }))
            chosen.push_back(folder);
    }
    return chosen;
}

}  // namespace zmk::install_monitor
