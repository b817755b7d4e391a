/*
 * Gives buffered stream access to files through a per-platform Handle, which makes the system
 * calls and remembers, for files opened for reading, what the file was when it was opened.
 * FileStream keeps one 256 KiB buffer: in Read mode it holds bytes read ahead, and in the writing
 * modes it holds bytes not yet written. m_filePosition tracks the handle's own offset, so
 * position() subtracts or adds what sits in the buffer. A failed read or write sets m_failed,
 * which refuses further writes and makes close() report failure. flushFolderToDisk makes names
 * created in a folder durable after the files themselves are flushed.
 */
#include "main/archive/file_stream.h"

#include <algorithm>
#include <cstring>

#ifdef _WIN32
#include <windows.h>

#include "platform/windows/file_stamp.h"
#include "platform/windows/file_time.h"
#include "platform/windows/long_path.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/linux_file_system.h"
#endif

namespace zmk {

namespace {

// One buffer per stream, used for reading ahead in Read mode and for gathering writes in the other
// modes.
constexpr std::size_t kBufferSize = 256 * 1024;

}  // namespace

#ifdef _WIN32

struct FileStream::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
    // What a file opened for reading was when it was opened.
    std::optional<SeenFile> atOpen;

    ~Handle() { close(); }
    bool close()
    {
        const bool closed = file == INVALID_HANDLE_VALUE || CloseHandle(file) != 0;
        file = INVALID_HANDLE_VALUE;
        return closed;
    }
    static std::unique_ptr<Handle> open(const std::string& path, Mode mode)
    {
        // Create and Append both open for writing only. Create makes or truncates the file; Append
        // and Read need it to exist.
        const DWORD access = mode == Mode::Read ? GENERIC_READ : GENERIC_WRITE;
        const DWORD disposition = mode == Mode::Create ? CREATE_ALWAYS : OPEN_EXISTING;
        const DWORD flags = mode == Mode::Read ? FILE_FLAG_SEQUENTIAL_SCAN : FILE_ATTRIBUTE_NORMAL;
        // Sharing read, write and delete lets a file another program holds open be read, and lets
        // it be renamed or deleted while this handle is open.
        HANDLE file = CreateFileW(win::extendedPath(path).c_str(), access,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  disposition, flags, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        auto handle = std::make_unique<Handle>();
        handle->file = file;
        // The stamp is taken right after opening, before any byte is read.
        if (mode == Mode::Read)
            handle->atOpen = handle->stampNow();
        return handle;
    }
    std::int64_t read(void* buffer, std::size_t size)
    {
        DWORD done = 0;
        // ReadFile takes a 32-bit count, so one call moves at most 1 GiB; callers loop until all
        // bytes are done.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        return ReadFile(file, buffer, chunk, &done, nullptr) ? done : -1;
    }
    std::int64_t write(const void* data, std::size_t size)
    {
        DWORD done = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30));
        return WriteFile(file, data, chunk, &done, nullptr) ? done : -1;
    }
    std::int64_t seek(std::int64_t position, bool fromEnd)
    {
        LARGE_INTEGER distance;
        distance.QuadPart = position;
        LARGE_INTEGER result;
        if (!SetFilePointerEx(file, distance, &result, fromEnd ? FILE_END : FILE_BEGIN))
            return -1;
        return result.QuadPart;
    }
    std::int64_t size()
    {
        LARGE_INTEGER result;
        return GetFileSizeEx(file, &result) ? result.QuadPart : -1;
    }
    bool flushToDisk() { return FlushFileBuffers(file) != 0; }
    std::optional<FileTime> lastWriteTime()
    {
        FILETIME written;
        if (!GetFileTime(file, nullptr, nullptr, &written))
            return std::nullopt;
        return win::fromFileTime(written);
    }
    std::optional<archive::FileIdentity> identity()
    {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info))
            return std::nullopt;
        return archive::FileIdentity{
            info.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
    // An adopted handle has no stamp at open; it is closed with the stream.
    static std::unique_ptr<Handle> adopt(NativeHandle native)
    {
        auto handle = std::make_unique<Handle>();
        handle->file = static_cast<HANDLE>(native);
        return handle;
    }
    static std::unique_ptr<Handle> openUnlinked(const std::string& path)
    {
        // Opening the reparse point itself rather than its target makes a link in the file's place
        // show as one, and it is refused below. A directory is refused too, and the nullptr return
        // closes the handle through ~Handle.
        HANDLE file = CreateFileW(win::extendedPath(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return nullptr;
        auto handle = std::make_unique<Handle>();
        handle->file = file;
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info) ||
            (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0)
            return nullptr;
        handle->atOpen = win::seenFileOf(file, info);
        return handle;
    }
    // Only streams opened in Read mode or by openUnlinked can hold a stamp; all others give
    // nullopt.
    std::optional<SeenFile> stampAtOpen() { return atOpen; }
    std::optional<SeenFile> stampNow()
    {
        BY_HANDLE_FILE_INFORMATION info;
        if (!GetFileInformationByHandle(file, &info))
            return std::nullopt;
        return win::seenFileOf(file, info);
    }
};

#else

struct FileStream::Handle {
    int fd = -1;
    // What the file was when it was opened for reading: the file is stored as
    // it was then, and one fstat answers for its size, date and identity.
    std::optional<struct stat> atOpen;

    ~Handle() { close(); }
    bool close()
    {
        const bool closed = fd < 0 || ::close(fd) == 0;
        fd = -1;
        return closed;
    }
    static std::unique_ptr<Handle> open(const std::string& path, Mode mode)
    {
        // Append gets no O_APPEND: FileStream::open moves to the end once, and later seeks still
        // decide where writes land.
        const int flags = mode == Mode::Read     ? O_RDONLY
                          : mode == Mode::Create ? O_WRONLY | O_CREAT | O_TRUNC
                                                 : O_WRONLY;
        auto handle = std::make_unique<Handle>();
        // Archives hold cleaned files, other people's too: only their user may
        // read them, also when an archive of the same name is overwritten (a
        // device such as the null device keeps its mode).
        handle->fd = ::open(path.c_str(), flags | O_CLOEXEC, 0600);
        if (handle->fd < 0)
            return nullptr;
        struct stat info {};
        // Opening a directory read-only succeeds, so fstat is what refuses it here; the fd is
        // closed by ~Handle.
        if (::fstat(handle->fd, &info) != 0 || S_ISDIR(info.st_mode))
            return nullptr;
        // Only the group and other bits are cleared: a file at 0664 becomes 0600, and one at 0755
        // becomes 0700. A file that is already private is left alone.
        if (mode == Mode::Create && S_ISREG(info.st_mode) && (info.st_mode & 077) != 0 &&
            ::fchmod(handle->fd, info.st_mode & 0700) != 0)
            return nullptr;
        if (mode == Mode::Read) {
            handle->atOpen = info;
            ::posix_fadvise(handle->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        }
        return handle;
    }
    std::int64_t read(void* buffer, std::size_t size)
    {
        // A read interrupted by a signal is retried. Otherwise 0 means the end and -1 another
        // error.
        for (;;) {
            const ssize_t done = ::read(fd, buffer, size);
            if (done >= 0 || errno != EINTR)
                return done;
        }
    }
    std::int64_t write(const void* data, std::size_t size)
    {
        for (;;) {
            const ssize_t done = ::write(fd, data, size);
            if (done >= 0 || errno != EINTR)
                return done;
        }
    }
    std::int64_t seek(std::int64_t position, bool fromEnd)
    {
        return ::lseek(fd, static_cast<off_t>(position), fromEnd ? SEEK_END : SEEK_SET);
    }
    bool flushToDisk() { return ::fsync(fd) == 0; }
    // Streams opened for reading answer from the stat taken at opening, so their size, date and
    // identity stay those of the file as it was then, even if it grows. Other streams call fstat
    // each time.
    std::optional<struct stat> info() const
    {
        if (atOpen)
            return atOpen;
        struct stat now {};
        if (::fstat(fd, &now) != 0)
            return std::nullopt;
        return now;
    }
    std::int64_t size()
    {
        const auto now = info();
        return now ? static_cast<std::int64_t>(now->st_size) : -1;
    }
    std::optional<FileTime> lastWriteTime()
    {
        const auto now = info();
        if (!now)
            return std::nullopt;
        return toFileTime(now->st_mtim);
    }
    std::optional<archive::FileIdentity> identity()
    {
        const auto now = info();
        if (!now)
            return std::nullopt;
        return archive::FileIdentity{static_cast<std::uint64_t>(now->st_dev),
                                     static_cast<std::uint64_t>(now->st_ino)};
    }
    static std::unique_ptr<Handle> adopt(NativeHandle native)
    {
        auto handle = std::make_unique<Handle>();
        handle->fd = native;
        return handle;
    }
    static std::unique_ptr<Handle> openUnlinked(const std::string& path)
    {
        // The folder part keeps its trailing slash. A path with no slash gives an empty folder
        // string; a path ending in a slash gives an empty name, which is refused.
        const std::size_t separator = path.find_last_of('/');
        const std::string name = separator == std::string::npos ? path : path.substr(separator + 1);
        const int folder = openFolderWithoutLinks(separator == std::string::npos ? std::string()
                                                                                 : path.substr(0, separator + 1));
        if (folder < 0 || name.empty())
            return nullptr;
        auto handle = std::make_unique<Handle>();
        // Not blocking: a FIFO put in the file's place must not hang the backup.
        handle->fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        ::close(folder);
        struct stat info {};
        // Only a regular file reached without a link in its last name is kept, since with
        // O_NOFOLLOW a symbolic link there makes openat fail. O_NONBLOCK does not change reads of
        // regular files.
        if (handle->fd < 0 || ::fstat(handle->fd, &info) != 0 || !S_ISREG(info.st_mode))
            return nullptr;
        handle->atOpen = info;
        ::posix_fadvise(handle->fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        return handle;
    }
    // Fills a SeenFile with size, modification time, device, inode and status-change time, in that
    // order.
    static SeenFile stampOf(const struct stat& info)
    {
        return SeenFile{static_cast<std::uint64_t>(info.st_size), toFileTime(info.st_mtim),
                        static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
                        toFileTime(info.st_ctim)};
    }
    std::optional<SeenFile> stampAtOpen()
    {
        const auto now = info();
        return now ? std::optional<SeenFile>(stampOf(*now)) : std::nullopt;
    }
    // A fresh fstat, unlike stampAtOpen, so comparing the two shows whether a file changed while
    // it was open.
    std::optional<SeenFile> stampNow()
    {
        struct stat now {};
        return ::fstat(fd, &now) == 0 ? std::optional<SeenFile>(stampOf(now)) : std::nullopt;
    }
    static FileTime toFileTime(const timespec& time)
    {
        using namespace std::chrono;
        // duration_cast truncates any part of the nanosecond count finer than FileTime's tick.
        return FileTime(duration_cast<FileTime::duration>(seconds(time.tv_sec) + nanoseconds(time.tv_nsec)));
    }
};

#endif

std::unique_ptr<FileStream> FileStream::open(const std::string& path, Mode mode)
{
    auto handle = Handle::open(path, mode);
    if (!handle)
        return nullptr;
    std::unique_ptr<FileStream> stream(new FileStream(std::move(handle), mode));
    if (mode == Mode::Append) {
        // Append starts at the current end: a 1000-byte file gives m_filePosition 1000. A failed
        // seek fails the whole open.
        stream->m_filePosition = stream->m_handle->seek(0, true);
        if (stream->m_filePosition < 0)
            return nullptr;
    }
    return stream;
}

std::unique_ptr<FileStream> FileStream::openUnlinked(const std::string& path)
{
    auto handle = Handle::openUnlinked(path);
    if (!handle)
        return nullptr;
    return std::unique_ptr<FileStream>(new FileStream(std::move(handle), Mode::Read));
}

std::unique_ptr<FileStream> FileStream::adopt(NativeHandle native)
{
    // An adopted handle is written to, so it gets a writing mode.
    return std::unique_ptr<FileStream>(new FileStream(Handle::adopt(native), Mode::Create));
}

FileStream::FileStream(std::unique_ptr<Handle> handle, Mode mode)
    : m_handle(std::move(handle)), m_mode(mode), m_buffer(kBufferSize)
{
}

FileStream::~FileStream()
{
    close();
}

// Reads until size bytes are in, or until the handle gives 0 (the end) or a negative count (a
// failure, kept in m_failed). m_filePosition follows each successful read.
std::size_t FileStream::readDirect(void* buffer, std::size_t size)
{
    std::size_t total = 0;
    auto* out = static_cast<unsigned char*>(buffer);
    while (total < size) {
        const std::int64_t done = m_handle->read(out + total, size - total);
        if (done <= 0) {
            m_failed = m_failed || done < 0;
            break;
        }
        total += static_cast<std::size_t>(done);
        m_filePosition += done;
    }
    return total;
}

std::size_t FileStream::read(void* buffer, std::size_t size)
{
    if (m_mode != Mode::Read || !m_handle)
        return 0;
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t total = 0;
    while (total < size) {
        // Only an empty buffer is refilled or bypassed. Example: a 300 KiB request with 10 KiB
        // buffered copies the 10 KiB, then reads the other 290 KiB directly, because they are at
        // least a buffer's size.
        if (m_bufferStart == m_bufferEnd) {
            // Large reads skip the buffer; small ones refill it.
            if (size - total >= m_buffer.size())
                return total + readDirect(out + total, size - total);
            m_bufferStart = 0;
            m_bufferEnd = readDirect(m_buffer.data(), m_buffer.size());
            // A refill of 0 bytes means the end or a failure, and the bytes gathered so far are
            // returned.
            if (m_bufferEnd == 0)
                break;
        }
        const std::size_t count = std::min(size - total, m_bufferEnd - m_bufferStart);
        std::memcpy(out + total, m_buffer.data() + m_bufferStart, count);
        m_bufferStart += count;
        total += count;
    }
    return total;
}

// Partial writes are continued. On a failure the rest of the buffer is dropped: m_bufferEnd still
// goes to 0, and m_filePosition counts only the bytes that reached the file.
bool FileStream::flushWrites()
{
    std::size_t written = 0;
    while (!m_failed && written < m_bufferEnd) {
        const std::int64_t done = m_handle->write(m_buffer.data() + written, m_bufferEnd - written);
        if (done <= 0)
            m_failed = true;
        else
            written += static_cast<std::size_t>(done);
    }
    m_filePosition += static_cast<std::int64_t>(written);
    m_bufferEnd = 0;
    return !m_failed;
}

bool FileStream::write(const void* data, std::size_t size)
{
    if (m_mode == Mode::Read || !m_handle || m_failed)
        return false;
    const auto* in = static_cast<const unsigned char*>(data);
    // Example: with 200 KiB pending, a 50 KiB write is only copied. A 100 KiB write flushes the
    // 200 KiB and is then buffered alone. A 1 MiB write flushes and is written straight through.
    if (m_bufferEnd + size <= m_buffer.size()) {
        std::memcpy(m_buffer.data() + m_bufferEnd, in, size);
        m_bufferEnd += size;
        return true;
    }
    if (!flushWrites())
        return false;
    if (size < m_buffer.size()) {
        std::memcpy(m_buffer.data(), in, size);
        m_bufferEnd = size;
        return true;
    }
    std::size_t written = 0;
    while (written < size) {
        const std::int64_t done = m_handle->write(in + written, size - written);
        if (done <= 0) {
            m_failed = true;
            return false;
        }
        written += static_cast<std::size_t>(done);
    }
    m_filePosition += static_cast<std::int64_t>(size);
    return true;
}

bool FileStream::seek(std::int64_t target)
{
    if (!m_handle || target < 0)
        return false;
    if (m_mode == Mode::Read) {
        // The buffer holds the file's bytes from bufferBase up to m_filePosition, so a target
        // inside them moves only m_bufferStart. Example: after 512 KiB has been read with a full
        // 256 KiB buffer, any target from 256 KiB to 512 KiB costs no system call.
        const std::int64_t bufferBase = m_filePosition - static_cast<std::int64_t>(m_bufferEnd);
        if (target >= bufferBase && target <= m_filePosition) {
            m_bufferStart = static_cast<std::size_t>(target - bufferBase);
            return true;
        }
        // Outside that range the buffered bytes are dropped and the handle seeks.
        m_bufferStart = m_bufferEnd = 0;
    } else if (!flushWrites()) {
        return false;
    }
    // In the writing modes pending bytes were flushed just above, so they land at the old position
    // before the move.
    m_filePosition = m_handle->seek(target, false);
    return m_filePosition == target;
}

std::int64_t FileStream::position()
{
    // The bytes handed out so far: m_filePosition less those still unread in the buffer.
    if (m_mode == Mode::Read)
        return m_filePosition - static_cast<std::int64_t>(m_bufferEnd - m_bufferStart);
    return m_filePosition + static_cast<std::int64_t>(m_bufferEnd);
}

std::int64_t FileStream::size()
{
    if (!m_handle)
        return -1;
    const std::int64_t onDisk = m_handle->size();
    // For a stream being written, bytes still in the buffer are not on disk yet, so the larger of
    // the disk length and position() counts them. A read stream gives the handle's answer, which
    // on Linux is its length at opening.
    if (m_mode == Mode::Read || onDisk < 0)
        return onDisk;
    return std::max(onDisk, position());
}

std::optional<FileTime> FileStream::lastWriteTime()
{
    return m_handle ? m_handle->lastWriteTime() : std::nullopt;
}

std::optional<archive::FileIdentity> FileStream::identity()
{
    return m_handle ? m_handle->identity() : std::nullopt;
}

std::optional<SeenFile> FileStream::stampAtOpen()
{
    return m_handle ? m_handle->stampAtOpen() : std::nullopt;
}

std::optional<SeenFile> FileStream::stampNow()
{
    return m_handle ? m_handle->stampNow() : std::nullopt;
}

bool FileStream::flushToDisk()
{
    // The buffer is written out before the system flush, and a failure in either is kept in
    // m_failed.
    if (m_mode == Mode::Read || !m_handle || !flushWrites())
        return false;
    if (!m_handle->flushToDisk())
        m_failed = true;
    return !m_failed;
}

// ~FileStream calls close but drops its result, so a writer that must know whether every byte
// reached the file calls close itself.
bool FileStream::close()
{
    // A second close only reports whether anything failed, because the handle is already gone.
    if (!m_handle)
        return !m_failed;
    // Pending bytes are written before the handle closes, and a failure there shows in the result.
    if (m_mode != Mode::Read)
        flushWrites();
    const bool closed = m_handle->close();
    m_handle.reset();
    return closed && !m_failed;
}

#ifdef _WIN32

bool flushFolderToDisk(const std::string&)
{
    // No folder flush is done here; success is reported.
    return true;
}

#else

bool flushFolderToDisk(const std::string& folder)
{
    // An fsync on the folder makes the names created or renamed in it durable, not only the
    // contents of the files.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Some file systems cannot flush a folder at all (EINVAL): there the names
    // are as safe as that file system makes them.
    const bool flushed = ::fsync(fd) == 0 || errno == EINVAL;
    return ::close(fd) == 0 && flushed;
}

#endif

}  // namespace zmk
