#include "platform/windows/long_path.h"

#include <windows.h>

#include <string_view>
#include <vector>

#include "common/wide_text.h"

namespace zmk::win {

namespace {

bool isSeparator(wchar_t c)
{
    return c == L'\\' || c == L'/';
}

bool hasDrive(std::wstring_view path)
{
    return path.size() >= 2 && path[1] == L':' &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

bool isDrivePath(std::wstring_view path)
{
    return hasDrive(path) && path.size() >= 3 && isSeparator(path[2]);
}

bool isUncPath(std::wstring_view path)
{
    return path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && path[2] != L'?' &&
           path[2] != L'.';
}

// "\\?\" and "\\.\" paths go to the system as they are.
bool isPrefixedPath(std::wstring_view path)
{
    return path.size() >= 4 && isSeparator(path[0]) && isSeparator(path[1]) &&
           (path[2] == L'?' || path[2] == L'.') && isSeparator(path[3]);
}

// A wide text that a system call fills: it is called with the space it asked
// for until the text fits (the current folder may change in between).
template <typename Call>
std::wstring systemText(Call call)
{
    std::wstring text;
    for (DWORD size = call(0, nullptr); size > 0;) {
        text.resize(size);
        const DWORD length = call(size, text.data());
        if (length < size) {
            text.resize(length);
            return text;
        }
        size = length;
    }
    return {};
}

std::wstring currentFolder()
{
    return systemText([](DWORD size, wchar_t* buffer) { return GetCurrentDirectoryW(size, buffer); });
}

// The folder the process last stood in on a drive, or its root. The system
// expands a bare drive ("D:"), which holds no name it could change.
std::wstring currentFolderOfDrive(wchar_t letter)
{
    const wchar_t drive[] = {letter, L':', L'\0'};
    return systemText(
        [&](DWORD size, wchar_t* buffer) { return GetFullPathNameW(drive, size, buffer, nullptr); });
}

// The drive ("C:") or share ("\\srv\dz") a folder's path starts with.
std::wstring_view rootOf(std::wstring_view folder)
{
    if (hasDrive(folder))
        return folder.substr(0, 2);
    if (folder.size() < 3 || !isSeparator(folder[0]) || !isSeparator(folder[1]))
        return {};
    std::size_t end = 2;
    for (int part = 0; part < 2; ++part) {
        while (end < folder.size() && !isSeparator(folder[end]))
            ++end;
        if (part == 0 && end < folder.size())
            ++end;
    }
    return folder.substr(0, end);
}

std::wstring joined(std::wstring folder, std::wstring_view rest)
{
    if (!folder.empty() && !isSeparator(folder.back()))
        folder += L'\\';
    return folder += rest;
}

// Resolves "." and ".." and turns "/" into "\\", which the prefixed form no
// longer does, by the text alone: every other name stays exactly as it is, so
// that a name ending in a dot or a blank, or one that is also a device's
// ("aux.tmp", "nul"), names the file and not what the system's own
// normalisation would make of it. root is the part ".." never leaves.
std::wstring normalised(const std::wstring& root, std::wstring_view rest)
{
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isSeparator(rest[i]))
            continue;
        const std::wstring_view part = rest.substr(start, i - start);
        start = i + 1;
        if (part.empty() || part == L".")
            continue;
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::wstring result = root;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            result += L'\\';
        result += parts[i];
    }
    if (!parts.empty() && isSeparator(rest.back()))
        result += L'\\';
    return result;
}

}  // namespace

std::wstring absolutePath(std::wstring path)
{
    if (path.empty() || isPrefixedPath(path) || isDrivePath(path) || isUncPath(path))
        return path;
    if (hasDrive(path))
        return joined(currentFolderOfDrive(path[0]), std::wstring_view(path).substr(2));
    const std::wstring current = currentFolder();
    if (isSeparator(path[0]))
        return std::wstring(rootOf(current)) += path;
    return joined(current, path);
}

std::wstring extendedPath(const std::string& path)
{
    const std::wstring wide = absolutePath(widen(path));
    if (isDrivePath(wide)) {
        return normalised(L"\\\\?\\" + wide.substr(0, 2) + L"\\", std::wstring_view(wide).substr(3));
    }
    if (isUncPath(wide)) {
        // The server and the share are the root of a network path; ".." never
        // climbs above them.
        std::wstring_view rest = std::wstring_view(wide).substr(2);
        std::wstring root = L"\\\\?\\UNC";
        for (int part = 0; part < 2 && !rest.empty(); ++part) {
            while (!rest.empty() && isSeparator(rest.front()))
                rest.remove_prefix(1);
            std::size_t end = 0;
            while (end < rest.size() && !isSeparator(rest[end]))
                ++end;
            if (end == 0)
                break;
            root += L'\\';
            root += rest.substr(0, end);
            rest.remove_prefix(end);
        }
        return normalised(root + L'\\', rest);
    }
    return wide;
}

}  // namespace zmk::win
