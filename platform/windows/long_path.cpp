#include "platform/windows/long_path.h"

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
