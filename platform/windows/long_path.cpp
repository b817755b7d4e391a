#include "platform/windows/long_path.h"

#include <windows.h>

#include "common/wide_text.h"

namespace zmk::win {

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool isDrivePath(const std::wstring& path)
{
    return path.size() >= 3 && path[1] == L':' && isSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isUncPath(const std::wstring& path)
{
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] != L'?' &&
           path[2] != L'.';
}

// Resolves "." and "..", and turns "/" into "\", which the prefixed form no longer does.
std::wstring fullPath(const std::wstring& path)
{
    std::wstring result(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(result.size()), result.data(), nullptr);
    if (length >= result.size()) {
        result.resize(length);
        length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(result.size()), result.data(), nullptr);
    }
    if (length == 0 || length >= result.size()) {
        return path;
    }
    result.resize(length);
    return result;
}

}  // namespace

std::wstring extendedPath(const std::string& path)
{
    std::wstring wide = widen(path);
    if (isDrivePath(wide)) {
        return L"\\\\?\\" + fullPath(wide);
    }
    if (isUncPath(wide)) {
        return L"\\\\?\\UNC\\" + fullPath(wide).substr(2);
    }
    return wide;
}

}  // namespace zmk::win
