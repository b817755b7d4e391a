/*
 * Builds the Win32 platform and, on each call, a new owner of system files rooted at the Windows
 * folder.
 */
#include "platform/windows/windows_platform.h"

#include <windows.h>

#include "common/wide_text.h"
#include "platform/windows/windows_owned_files.h"

namespace zmk {

std::shared_ptr<SystemOwnedFiles> WindowsPlatform::systemOwnedFiles()
{
    wchar_t windowsFolder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windowsFolder, MAX_PATH);
    // A zero or too-long length gives empty text, so only the owned-path classes that lie anywhere
    // apply.
    const std::string folder = length > 0 && length < MAX_PATH ? narrow(std::wstring(windowsFolder, length)) : "";
    return std::make_shared<WindowsOwnedFiles>(folder);
}

std::unique_ptr<Platform> createNativePlatform()
{
    return std::make_unique<WindowsPlatform>();
}

}  // namespace zmk
