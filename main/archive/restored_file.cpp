/*
 * Restores a file by writing it under a temporary name in its target folder and renaming it over
 * the target only at commit. RestoredFile::begin splits the path into a start folder, the folders
 * below it and a name, has RestoreFolders open that route (reusing the last one when its key
 * matches), checks what stands at the target and creates the temporary. Linux walks the folders
 * below the start with openat and O_NOFOLLOW from one held descriptor; Windows holds each of them
 * open without delete sharing and refuses reparse points. commit closes, dates, rechecks and
 * renames; discard or the destructor removes the temporary.
 */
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

#include "platform/linux/file_time.h"
#endif

namespace zmk::archive {

// The folder that holds the file and the folders below it still to be walked.
struct RestoreFolders::Route {
    std::string start;                 // taken as it is (links followed), created when missing
    std::vector<std::string> folders;  // each a real folder, never a link
    std::string name;

    // Equal for files that go into the same folder by the same way.
    std::string key() const
    {
        // The NUL between parts keeps apart routes that plain joining would merge: folders
        // {"a","b"} and {"ab"} give different keys.
        std::string key = start;
        for (const std::string& folder : folders)
            key += '\0' + folder;
        return key;
    }
};

namespace {

using Route = RestoreFolders::Route;

// Splits at every separator isPathSeparator accepts and drops empty parts, so "a//b/" gives
// {"a","b"}.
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

// With no target folder the relative path's own parent is the start, opened with links followed,
// and no folders are walked. With a target folder every component of the relative path is walked
// below it as a real folder, the last being the file name; an empty relative path leaves the name
// empty.
Route routeOf(const std::string& targetFolder, const std::string& relativePath)
{
    Route route;
    if (targetFolder.empty()) {
        route.start = parentFolder(relativePath);
        route.name = fileNameOf(relativePath);
        return route;
    }
    route.start = targetFolder;
    route.folders = pathComponents(relativePath);
    if (!route.folders.empty()) {
        route.name = std::move(route.folders.back());
        route.folders.pop_back();
    }
    return route;
}

// Every component is checked against the name limit before any folder is made, so nothing is
// created for a file that could not be written.
bool hasOverlongName(const Route& route)
{
    if (nameTooLong(route.name))
        return true;
    for (const std::string& folder : route.folders) {
        if (nameTooLong(folder))
            return true;
    }
    return false;
}

// A short name, so that it fits wherever the target's own name fits.
std::string temporaryName()
{
    // One generator per thread, seeded once, so threads restoring at the same time draw names
    // without sharing state.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string name = ".zmk";
    std::uint64_t bits = random();
    // Ten hex digits from the low 40 bits of one draw: ".zmk" plus 10 plus ".tmp" makes an
    // 18-character name.
    for (int i = 0; i < 10; ++i, bits >>= 4)
        name += kDigits[bits & 15];
    return name + ".tmp";
}

// A name already taken is retried with a new one; after this many collisions, or at once on any
// other error, createTemporary gives up.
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
    // Backup semantics let a folder be opened at all, and the reparse-point flag opens a link
    // itself instead of what it points to, so its attributes show what it is.
    return CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

}  // namespace

// The folders of the route are held open without delete sharing, so that
// none of them can be swapped for a link while files go in.
struct RestoreFolders::Open {
    std::string path;
    // The folders walked below the start, in order; they stay open until the last shared owner of
    // this Open goes away.
    std::vector<HANDLE> held;

    ~Open()
    {
        for (HANDLE folder : held)
            CloseHandle(folder);
    }

    // The handle goes into held as soon as it is open, even when a later check fails, so the
    // destructor still closes it.
    SkipReason hold(const std::wstring& folder)
    {
        // Asked by name as well as through the handle: Wine tells a link by name only.
        const DWORD attributes = GetFileAttributesW(folder.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && isReparsePoint(attributes))
            return SkipReason::LinkInTheWay;
        // Read and write sharing without delete sharing keeps the folder from being renamed or
        // removed while it is held.
        HANDLE handle = openEntryItself(folder, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE);
        if (handle == INVALID_HANDLE_VALUE)
            return SkipReason::FolderNotMade;
        held.push_back(handle);
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(handle, &info))
            return SkipReason::FolderNotMade;
        if (isReparsePoint(info.dwFileAttributes))
            return SkipReason::LinkInTheWay;
        if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
            return SkipReason::NotAFolder;
        return SkipReason::None;
    }
};

