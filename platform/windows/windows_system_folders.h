#pragma once

#include "platform/system_folders.h"

namespace zmk {

// Every folder ends with "\"; a folder the system cannot name is empty text.
class WindowsSystemFolders : public SystemFolders {
  public:
    std::string programFolder() override;
    // %LOCALAPPDATA%\Zamiatek\ (not created here).
    std::string userDataFolder() override;
    // The root of the drive that holds Windows, normally "C:\".
    std::string defaultScanRoot() override;
    std::string browserCacheFolder() override;
};

}  // namespace zmk
