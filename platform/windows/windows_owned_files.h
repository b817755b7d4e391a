#pragma once

#include <functional>
#include <string>

#include "platform/system_owned_files.h"

namespace zmk {

// The files Windows protects: those its file protection names
// (SfcIsFileProtected), and everything in its component store
// (%WINDIR%\WinSxS), which it manages itself.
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

  private:
    std::string m_componentStore;  // %WINDIR%\WinSxS\, as the walk spells paths
    ProtectionCheck m_isProtected;
};

}  // namespace zmk
