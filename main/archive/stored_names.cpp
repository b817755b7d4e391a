#include "main/archive/stored_names.h"

#include <cstdio>

#include "common/paths.h"
#include "common/text_encoding.h"

namespace zmk::archive {

namespace {

constexpr bool kWindowsNames =
#ifdef _WIN32
    true;
#else
    false;
#endif

bool hasParentComponent(std::string_view name)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isPathSeparator(name[i])) {
            if (name.substr(start, i - start) == "..")
                return true;
            start = i + 1;
        }
    }
    return false;
}

bool isUnsafe(std::string_view name)
{
    if (name.empty() || isPathSeparator(name.back()) || name.find('\0') != std::string_view::npos ||
        hasParentComponent(name))
        return true;
    if (kWindowsNames) {
        const std::size_t colon = name.find(':', 2);
        return colon != std::string_view::npos;
    }
    return false;
}

// The stored path without its drive and leading separators.
std::string_view withoutRoot(std::string_view name)
{
    if (kWindowsNames && name.size() >= 2 && name[1] == ':')
        name.remove_prefix(2);
    while (!name.empty() && isPathSeparator(name.front()))
        name.remove_prefix(1);
    return name;
}

}  // namespace

std::string listedName(std::string_view fullPath)
{
    std::string name(fullPath);
    if (kWindowsNames) {
        for (char& c : name) {
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

std::string toStoredText(std::string_view text)
{
    return kWindowsNames ? utf8ToWindows1250(text) : std::string(text);
}

std::string fromStoredText(std::string_view bytes)
{
    return kWindowsNames ? windows1250ToUtf8(bytes) : std::string(bytes);
}

std::optional<std::string> restoreRelativePath(std::string_view storedName, bool intoFolder, bool fullPath)
{
    if (isUnsafe(storedName))
        return std::nullopt;
    if (!intoFolder)
        return std::string(storedName);
    return fullPath ? std::string(withoutRoot(storedName)) : fileNameOf(storedName);
}

std::string volumeDigits(int volume)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", volume % 1000);
    return digits;
}

std::string volumePath(std::string_view archivePath, int volume)
{
    std::size_t nameStart = archivePath.size();
    while (nameStart > 0 && !isPathSeparator(archivePath[nameStart - 1]) &&
           !(kWindowsNames && archivePath[nameStart - 1] == ':'))
        --nameStart;
    const std::size_t dot = archivePath.rfind('.');
    const std::size_t stem = dot != std::string_view::npos && dot >= nameStart ? dot : archivePath.size();
    return std::string(archivePath.substr(0, stem)) + "." + volumeDigits(volume);
}

}  // namespace zmk::archive
