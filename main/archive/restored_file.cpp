#include "main/archive/restored_file.h"

#include <random>
#include <vector>

#include "common/paths.h"
#include "main/archive/system_limits.h"
#include "platform/file_system.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/file_time.h"
#include "platform/windows/long_path.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace zmk::archive {

namespace {

std::vector<std::string> pathComponents(const std::string& path)
{
    std::vector<std::string> parts;
    std::string part;
    for (const char c : path) {
        if (isPathSeparator(c)) {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(std::move(part));
    return parts;
}

// A short name, so that it fits wherever the target's own name fits.
std::string temporaryName()
{
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".zmk";
    std::uint64_t bits = random();
    for (int i = 0; i < 10; ++i, bits >>= 4)
        name += kDigits[bits & 15];
    return name + ".tmp";
}

// The folder that holds the file and the folders below it still to be walked.
struct Route {
    std::string start;                // opened as it is (links followed)
    std::vector<std::string> folders;  // each a real folder, never a link
    std::string name;
};

Route routeOf(const std::string& targetFolder, const std::string& relativePath)
{
    Route route;
    std::vector<std::string> parts = pathComponents(relativePath);
    if (targetFolder.empty()) {
        route.start = parentFolder(relativePath);
        route.name = fileNameOf(relativePath);
        return route;
    }
    route.start = targetFolder;
    if (!parts.empty()) {
        route.name = parts.back();
        parts.pop_back();
    }
    route.folders = std::move(parts);
    return route;
}

constexpr int kTemporaryNameAttempts = 16;

}  // namespace

#ifdef _WIN32

namespace {

bool isReparsePoint(DWORD attributes)
{
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

HANDLE openEntryItself(const std::wstring& path, DWORD access, DWORD share)
{
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

struct RestoredFile::Place {
    std::vector<HANDLE> heldFolders;  // kept open without delete sharing: they cannot be swapped meanwhile
    std::wstring target;
    std::wstring temporary;

    ~Place()
    {
        for (HANDLE folder : heldFolders)
            CloseHandle(folder);
    }

    SkipReason holdFolder(const std::wstring& path)
    {
        HANDLE folder = openEntryItself(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (folder == INVALID_HANDLE_VALUE)
            return SkipReason::FolderNotMade;
        heldFolders.push_back(folder);
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(folder, &info))
            return SkipReason::FolderNotMade;
        if (isReparsePoint(info.dwFileAttributes))
            return SkipReason::LinkInTheWay;
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return SkipReason::NotAFolder;
        return SkipReason::None;
    }

    SkipReason targetState(const IsProtected& isProtected) const
    {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return SkipReason::None;
        if (isReparsePoint(attributes))
            return SkipReason::LinkInTheWay;
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            return SkipReason::TargetNotAFile;
        if (!isProtected)
            return SkipReason::None;
        HANDLE file = openEntryItself(target, FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
        if (file == INVALID_HANDLE_VALUE)
            return SkipReason::None;
        BY_HANDLE_FILE_INFORMATION info;
        const bool known = GetFileInformationByHandle(file, &info) != 0;
        CloseHandle(file);
        const FileIdentity identity{info.dwVolumeSerialNumber,
                                    (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
        return known && isProtected(identity) ? SkipReason::IsTheArchive : SkipReason::None;
    }

    bool setTime(FileTime lastWrite) const
    {
        HANDLE file = CreateFileW(temporary.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const auto written = win::toFileTime(lastWrite);
        const bool set = written && SetFileTime(file, nullptr, nullptr, &*written) != 0;
        return CloseHandle(file) != 0 && set;
    }

    bool replaceTarget() const
    {
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    }

    void removeTemporary() const { DeleteFileW(temporary.c_str()); }
};

std::unique_ptr<RestoredFile> RestoredFile::begin(FileSystem& files, const std::string& targetFolder,
                                                  const std::string& relativePath, SkipReason& problem)
{
    const Route route = routeOf(targetFolder, relativePath);
    const std::string path = joinPath(targetFolder, relativePath);
    problem = SkipReason::None;
    if (route.name.size() > kMaxNameBytes || pathTooLong(path)) {
        problem = SkipReason::NameTooLong;
        return nullptr;
    }
    if (!route.start.empty())
        files.createFolders(route.start);
    auto place = std::make_unique<Place>();
    std::string folder = route.start;
    if (!folder.empty()) {
        const DWORD attributes = GetFileAttributesW(win::extendedPath(folder).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES)
            problem = SkipReason::FolderNotMade;
        else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            problem = SkipReason::NotAFolder;
    }
    for (std::size_t i = 0; i < route.folders.size() && problem == SkipReason::None; ++i) {
        folder = joinPath(folder, route.folders[i]);
        const std::wstring wide = win::extendedPath(folder);
        if (route.folders[i].size() > kMaxNameBytes) {
            problem = SkipReason::NameTooLong;
            break;
        }
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(wide.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS) {
            problem = GetLastError() == ERROR_FILENAME_EXCED_RANGE ? SkipReason::NameTooLong
                                                                    : SkipReason::FolderNotMade;
            break;
        }
        // Asked by name as well as through the handle: Wine tells a link by name only.
        problem = attributes != INVALID_FILE_ATTRIBUTES && isReparsePoint(attributes) ? SkipReason::LinkInTheWay
                                                                                     : place->holdFolder(wide);
    }
    if (problem != SkipReason::None)
        return nullptr;

    place->target = win::extendedPath(joinPath(folder, route.name));
    problem = place->targetState(nullptr);
    if (problem != SkipReason::None)
        return nullptr;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        place->temporary = win::extendedPath(joinPath(folder, temporaryName()));
        HANDLE file = CreateFileW(place->temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            auto stream = FileStream::adopt(file);
            return std::unique_ptr<RestoredFile>(
                new RestoredFile(std::move(place), std::move(stream), joinPath(folder, route.name)));
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    problem = SkipReason::WriteFailed;
    return nullptr;
}

SkipReason RestoredFile::commit(FileTime lastWrite, const IsProtected& isProtected)
{
    SkipReason problem = SkipReason::None;
    if (!m_stream->close() || !m_place->setTime(lastWrite))
        problem = SkipReason::WriteFailed;
    if (problem == SkipReason::None)
        problem = m_place->targetState(isProtected);
    if (problem == SkipReason::None && !m_place->replaceTarget())
        problem = SkipReason::WriteFailed;
    if (problem != SkipReason::None)
        m_place->removeTemporary();
    m_place.reset();
    return problem;
}

#else

namespace {

SkipReason problemFromErrno(int error)
{
    switch (error) {
        case ELOOP: return SkipReason::LinkInTheWay;
        case ENOTDIR: return SkipReason::NotAFolder;
        case ENAMETOOLONG: return SkipReason::NameTooLong;
        default: return SkipReason::FolderNotMade;
    }
}

// Opens the folder name inside parent as a real folder, creating it when
// missing; a link there is never followed.
int openRealFolder(int parent, const std::string& name, SkipReason& problem)
{
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int folder = ::openat(parent, name.c_str(), kFlags);
    if (folder < 0 && errno == ENOENT && (::mkdirat(parent, name.c_str(), 0777) == 0 || errno == EEXIST))
        folder = ::openat(parent, name.c_str(), kFlags);
    if (folder >= 0)
        return folder;
    const int error = errno;
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        problem = S_ISLNK(info.st_mode)  ? SkipReason::LinkInTheWay
                  : S_ISDIR(info.st_mode) ? SkipReason::FolderNotMade
                                          : SkipReason::NotAFolder;
    else
        problem = problemFromErrno(error);
    return -1;
}

}  // namespace

struct RestoredFile::Place {
    int folder = -1;
    std::string name;
    std::string temporary;

    ~Place()
    {
        if (folder >= 0)
            ::close(folder);
    }

    // What stands at the target now; info is filled when it is a file.
    SkipReason targetState(struct stat& info, const IsProtected& isProtected) const
    {
        if (::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT ? SkipReason::None
                                   : (errno == ENAMETOOLONG ? SkipReason::NameTooLong
                                                            : SkipReason::WriteFailed);
        if (S_ISLNK(info.st_mode))
            return SkipReason::LinkInTheWay;
        if (!S_ISREG(info.st_mode))
            return SkipReason::TargetNotAFile;
        const FileIdentity identity{static_cast<std::uint64_t>(info.st_dev),
                                    static_cast<std::uint64_t>(info.st_ino)};
        return isProtected && isProtected(identity) ? SkipReason::IsTheArchive : SkipReason::None;
    }

    bool setTime(FileTime lastWrite) const
    {
        using namespace std::chrono;
        const auto sinceEpoch = lastWrite.time_since_epoch();
        const auto wholeSeconds = floor<seconds>(sinceEpoch);
        timespec times[2];
        times[0].tv_sec = 0;
        times[0].tv_nsec = UTIME_NOW;
        times[1].tv_sec = static_cast<time_t>(wholeSeconds.count());
        times[1].tv_nsec = static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count());
        return ::utimensat(folder, temporary.c_str(), times, AT_SYMLINK_NOFOLLOW) == 0;
    }

    // A replaced file keeps its permissions and, where we may give it, its owner.
    void takeOverAccess(const struct stat& replaced) const
    {
        ::fchmodat(folder, temporary.c_str(), replaced.st_mode & 07777, 0);
        if (::fchownat(folder, temporary.c_str(), replaced.st_uid, replaced.st_gid, AT_SYMLINK_NOFOLLOW) != 0)
            return;  // only the owner or root may; the new file stays the restorer's
    }

    bool replaceTarget() const { return ::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0; }

    void removeTemporary() const { ::unlinkat(folder, temporary.c_str(), 0); }
};

std::unique_ptr<RestoredFile> RestoredFile::begin(FileSystem& files, const std::string& targetFolder,
                                                  const std::string& relativePath, SkipReason& problem)
{
    const Route route = routeOf(targetFolder, relativePath);
    const std::string path = joinPath(targetFolder, relativePath);
    problem = SkipReason::None;
    // A path the system cannot open as a whole would be out of reach of every other program.
    if (pathTooLong(path) || route.name.size() > kMaxNameBytes) {
        problem = SkipReason::NameTooLong;
        return nullptr;
    }
    const std::string start = route.start.empty() ? std::string(".") : route.start;
    files.createFolders(start);
    auto place = std::make_unique<Place>();
    place->folder = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (place->folder < 0) {
        problem = errno == ENOTDIR ? SkipReason::NotAFolder : problemFromErrno(errno);
        if (problem == SkipReason::LinkInTheWay)
            problem = SkipReason::FolderNotMade;  // a loop of links the user's own path leads into
        return nullptr;
    }
    for (const std::string& name : route.folders) {
        const int next = openRealFolder(place->folder, name, problem);
        if (next < 0)
            return nullptr;
        ::close(place->folder);
        place->folder = next;
    }

    place->name = route.name;
    struct stat info {};
    problem = place->targetState(info, nullptr);
    if (problem != SkipReason::None)
        return nullptr;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        place->temporary = temporaryName();
        const int file = ::openat(place->folder, place->temporary.c_str(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (file >= 0) {
            auto stream = FileStream::adopt(file);
            return std::unique_ptr<RestoredFile>(new RestoredFile(std::move(place), std::move(stream), path));
        }
        if (errno != EEXIST)
            break;
    }
    problem = SkipReason::WriteFailed;
    return nullptr;
}

SkipReason RestoredFile::commit(FileTime lastWrite, const IsProtected& isProtected)
{
    SkipReason problem = SkipReason::None;
    if (!m_stream->close() || !m_place->setTime(lastWrite))
        problem = SkipReason::WriteFailed;
    struct stat replaced {};
    if (problem == SkipReason::None)
        problem = m_place->targetState(replaced, isProtected);
    if (problem == SkipReason::None) {
        if (replaced.st_nlink > 0)
            m_place->takeOverAccess(replaced);
        if (!m_place->replaceTarget())
            problem = SkipReason::WriteFailed;
    }
    if (problem != SkipReason::None)
        m_place->removeTemporary();
    m_place.reset();
    return problem;
}

#endif

RestoredFile::RestoredFile(std::unique_ptr<Place> place, std::unique_ptr<FileStream> stream, std::string path)
    : m_place(std::move(place)), m_stream(std::move(stream)), m_path(std::move(path))
{
}

RestoredFile::~RestoredFile()
{
    discard();
}

void RestoredFile::discard()
{
    if (!m_place)
        return;
    m_stream->close();
    m_place->removeTemporary();
    m_place.reset();
}

}  // namespace zmk::archive
