#include "platform/windows/long_path.h"

#include <algorithm>
#include <string_view>
#include <vector>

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

std::wstring extendedPath(const std::string& path)
{
    std::wstring wide = widen(path);
    if (isDrivePath(wide)) {
        return normalised(L"\\\\?\\" + wide.substr(0, 2) + L"\\", std::wstring_view(wide).substr(3));
    }
    if (isUncPath(wide)) {
        // The server and the share are the root of a network path.
        const std::wstring_view rest = std::wstring_view(wide).substr(2);
        std::size_t rootEnd = 0;
        for (int separators = 0; rootEnd < rest.size(); ++rootEnd) {
            if (isSeparator(rest[rootEnd]) && ++separators == 2)
                break;
        }
        std::wstring root = L"\\\\?\\UNC\\" + std::wstring(rest.substr(0, rootEnd));
        std::replace(root.begin(), root.end(), L'/', L'\\');
        return normalised(root + L"\\", rest.substr(std::min(rootEnd + 1, rest.size())));
    }
    return wide;
}

}  // namespace zmk::win
