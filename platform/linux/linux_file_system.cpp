#include "platform/linux/linux_file_system.h"

#include "platform/linux/entry_stat.h"
#include "platform/linux/file_time.h"
#include "platform/linux/open_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

namespace zmk {
namespace {

std::string baseName(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    return trimmed.substr(trimmed.find_last_of('/') + 1);
}

bool statFollowing(const std::string& path, struct stat& info)
{
    return ::stat(path.c_str(), &info) == 0;
}

// A descriptor that closes itself.
class OwnedFd {
  public:
    explicit OwnedFd(int fd) : m_fd(fd) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }
    void release() { m_fd = -1; }

  private:
    int m_fd;
};

// A folder is gone or has become something else: the path no longer leads
// where it did.
bool pathNoLongerLeads(int error)
{
    return error == ENOENT || error == ENOTDIR || error == ELOOP;
}

bool sameAsSeen(const FolderEntry& now, const std::optional<SeenFile>& seen)
{
    return !seen || unchangedSince(*seen, seenFileOf(now));
}

}  // namespace

bool LinuxFileSystem::listFolder(const std::string& folder,
                                 const std::function<void(const FolderEntry&)>& onEntry)
{
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    const int dirFd = ::dirfd(dir);
    errno = 0;
    while (const dirent* item = ::readdir(dir)) {
        const std::string name = item->d_name;
        if (name == "." || name == "..")
            continue;
        // An entry that vanished between listing and describing is skipped.
        if (auto entry = describeAt(dirFd, item->d_name, name))
            onEntry(*entry);
        errno = 0;
    }
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

std::optional<FolderEntry> LinuxFileSystem::describe(const std::string& path)
{
    return describeAt(AT_FDCWD, path.c_str(), baseName(path));
}

bool LinuxFileSystem::fileExists(const std::string& path)
{
    struct stat info {};
    if (statFollowing(path, info))
        return !S_ISDIR(info.st_mode);
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);  // a dangling link is still a file
}

bool LinuxFileSystem::folderExists(const std::string& path)
{
    struct stat info {};
    return statFollowing(path, info) && S_ISDIR(info.st_mode);
}

bool LinuxFileSystem::deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

