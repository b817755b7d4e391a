#include "platform/windows_owned_paths.h"

#include <algorithm>
#include <utility>

#include "common/case_fold.h"

namespace zmk {
namespace {

// Below %WINDIR%, in key form: every file below each of them is the system's.
constexpr std::string_view kOwnedFolders[] = {
    "winsxs",                             // the component store
    "system32\\config",                   // the registry's hives and logs, the system's profile
    "system32\\smi\\store",               // the settings store's hive
    "system32\\spool\\printers",          // print jobs the spooler still holds
    "system32\\logfiles\\wmi\\rtbackup",  // buffers of the running trace sessions
    // The databases of the system's services, with their logs and checkpoints
    // (ESE, and the transaction service's log); some are not named *.edb.
    "system32\\msdtc",
    "system32\\dhcp",
    "system32\\wins",
    "system32\\sru",
    "system32\\logfiles\\sum",
    "system32\\catroot2",
    "ntds",
    "softwaredistribution\\datastore",
    "security\\database",
};

// A registry hive known by its name; in the folder of that name only, when one is given.
struct HiveName {
    std::string_view folder;
    std::string_view name;
};
constexpr HiveName kHiveNames[] = {
    {"", "ntuser.dat"},            // a user's profile
    {"", "ntuser.man"},            // a mandatory profile
    {"", "usrclass.dat"},          // a user's classes
    {"boot", "bcd"},               // the boot configuration
    {"settings", "settings.dat"},  // an app's settings
};

// What follows a hive's name in the name of the hive itself, of one of its
// logs (".LOG", ".LOG1", ...) or of its transaction files ("{guid}.TM.blf").
bool isHiveSuffix(std::string_view rest)
{
    return rest.empty() || rest.starts_with(".log") || rest.starts_with('{');
}

bool isHiveOrItsLog(std::string_view name, std::string_view folderName)
{
    // Only the registry keeps dual logs.
    if (name.ends_with(".log1") || name.ends_with(".log2"))
        return true;
    for (const HiveName& hive : kHiveNames)
        if ((hive.folder.empty() || hive.folder == folderName) && name.starts_with(hive.name) &&
            isHiveSuffix(name.substr(hive.name.size())))
            return true;
    // Amcache.hve, Syscache.hve and the other hives of that extension.
    constexpr std::string_view kHiveExtension = ".hve";
    for (std::size_t at = name.find(kHiveExtension, 1); at != std::string_view::npos;
         at = name.find(kHiveExtension, at + 1))
        if (isHiveSuffix(name.substr(at + kHiveExtension.size())))
            return true;
    return false;
}

// The names an ESE database keeps beside itself: the databases, logs,
// reserve logs, checkpoints and their older names.
bool isDatabaseFileName(std::string_view name)
{
    if (name.starts_with("edb") || name.starts_with("j50"))
        return true;
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    return extension == "edb" || extension == "log" || extension == "chk" || extension == "jrs";
}

std::string_view lastPartOf(std::string_view key)
{
    const std::size_t separator = key.rfind('\\');
    return separator == std::string_view::npos ? key : key.substr(separator + 1);
}

}  // namespace

std::string windowsPathKey(std::string_view path)
{
    std::string text = foldCase(path);
    std::replace(text.begin(), text.end(), '/', '\\');
    std::string_view rest = text;
    std::string key;
    std::size_t fixedParts = 0;  // the parts ".." never leaves: a drive, or a server and its share
    if (rest.starts_with("\\\\?\\unc\\")) {
        key = "\\\\";
        rest.remove_prefix(8);
        fixedParts = 2;
    } else if (rest.starts_with("\\\\?\\") || rest.starts_with("\\\\.\\") || rest.starts_with("\\??\\")) {
        rest.remove_prefix(4);
    } else if (rest.starts_with("\\\\")) {
        key = "\\\\";
        rest.remove_prefix(2);
        fixedParts = 2;
    }
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '\\')
            continue;
        const std::string_view part = rest.substr(start, i - start);
        start = i + 1;
        if (parts.empty() && fixedParts == 0 && part.size() == 2 && part[1] == ':')
            fixedParts = 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (parts.size() > fixedParts)
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            key += '\\';
        key += parts[i];
    }
    return key;
}

WindowsOwnedPaths::WindowsOwnedPaths(std::string_view windowsFolder, DatabaseQuery folderHoldsDatabase)
    : m_folderHoldsDatabase(std::move(folderHoldsDatabase))
{
    if (windowsFolder.empty())
        return;
    const std::string windows = windowsPathKey(windowsFolder) + '\\';
    for (const std::string_view folder : kOwnedFolders)
        m_ownedFolders.push_back(windows + std::string(folder) + '\\');
}

bool WindowsOwnedPaths::owns(std::string_view path)
{
    const std::string key = windowsPathKey(path);
    for (const std::string& folder : m_ownedFolders)
        if (key.size() > folder.size() && key.starts_with(folder))
            return true;
    const std::size_t separator = key.rfind('\\');
    const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
    const std::string_view name = std::string_view(key).substr(nameStart);
    const std::string folder = key.substr(0, nameStart == 0 ? 0 : separator);
    if (isHiveOrItsLog(name, lastPartOf(folder)))
        return true;
    return isDatabaseFileName(name) && inDatabaseFolder(path, folder);
}

bool WindowsOwnedPaths::inDatabaseFolder(std::string_view path, const std::string& folderKey)
{
    if (!m_folderHoldsDatabase)
        return false;
    if (const auto known = m_databaseFolders.find(folderKey); known != m_databaseFolders.end())
        return known->second;
    const std::size_t separator = path.find_last_of("\\/");
    const std::string folder(path.substr(0, separator == std::string_view::npos ? 0 : separator));
    const bool holds = m_folderHoldsDatabase(folder);
    m_databaseFolders.emplace(folderKey, holds);
    return holds;
}

}  // namespace zmk
