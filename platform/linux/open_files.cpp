/*
 * Finds the files that other processes have open or mapped, by device and inode, with one pass
 * over the numeric folders under procRoot. For each process, addOpenDescriptors follows every fd
 * entry to its file and addMappedFiles reads the maps lines, both appending to one vector that
 * FilesInUse receives. A process that cannot be opened or read adds nothing.
 */
#include "platform/linux/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace zmk {
namespace {

using Identities = std::vector<std::pair<std::uint64_t, std::uint64_t>>;

// Only all-digit names such as "1234" count; "self" and the empty name do not.
bool isProcessNumber(const char* name)
{
    if (*name == '\0')
        return false;
    for (const char* c = name; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9')
            return false;
    }
    return true;
}

// The open descriptors of one process, each followed to its file. Only
// regular files matter: a cleaning deletes nothing else.
void addOpenDescriptors(int processFolder, Identities& found)
{
    // Fails, and the process adds nothing, when the user may not read it or it has already ended.
    const int fdFolder = ::openat(processFolder, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder < 0)
        return;
    // On success the DIR owns fdFolder and closedir closes it; on failure it has to be closed
    // here.
    DIR* listing = ::fdopendir(fdFolder);
    if (listing == nullptr) {
        ::close(fdFolder);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        // Only "." and ".." start with a dot; descriptor entries are numbers.
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        // Without AT_SYMLINK_NOFOLLOW the stat follows the fd link to the open file; pipes and
        // sockets fail S_ISREG.
        if (::fstatat(fdFolder, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode))
            found.emplace_back(static_cast<std::uint64_t>(info.st_dev),
                               static_cast<std::uint64_t>(info.st_ino));
    }
    ::closedir(listing);
}

// The mapped files of one process: "address perms offset major:minor inode path".
void addMappedFiles(int processFolder, Identities& found)
{
    const int fd = ::openat(processFolder, "maps", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    FILE* maps = ::fdopen(fd, "r");
    if (maps == nullptr) {
        ::close(fd);
        return;
    }
    char line[4096];
    std::uint64_t lastDevice = 0;
    std::uint64_t lastInode = 0;
    while (std::fgets(line, sizeof line, maps) != nullptr) {
        unsigned major = 0;
        unsigned minor = 0;
        unsigned long long inode = 0;
        // Skips address, permissions and offset, then reads the device in hex and the inode in
        // decimal: "08:01 1234" gives major 8, minor 1, inode 1234. Anonymous mappings have inode
        // 0 and are skipped.
        if (std::sscanf(line, "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) != 3 || inode == 0)
            continue;
        const std::uint64_t device = makedev(major, minor);
        // A mapped file mostly lies in several regions one after another.
        if (device == lastDevice && inode == lastInode)
            continue;
        lastDevice = device;
        lastInode = inode;
        found.emplace_back(device, inode);
    }
    std::fclose(maps);
}

}  // namespace

FilesInUse readFilesInUse(const std::string& procRoot, int ownPid)
{
    Identities found;
    const int procFd = ::open(procRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0)
        return {};
    DIR* processes = ::fdopendir(procFd);
    if (processes == nullptr) {
        ::close(procFd);
        return {};
    }
    const std::string own = std::to_string(ownPid);
    while (const dirent* entry = ::readdir(processes)) {
        // The own process is compared by its number as text.
        if (!isProcessNumber(entry->d_name) || own == entry->d_name)
            continue;
        const int processFolder = ::openat(procFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (processFolder < 0)
            continue;
        addOpenDescriptors(processFolder, found);
        addMappedFiles(processFolder, found);
        ::close(processFolder);
    }
    ::closedir(processes);
    return FilesInUse(std::move(found));
}

}  // namespace zmk
