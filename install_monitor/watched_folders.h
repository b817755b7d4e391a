#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zmk {
class SystemFolders;
}

namespace zmk::install_monitor {

// An environment variable's value as UTF-8; empty when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;
EnvironmentLookup systemEnvironment();

// Where installers put their files. Linux: ~/.local, ~/.config, ~/.cache,
// /opt, /usr/local. Windows: the program folders, %APPDATA%, %LOCALAPPDATA%
// and %ProgramData%. Each once, without a trailing separator.
std::vector<std::string> defaultWatchedFolders(SystemFolders& folders, const EnvironmentLookup& environment);

}  // namespace zmk::install_monitor
