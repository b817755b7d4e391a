#pragma once

#include <functional>
#include <string>

#include "platform/system_owned_files.h"
#include "platform/windows_owned_paths.h"

namespace zmk {

// The files Windows keeps for itself: those its file protection names
// (SfcIsFileProtected), and those of the classes WindowsOwnedPaths knows (its
// component store, hives, service databases, spooled jobs, trace buffers...).
// No mask list, exclusion or option changes them.
class WindowsOwnedFiles : public SystemOwnedFiles {
  public:
    // A full path in UTF-16: whether the system protects the file.
    using ProtectionCheck = std::function<bool(const std::wstring&)>;

    // windowsFolder: %WINDIR%; isProtected: the system's check unless a test gives another.
    explicit WindowsOwnedFiles(std::string windowsFolder,
                               ProtectionCheck isProtected = systemProtectionCheck());

    bool owns(const std::string& path) override;

    // SfcIsFileProtected from sfc.dll; false for every file where it is missing.
    static ProtectionCheck systemProtectionCheck();
    // Whether an ESE database (a file named *.edb) lies in the folder.
    static bool folderHoldsDatabase(const std::string& folder);

  private:
    WindowsOwnedPaths m_paths;
    ProtectionCheck m_isProtected;
};

}  // namespace zmk
