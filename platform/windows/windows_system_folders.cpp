/*
 * Finds the program folder, the per-user data folder, the scan root and the browser cache through
 * Win32 and shell calls. Each is returned as UTF-8 ending in a backslash.
 */
#include "platform/windows/windows_system_folders.h"

#include <windows.h>

#include <shlobj.h>

#include "common/wide_text.h"

namespace zmk {

namespace {

std::string withSeparator(std::wstring folder)
{
    if (folder.empty()) {
        return {};
    }
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    return narrow(folder);
}

std::wstring shellFolder(int csidl)
{
    wchar_t path[MAX_PATH];
    // A failed lookup gives empty text, which withSeparator keeps empty.
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path))) {
        return {};
    }
    return path;
}

}  // namespace

std::string WindowsSystemFolders::programFolder()
{
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        // A full buffer means the name was cut.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        // The buffer doubles (260, 520, 1040...) until the whole name fits.
        path.resize(path.size() * 2);
    }
    // Keeps everything up to and including the last backslash. With none, npos + 1 wraps to zero
    // and the result is empty.
    return narrow(path.substr(0, path.find_last_of(L'\\') + 1));
}

std::string WindowsSystemFolders::userDataFolder()
{
    const std::wstring localAppData = shellFolder(CSIDL_LOCAL_APPDATA);
    return localAppData.empty() ? std::string{} : withSeparator(localAppData) + "Zamiatek\\";
}

std::string WindowsSystemFolders::defaultScanRoot()
{
    wchar_t windowsFolder[MAX_PATH];
    const UINT length = GetSystemWindowsDirectoryW(windowsFolder, MAX_PATH);
    // Anything but a drive-letter path, such as a UNC folder or a failed call, falls back to C:\.
    if (length < 2 || length >= MAX_PATH || windowsFolder[1] != L':') {
        return "C:\\";
    }
    return narrow(std::wstring{windowsFolder[0], L':', L'\\'});
}

std::string WindowsSystemFolders::browserCacheFolder()
{
    return withSeparator(shellFolder(CSIDL_INTERNET_CACHE));
}

}  // namespace zmk
