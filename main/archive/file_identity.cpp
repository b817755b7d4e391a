/*
 * Reads a file's device and index from the system: through an attribute-only handle on Windows, by
 * stat elsewhere.
 */
#include "main/archive/file_identity.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/long_path.h"
#else
#include <sys/stat.h>
#endif

namespace zmk::archive {

#ifdef _WIN32

std::optional<FileIdentity> fileIdentityOf(const std::string& path)
{
    // Asking only for attributes and sharing everything lets files other programs hold open be
    // identified. Backup semantics lets folders be opened too.
    HANDLE file = CreateFileW(win::extendedPath(path).c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    const bool known = GetFileInformationByHandle(file, &info) != 0;
    // The handle is closed before the result is checked, so it is closed on failure as well.
    CloseHandle(file);
    if (!known)
        return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

#else

std::optional<FileIdentity> fileIdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return std::nullopt;
    return FileIdentity{static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino)};
}

#endif

}  // namespace zmk::archive