namespace {

// The start is created when missing and only checked to be a folder, links followed; each folder
// below is created (one already there is fine) and then held. problem must come in as None, since
// the loop runs only while it is None and an empty start leaves it as it was.
std::shared_ptr<RestoreFolders::Open> openRoute(FileSystem& files, const Route& route, SkipReason& problem)
{
    auto open = std::make_shared<RestoreFolders::Open>();
    open->path = route.start;
    if (!open->path.empty()) {
        files.createFolders(open->path);
        const DWORD attributes = GetFileAttributesW(win::extendedPath(open->path).c_str());
        problem = attributes == INVALID_FILE_ATTRIBUTES          ? SkipReason::FolderNotMade
                  : (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ? SkipReason::NotAFolder
                                                                 : SkipReason::None;
    }
    for (std::size_t i = 0; i < route.folders.size() && problem == SkipReason::None; ++i) {
        open->path = joinPath(open->path, route.folders[i]);
        const std::wstring wide = win::extendedPath(open->path);
        if (!CreateDirectoryW(wide.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            problem = GetLastError() == ERROR_FILENAME_EXCED_RANGE ? SkipReason::NameTooLong
                                                                   : SkipReason::FolderNotMade;
            break;
        }
        problem = open->hold(wide);
    }
    // On any problem the Open is dropped, which closes every handle held so far.
    return problem == SkipReason::None ? open : nullptr;
}

FileIdentity identityOf(const BY_HANDLE_FILE_INFORMATION& info)
{
    // The volume serial and the 64-bit file index joined from its two halves, the pair handed to
    // isProtected.
    return {info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

}  // namespace

struct RestoredFile::Place {
    std::shared_ptr<RestoreFolders::Open> folder;
    std::wstring target;
    std::wstring temporary;

    Place(std::shared_ptr<RestoreFolders::Open> in, const std::string& name)
        : folder(std::move(in)), target(win::extendedPath(joinPath(folder->path, name)))
    {
    }

    // A missing target is fine, since it will be created. Only when isProtected is given is the
    // target opened itself to compare identities; if it cannot be opened or read, it counts as not
    // protected.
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
        return known && isProtected(identityOf(info)) ? SkipReason::IsTheArchive : SkipReason::None;
    }

    std::unique_ptr<FileStream> createTemporary()
    {
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            temporary = win::extendedPath(joinPath(folder->path, temporaryName()));
            // CREATE_NEW fails on any existing name, so the temporary never overwrites something
            // already there.
            HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE)
                return FileStream::adopt(file);
            if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
                break;
        }
        // Cleared on failure so that removeTemporary deletes nothing.
        temporary.clear();
        return nullptr;
    }

    bool setTime(FileTime lastWrite) const
    {
        // Opened again by name after the stream has closed; the reparse-point flag keeps a link
        // put in the temporary's place from being followed.
        HANDLE file = CreateFileW(temporary.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        const auto written = win::toFileTime(lastWrite);
        const bool set = written && SetFileTime(file, nullptr, nullptr, &*written) != 0;
        // The handle is closed even when the time was not set; both must succeed.
        return CloseHandle(file) != 0 && set;
    }

    SkipReason replaceTarget(const IsProtected& isProtected) const
    {
        // Checked again just before the move, since something may have appeared at the target
        // since begin; MOVEFILE_REPLACE_EXISTING lets the temporary take the place of an existing
        // file.
        const SkipReason state = targetState(isProtected);
        if (state != SkipReason::None)
            return state;
        return MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)
                   ? SkipReason::None
                   : SkipReason::WriteFailed;
    }

    void removeTemporary() const
    {
        if (!temporary.empty())
            DeleteFileW(temporary.c_str());
    }
};

#else

struct RestoreFolders::Open {
    // The last folder of the route; the temporary and the target are reached relative to it, so
    // renaming a folder above it does not change where they go.
    int fd = -1;

