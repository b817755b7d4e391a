#include "main/archive/stored_names.h"

#include <cstdio>
#include <vector>

#include "common/text_encoding.h"

namespace zmk::archive {

namespace {

bool isSeparatorOn(char c, NameSystem system)
{
    return c == '/' || (system == NameSystem::Windows && c == '\\');
}

bool hasDrive(std::string_view name)
{
    const char letter = static_cast<char>(name.empty() ? 0 : name[0] | 0x20);
    return name.size() >= 2 && name[1] == ':' && letter >= 'a' && letter <= 'z';
}

// A-Z lower-cased, as Windows builds store names.
std::string foldAscii(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool looksLikeLinuxName(std::string_view name)
{
    return !name.empty() && name.front() == '/';
}

bool looksLikeWindowsName(std::string_view name)
{
    return !looksLikeLinuxName(name) && (hasDrive(name) || name.find('\\') != std::string_view::npos);
}

// The components of a name between its separators, empty ones left out.
std::vector<std::string_view> componentsOf(std::string_view name, NameSystem system)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparatorOn(name[i], system)) {
            if (i > start)
                parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// Refused everywhere: an empty name, one ending in a separator (it names a
// folder), a zero byte, and a "." or ".." component.
bool isUnsafeOn(std::string_view name, NameSystem system)
{
    if (name.empty() || isSeparatorOn(name.back(), system) || name.find('\0') != std::string_view::npos)
        return true;
    for (const std::string_view part : componentsOf(name, system)) {
        if (part == "." || part == "..")
            return true;
    }
    return false;
}

// A native name's path without its drive and leading separators. The
// format's own rule cuts the first three characters, the drive "c:\"; on a
// UNC name that would cut into the server's name ("\\srv\share\f" would
// become "rv\share\f"), so the drive and every leading separator go instead:
// "\\srv\share\f" is "srv\share\f" below the target.
std::string_view withoutRoot(std::string_view name, NameSystem system)
{
    if (system == NameSystem::Windows && hasDrive(name))
        name.remove_prefix(2);
    while (!name.empty() && isSeparatorOn(name.front(), system))
        name.remove_prefix(1);
    return name;
}

// Where the file name of a path starts: after its last separator or, on
// Windows, after a drive's colon.
std::size_t fileNameStart(std::string_view path, NameSystem system)
{
    std::size_t start = path.size();
    while (start > 0 && !isSeparatorOn(path[start - 1], system) &&
           !(system == NameSystem::Windows && path[start - 1] == ':'))
        --start;
    return start;
}

std::string nativeRelativePath(std::string_view name, bool fullPath, NameSystem system)
{
    if (fullPath)
        return std::string(withoutRoot(name, system));
    return std::string(name.substr(fileNameStart(name, system)));
}

// A Windows name's folders as Linux folders: the drive is a first folder and
// a UNC name (also in its "\\?\UNC\" form) starts with its server.
std::vector<std::string_view> windowsNameComponents(std::string_view name)
{
    for (const std::string_view prefix : {"\\\\?\\unc\\", "\\\\?\\", "\\\\.\\"}) {
        if (name.size() >= prefix.size() && foldAscii(name.substr(0, prefix.size())) == prefix) {
            name.remove_prefix(prefix.size());
            break;
        }
    }
    std::vector<std::string_view> parts;
    if (hasDrive(name)) {
        parts.push_back(name.substr(0, 1));
        name.remove_prefix(2);
    }
    for (const std::string_view part : componentsOf(name, NameSystem::Windows))
        parts.push_back(part);
    return parts;
}

// A Linux name's component as a Windows name can hold it: a line break is
// first written as the ID list has it ("\n", "\r"), then every character a
// Windows name cannot hold (:*?"<>|\ and control characters), and the dots
// and blanks at its end, become "_". A list, which has only the ID list's
// text, shows the name a restore writes: "nowa\nlinia" is "nowa_nlinia" either
// way.
std::string windowsSafeComponent(std::string_view part)
{
    static constexpr std::string_view kForbidden = ":*?\"<>|\\";
    std::string safe = idListText(part);
    for (char& c : safe) {
        if (static_cast<unsigned char>(c) < 0x20 || kForbidden.find(c) != std::string_view::npos)
            c = '_';
    }
    for (std::size_t i = safe.size(); i > 0 && (safe[i - 1] == '.' || safe[i - 1] == ' '); --i)
        safe[i - 1] = '_';
    return safe;
}

// A Linux name read on Windows: each component on its own, UTF-8 where it is
// valid and code page 1250 otherwise, as a Linux folder's names are made one
// by one (a Latin-2 file name garbles neither its folder nor its neighbours).
std::string decodedPartByPart(std::string_view bytes)
{
    if (isValidUtf8(bytes))
        return std::string(bytes);  // and so is every part
    std::string text;
    for (std::size_t start = 0;;) {
        const std::size_t slash = bytes.find('/', start);
        text += fromStoredText(bytes.substr(start, slash - start));
        if (slash == std::string_view::npos)
            return text;
        text += '/';
        start = slash + 1;
    }
}

std::string foreignRelativePath(std::string_view name, bool fullPath, NameSystem system)
{
    std::vector<std::string> parts;
    if (system == NameSystem::Linux) {
        for (const std::string_view part : windowsNameComponents(name))
            parts.emplace_back(part);
    } else {
        for (const std::string_view part : componentsOf(name, NameSystem::Linux))
            parts.push_back(windowsSafeComponent(part));
    }
    if (parts.empty())
        return {};
    if (!fullPath)
        return parts.back();
    std::string path;
    for (const std::string& part : parts) {
        if (!path.empty())
            path += system == NameSystem::Windows ? '\\' : '/';
        path += part;
    }
    return path;
}

}  // namespace

NameSystem thisSystem()
{
#ifdef _WIN32
    return NameSystem::Windows;
#else
    return NameSystem::Linux;
#endif
}

std::string listedName(std::string_view fullPath)
{
    return thisSystem() == NameSystem::Windows ? foldAscii(fullPath) : std::string(fullPath);
}

std::string toStoredText(std::string_view text)
{
    if (thisSystem() == NameSystem::Linux)
        return std::string(text);
    // Code page 1250 where it holds the whole text and reads back as itself;
    // otherwise UTF-8, which a reader takes first.
    std::string ansi = utf8ToWindows1250(text);
    if (fitsWindows1250(text) && (ansi == text || !isValidUtf8(ansi)))
        return ansi;
    return std::string(text);
}

std::string fromStoredText(std::string_view bytes)
{
    return isValidUtf8(bytes) ? std::string(bytes) : windows1250ToUtf8(bytes);
}

StoredName readStoredName(std::string_view bytes, NameSystem reader)
{
    if (reader == NameSystem::Windows) {
        // A Linux name was made a folder at a time; a Windows build chose one
        // code for the whole of its own names.
        if (looksLikeLinuxName(bytes))
            return {decodedPartByPart(bytes), true};
        return {fromStoredText(bytes), false};
    }
    if (looksLikeWindowsName(bytes))
        return {fromStoredText(bytes), true};
    return {std::string(bytes), false};
}

std::optional<std::string> restoreRelativePath(const StoredName& name, bool intoFolder, bool fullPath,
                                               NameSystem reader)
{
    const NameSystem other = reader == NameSystem::Windows ? NameSystem::Linux : NameSystem::Windows;
    if (isUnsafeOn(name.text, name.foreign ? other : reader))
        return std::nullopt;
    // A colon past a Windows drive names a stream, or a drive in the middle.
    if (!name.foreign && reader == NameSystem::Windows && name.text.find(':', 2) != std::string::npos)
        return std::nullopt;
    // The drive cut off, what is left is checked again: "c:..\x" holds no ".."
    // component until then.
    if (!intoFolder) {
        const std::string_view rest = name.foreign ? std::string_view(name.text) : withoutRoot(name.text, reader);
        if (!rest.empty() && isUnsafeOn(rest, name.foreign ? other : reader))
            return std::nullopt;
        return name.text;
    }
    std::string relative = name.foreign ? foreignRelativePath(name.text, fullPath, reader)
                                        : nativeRelativePath(name.text, fullPath, reader);
    if (isUnsafeOn(relative, reader))
        return std::nullopt;
    return relative;
}

std::string idListText(std::string_view name)
{
    if (name.find('\n') == std::string_view::npos && name.find('\r') == std::string_view::npos)
        return std::string(name);
    std::string text;
    text.reserve(name.size());
    for (const char c : name) {
        if (c == '\n')
            text += "\\n";
        else if (c == '\r')
            text += "\\r";
        else
            text += c;
    }
    return text;
}

std::string_view keptForeignBytes(std::string_view stored, bool fullPath, NameSystem reader)
{
    if (fullPath)
        return stored;
    const auto parts =
        reader == NameSystem::Linux ? windowsNameComponents(stored) : componentsOf(stored, NameSystem::Linux);
    return parts.empty() ? stored : parts.back();
}

std::string shownName(std::string_view idListName, NameSystem reader)
{
    const StoredName name = readStoredName(idListName, reader);
    if (!name.foreign)
        return name.text;
    return restoreRelativePath(name, true, true, reader).value_or(name.text);
}

std::string volumeDigits(int volume)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", volume % 1000);
    return digits;
}

std::string volumePath(std::string_view archivePath, int volume)
{
    const std::size_t nameStart = fileNameStart(archivePath, thisSystem());
    const std::size_t dot = archivePath.rfind('.');
    const std::size_t stem = dot != std::string_view::npos && dot >= nameStart ? dot : archivePath.size();
    return std::string(archivePath.substr(0, stem)) + "." + volumeDigits(volume);
}

}  // namespace zmk::archive
