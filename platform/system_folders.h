#pragma once

#include <string>

namespace zmk {

// Well-known folders. Every folder returned ends with the native separator.
class SystemFolders {
  public:
    virtual ~SystemFolders() = default;

    // The folder of the running program file.
    virtual std::string programFolder() = 0;
    // The per-user folder for the programs' own data (backups, logs).
    virtual std::string userDataFolder() = 0;
    // The default root of scans and of the monitor ("C:\" on Windows, home on Linux).
    virtual std::string defaultScanRoot() = 0;
    // The current user's browser cache folder.
    virtual std::string browserCacheFolder() = 0;
};

}  // namespace zmk
