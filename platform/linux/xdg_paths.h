#pragma once

#include <string>
#include <vector>

namespace zmk {

// Folders of the XDG base-directory scheme, each ending with "/".
std::string homeFolder();
std::string xdgConfigHome();  // $XDG_CONFIG_HOME or ~/.config/
std::string xdgDataHome();    // $XDG_DATA_HOME or ~/.local/share/
std::string xdgCacheHome();   // $XDG_CACHE_HOME or ~/.cache/
// The user's data folder first, then $XDG_DATA_DIRS (or /usr/local/share/, /usr/share/).
std::vector<std::string> xdgDataFolders();

}  // namespace zmk