// Down the folders of the path one at a time, never through a link: the
// folder's descriptor, or -1 with errno set.
int openFolderWithoutLinks(const std::string& folderPath)
{
    OwnedFd folder(::open(!folderPath.empty() && folderPath.front() == '/' ? "/" : ".",
                          O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return -1;
    std::size_t start = 0;
    while (start < folderPath.size()) {
        const std::size_t end = std::min(folderPath.find('/', start), folderPath.size());
        const std::string part = folderPath.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        const int next = ::openat(folder.get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        folder.reset(next);
    }
    const int opened = folder.get();
    folder.release();
    return opened;
}

LinuxFileSystem::~LinuxFileSystem()
{
    forgetDeleteFolder();
}

DeleteOutcome LinuxFileSystem::deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen)
{
    const std::size_t lastSeparator = path.find_last_of('/');
    const std::string name = lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
    if (name.empty() || name == "." || name == "..")
        return DeleteOutcome::Changed;
    const std::string folderPath = lastSeparator == std::string::npos ? std::string() : path.substr(0, lastSeparator + 1);

    // A cleaning deletes a folder's files one after another: the folder last
    // opened stays open for the next file, which is checked and deleted in
    // that very folder. Only absolute paths are kept, since the current
    // folder may change. A file found changed in a kept folder is looked at
    // once more through a fresh walk, in case the folder was moved or made anew.
    const std::lock_guard lock(m_deleteMutex);
    const bool kept = m_deleteFolder >= 0 && folderPath == m_deleteFolderPath;
    if (kept) {
        const DeleteOutcome outcome = deleteInFolder(m_deleteFolder, name, seen);
        if (outcome != DeleteOutcome::Changed)
            return outcome;
    }
    forgetDeleteFolder();
    const int folder = openFolderWithoutLinks(folderPath);
    if (folder < 0)
        return pathNoLongerLeads(errno) ? DeleteOutcome::Changed : DeleteOutcome::Failed;
    const DeleteOutcome outcome = deleteInFolder(folder, name, seen);
    if (folderPath.starts_with('/')) {
        m_deleteFolder = folder;
        m_deleteFolderPath = folderPath;
    } else {
        ::close(folder);
    }
    return outcome;
}

void LinuxFileSystem::forgetDeleteFolder()
{
    if (m_deleteFolder >= 0)
        ::close(m_deleteFolder);
    m_deleteFolder = -1;
    m_deleteFolderPath.clear();
}

DeleteOutcome LinuxFileSystem::deleteInFolder(int folder, const std::string& name, const std::optional<SeenFile>& seen)
{
    const auto now = describeAt(folder, name.c_str(), name);
    if (!now)  // gone, or in a folder that may not be searched
        return errno == ENOENT ? DeleteOutcome::Changed : DeleteOutcome::Failed;
    if (now->isSymbolicLink || now->kind != EntryKind::File || !sameAsSeen(*now, seen))
        return DeleteOutcome::Changed;
    if (::unlinkat(folder, name.c_str(), 0) == 0)
        return DeleteOutcome::Deleted;
    return errno == ENOENT ? DeleteOutcome::Changed : DeleteOutcome::Failed;
}

FilesInUse LinuxFileSystem::filesInUse()
{
    return readFilesInUse("/proc", static_cast<int>(::getpid()));
}

bool LinuxFileSystem::copyFileNoOverwrite(const std::string& from, const std::string& to)
{
    const int source = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return false;
    struct stat info {};
    if (::fstat(source, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(source);
        return false;
    }
    const int target = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, info.st_mode & 07777);
    if (target < 0) {
        ::close(source);
        return false;
    }
    bool ok = true;
    off_t offset = 0;
    while (ok && offset < info.st_size) {
        ssize_t sent = ::sendfile(target, source, &offset, static_cast<std::size_t>(info.st_size - offset));
        ok = sent > 0 || (sent < 0 && errno == EINTR);
    }
    // The copy keeps the modification time, as the Windows copy does.
    const timespec times[2] = {info.st_atim, info.st_mtim};
    ok = ok && ::futimens(target, times) == 0;
    ok = (::close(target) == 0) && ok;
    ::close(source);
    if (!ok)
        ::unlink(to.c_str());
    return ok;
}

std::optional<std::uint32_t> LinuxFileSystem::attributes(const std::string& path)
{
    auto entry = describe(path);
    return entry ? std::optional<std::uint32_t>(entry->attributes) : std::nullopt;
}

bool LinuxFileSystem::setAttributes(const std::string& path, std::uint32_t attributes)
{
    struct stat info {};
    if (!statFollowing(path, info))
        return false;
    // Only read-only maps to something settable; hidden follows the name.
    // Nothing here makes a file writable: no attribute stops a deletion on
    // Linux, and a cleaner never widens permissions (a scan as root resets
    // the attributes of every file it reports, other users' too). A file
    // already read-only keeps its mode.
    if ((attributes & faReadOnly) == 0 || (info.st_mode & S_IWUSR) == 0)
        return true;
    const mode_t readOnly = info.st_mode & 07777 & ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    return ::chmod(path.c_str(), readOnly) == 0;
}

bool LinuxFileSystem::setLastWriteTime(const std::string& path, FileTime time)
{
    return setLastWriteTimeAt(AT_FDCWD, path.c_str(), time, 0);
}

bool LinuxFileSystem::createFolders(const std::string& path)
{
    // Backups and logs go into the folders made here: each new one is its
    // user's alone; one that exists is left as it is.
    if (folderExists(path))
        return true;
    for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        const std::string folder = path.substr(0, end);
        ::mkdir(folder.c_str(), 0700);  // whether it existed or failed, the last check decides
        if (end == std::string::npos)
            break;
    }
    return folderExists(path);
}

std::string LinuxFileSystem::tempFolder()
{
    const char* tmp = std::getenv("TMPDIR");
    std::string folder = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    if (folder.back() != '/')
        folder += '/';
    return folder;
}

std::string LinuxFileSystem::createUniqueTempFile(const std::string& folder, const std::string& prefix)
{
    std::string pattern = folder;
    if (!pattern.empty() && pattern.back() != '/')
        pattern += '/';
    pattern += prefix + "XXXXXX.tmp";
    // Made 0600: an ID list names the files of a backup.
    const int fd = ::mkostemps(pattern.data(), 4, O_CLOEXEC);
    if (fd < 0)
        return {};
    ::close(fd);
    return pattern;
}

}  // namespace zmk
