/*
 * Decides whether a path belongs to Windows by asking two sources in turn. The first is
 * WindowsOwnedPaths, given this file's probe for ESE databases. The second is a file-protection
 * check loaded from sfc.dll. The probe searches for *.edb entries through the extended-length form
 * of the folder.
 */
#include "platform/windows/windows_owned_files.h"

#include <windows.h>

#include "common/case_fold.h"
#include "common/wide_text.h"
#include "platform/windows/long_path.h"
#include "platform/windows/unique_handles.h"

namespace zmk {

WindowsOwnedFiles::WindowsOwnedFiles(std::string windowsFolder, ProtectionCheck isProtected)
    : m_paths(windowsFolder, folderHoldsDatabase), m_isProtected(std::move(isProtected))
{
}

bool WindowsOwnedFiles::owns(const std::string& path)
{
    // The path classes answer first. The protection check runs only when they decline and a check
    // exists, so an empty check leaves the classes alone.
    return m_paths.owns(path) || (m_isProtected && m_isProtected(widen(path)));
}

WindowsOwnedFiles::ProtectionCheck WindowsOwnedFiles::systemProtectionCheck()
{
    using SfcIsFileProtectedFunction = BOOL(WINAPI*)(HANDLE, LPCWSTR);
    HMODULE library = LoadLibraryW(L"sfc.dll");
    if (library == nullptr)
        return {};
    const auto check = reinterpret_cast<SfcIsFileProtectedFunction>(
        reinterpret_cast<void*>(GetProcAddress(library, "SfcIsFileProtected")));
    if (check == nullptr)
        return {};
    // The library stays loaded for the life of the program.
    return [check](const std::wstring& path) { return check(nullptr, path.c_str()) != FALSE; };
}

bool WindowsOwnedFiles::folderHoldsDatabase(const std::string& folder)
{
    std::wstring pattern = win::extendedPath(folder);
    if (!pattern.empty() && pattern.back() != L'\\')
        pattern += L'\\';
    pattern += L"*.edb";
    WIN32_FIND_DATAW data;
    HANDLE handle =
        FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    // A failed search gives INVALID_HANDLE_VALUE rather than null. Mapping it to null lets the
    // owner close only a real handle and makes the test below work.
    const win::UniqueFindHandle find(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
    if (!find)
        return false;
    // The pattern also takes a name whose short form ends so ("x.edbx").
    do {
        const std::string name = narrow(data.cFileName);
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && name.size() > 4 &&
            equalsIgnoreCase(std::string_view(name).substr(name.size() - 4), ".edb"))
            return true;
    } while (FindNextFileW(find.get(), &data));
    return false;
}

}  // namespace zmk
