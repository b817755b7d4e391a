/*
 * readDatabaseFolder reads each file of kUpdatedFiles whole, stopping at the first failure, then
 * notes which of kUserFiles are present; ownProgramFile gives the path of the running program.
 */
#include "dbupdate/database_folder.h"

#include <filesystem>
#include <system_error>

#include "common/file_io.h"
#include "dbupdate/database_files.h"

#ifdef _WIN32
#include <windows.h>

#include "common/wide_text.h"
#endif

namespace zmk::dbupdate {

DatabaseFolderReading readDatabaseFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    DatabaseFolderReading reading;
    for (const std::string_view name : kUpdatedFiles) {
        const fs::path path = filesystemPath(folder) / filesystemPath(name);
        std::error_code error;
        // A folder or an unreadable entry fails is_regular_file and so counts as missing.
        auto bytes = fs::is_regular_file(path, error) ? readWholeFile(utf8Path(path)) : std::nullopt;
        if (!bytes) {
            // Cleared so that an error never comes with part of the files.
            reading.files.clear();
            reading.error = "Brak pliku bazy " + std::string(name) + " w folderze " + folder + ".";
            return reading;
        }
        reading.files.push_back({std::string(name), std::move(*bytes)});
    }
    for (const std::string_view name : kUserFiles) {
        std::error_code error;
        // An error here counts as absent.
        if (fs::exists(filesystemPath(folder) / filesystemPath(name), error))
            reading.leftOut.emplace_back(name);
    }
    return reading;
}

std::string ownProgramFile()
{
#ifdef _WIN32
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        // A length equal to the buffer means the path was cut off: the buffer doubles and the call
        // repeats.
        if (length < path.size()) {
            path.resize(length);
            return narrow(path);
        }
        path.resize(path.size() * 2);
    }
#else
    return "/proc/self/exe";
#endif
}

}  // namespace zmk::dbupdate