    ~Open()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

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
// missing (its user's alone, as the files restored into it); a link there is
// never followed.
int openRealFolder(int parent, const std::string& name, SkipReason& problem)
{
    // O_NOFOLLOW makes openat fail on a link at name, and O_DIRECTORY makes it fail on anything
    // but a folder.
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int folder = ::openat(parent, name.c_str(), kFlags);
    // EEXIST means something made the entry between the two calls, so opening is still tried
    // again.
    if (folder < 0 && errno == ENOENT && (::mkdirat(parent, name.c_str(), 0700) == 0 || errno == EEXIST))
        folder = ::openat(parent, name.c_str(), kFlags);
    if (folder >= 0)
        return folder;
    // errno is kept before fstatat can change it. The entry is then looked at without following: a
    // link, a folder that would not open and anything else each give their own reason; when
    // nothing can be looked at, the kept error decides.
    const int error = errno;
    struct stat info {};
    if (::fstatat(parent, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        problem = S_ISLNK(info.st_mode)   ? SkipReason::LinkInTheWay
                  : S_ISDIR(info.st_mode) ? SkipReason::FolderNotMade
                                          : SkipReason::NotAFolder;
    else
        problem = problemFromErrno(error);
    return -1;
}

std::shared_ptr<RestoreFolders::Open> openRoute(FileSystem& files, const Route& route, SkipReason& problem)
{
    // An empty start means the current folder.
    const std::string start = route.start.empty() ? std::string(".") : route.start;
    files.createFolders(start);
    auto open = std::make_shared<RestoreFolders::Open>();
    // The start itself is opened with links followed, as the user gave it; only the folders below
    // it must be real.
    open->fd = ::open(start.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (open->fd < 0) {
        problem = problemFromErrno(errno);
        if (problem == SkipReason::LinkInTheWay)
            problem = SkipReason::FolderNotMade;  // a loop of links that the user's own path leads into
        return nullptr;
    }
    for (const std::string& name : route.folders) {
        const int next = openRealFolder(open->fd, name, problem);
        if (next < 0)
            return nullptr;
        ::close(open->fd);
        // Each parent is closed once its child is open, so only the deepest folder's descriptor is
        // kept.
        open->fd = next;
    }
    return open;
}

}  // namespace

struct RestoredFile::Place {
    std::shared_ptr<RestoreFolders::Open> folder;
    std::string name;
    std::string temporary;

    Place(std::shared_ptr<RestoreFolders::Open> in, std::string fileName)
        : folder(std::move(in)), name(std::move(fileName))
    {
    }

    // What stands at the target now; replaced is filled when it is a file.
    SkipReason targetState(const IsProtected& isProtected, struct stat* replaced = nullptr) const
    {
        struct stat info {};
        // Looked at without following, so a link at the target is refused instead of written
        // through. A missing entry is fine; any other failure is WriteFailed unless the name is
        // too long.
        if (::fstatat(folder->fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT
                       ? SkipReason::None
                       : (errno == ENAMETOOLONG ? SkipReason::NameTooLong : SkipReason::WriteFailed);
        if (S_ISLNK(info.st_mode))
            return SkipReason::LinkInTheWay;
        if (!S_ISREG(info.st_mode))
            return SkipReason::TargetNotAFile;
        const FileIdentity identity{static_cast<std::uint64_t>(info.st_dev),
                                    static_cast<std::uint64_t>(info.st_ino)};
        // Device and inode make the identity handed to isProtected; a match gives IsTheArchive.
        if (isProtected && isProtected(identity))
            return SkipReason::IsTheArchive;
        if (replaced != nullptr)
            *replaced = info;
        return SkipReason::None;
    }

    std::unique_ptr<FileStream> createTemporary()
    {
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
            temporary = temporaryName();
            // The archive keeps no permissions: a new file is its user's alone
            // (the owner may widen them); a replaced one keeps its own below.
            const int file = ::openat(folder->fd, temporary.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            // O_EXCL with O_CREAT fails on any existing entry, a link included, so the temporary
            // is always a new file.
            if (file >= 0)
                return FileStream::adopt(file);
            if (errno != EEXIST)
                break;
        }
        temporary.clear();
        return nullptr;
    }

    bool setTime(FileTime lastWrite) const
    {
        return setLastWriteTimeAt(folder->fd, temporary.c_str(), lastWrite, AT_SYMLINK_NOFOLLOW);
    }

    SkipReason replaceTarget(const IsProtected& isProtected) const
    {
        // replaced stays zero-filled unless the target is an existing file, so st_nlink tells a
        // replacement from a new file, and a new one keeps the temporary's 0600.
        struct stat replaced {};
        const SkipReason state = targetState(isProtected, &replaced);
        if (state != SkipReason::None)
            return state;
        // A replaced file keeps its permissions and, where we may give it, its owner.
        if (replaced.st_nlink > 0) {
            ::fchmodat(folder->fd, temporary.c_str(), replaced.st_mode & 07777, 0);
            if (::fchownat(folder->fd, temporary.c_str(), replaced.st_uid, replaced.st_gid,
                           AT_SYMLINK_NOFOLLOW) != 0) {
                // only the owner or root may: the new file stays the restorer's
            }
        }
        // Both names are in the one held folder, so renameat puts the temporary in place in a
        // single step, replacing a file already there.
        return ::renameat(folder->fd, temporary.c_str(), folder->fd, name.c_str()) == 0
                   ? SkipReason::None
                   : SkipReason::WriteFailed;
    }

    void removeTemporary() const
    {
        // With flags 0 unlinkat removes only a non-folder entry.
        if (!temporary.empty())
            ::unlinkat(folder->fd, temporary.c_str(), 0);
    }
};

#endif

RestoreFolders::RestoreFolders(FileSystem& files) : m_files(files) {}

RestoreFolders::~RestoreFolders() = default;

std::shared_ptr<RestoreFolders::Open> RestoreFolders::open(const Route& route, SkipReason& problem)
{
    std::string key = route.key();
    // Only the last route is cached: files of one folder in a row share its open folder, while a
    // different key opens anew and lets the old Open go once no RestoredFile holds it.
    if (m_last && key == m_lastKey)
        return m_last;
    m_last = openRoute(m_files, route, problem);
    // A failed open clears the key, so the next call for the same route tries again.
    m_lastKey = m_last ? std::move(key) : std::string();
    return m_last;
}

std::unique_ptr<RestoredFile> RestoredFile::begin(RestoreFolders& folders, const std::string& targetFolder,
                                                  const std::string& relativePath, SkipReason& problem)
{
    problem = SkipReason::None;
    const Route route = routeOf(targetFolder, relativePath);
    // The full path as the user will see it, checked as a whole against the path limit and kept by
    // the RestoredFile.
    std::string path = joinPath(targetFolder, relativePath);
    // A path the system cannot open as a whole would be out of reach of every other program.
    if (hasOverlongName(route) || pathTooLong(path)) {
        problem = SkipReason::NameTooLong;
        return nullptr;
    }
    auto folder = folders.open(route, problem);
    if (!folder)
        return nullptr;
    auto place = std::make_unique<Place>(std::move(folder), route.name);
    // This first check passes no isProtected, so a protected target is refused only at commit.
    problem = place->targetState(nullptr);
    if (problem != SkipReason::None)
        return nullptr;
    auto stream = place->createTemporary();
    if (!stream) {
        problem = SkipReason::WriteFailed;
        return nullptr;
    }
    // From here the temporary exists on disk; the destructor removes it unless commit has run.
    return std::unique_ptr<RestoredFile>(
        new RestoredFile(std::move(place), std::move(stream), std::move(path)));
}

RestoredFile::RestoredFile(std::unique_ptr<Place> place, std::unique_ptr<FileStream> stream, std::string path)
    : m_place(std::move(place)), m_stream(std::move(stream)), m_path(std::move(path))
{
}

RestoredFile::~RestoredFile()
{
    discard();
}

// The stream is closed before the time is set, so that no buffered write lands after the date; the
// target is rechecked and replaced only once content and time are in place. If close fails,
// setTime is not tried.
SkipReason RestoredFile::commit(FileTime lastWrite, const IsProtected& isProtected)
{
    SkipReason problem = SkipReason::None;
    if (!m_stream->close() || !m_place->setTime(lastWrite))
        problem = SkipReason::WriteFailed;
    if (problem == SkipReason::None)
        problem = m_place->replaceTarget(isProtected);
    if (problem != SkipReason::None)
        m_place->removeTemporary();
    // Reset whatever the outcome, so the destructor's discard does nothing after commit.
    m_place.reset();
    return problem;
}

void RestoredFile::discard()
{
    if (!m_place)
        return;
    // The close result is not used, since the temporary is deleted either way.
    m_stream->close();
    m_place->removeTemporary();
    m_place.reset();
}

}  // namespace zmk::archive
