#include "platform/windows/windows_owned_files.h"

#include <windows.h>

#include "common/case_fold.h"
#include "common/paths.h"
#include "common/wide_text.h"

namespace zmk {

WindowsOwnedFiles::WindowsOwnedFiles(std::string windowsFolder, ProtectionCheck isProtected)
    : m_isProtected(std::move(isProtected))
{
    if (!windowsFolder.empty())
        m_componentStore = withTrailingSeparator(std::move(windowsFolder)) + "WinSxS\\";
}

bool WindowsOwnedFiles::owns(const std::string& path)
{
    if (!m_componentStore.empty() && path.size() > m_componentStore.size() &&
        equalsIgnoreCase(std::string_view(path).substr(0, m_componentStore.size()), m_componentStore))
        return true;
    return m_isProtected && m_isProtected(widen(path));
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

}  // namespace zmk
