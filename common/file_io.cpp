/*
 * Reads whole files and writes files atomically, with one implementation over Windows handles and
 * one over POSIX descriptors. AtomicFileWriter creates a uniquely named temporary beside the
 * target with exclusive creation, accepts writes while m_ok stays true, and on commit flushes,
 * closes and renames it over the target; a failure, or destruction without a commit, deletes the
 * temporary. ScratchFile is a read-write temporary that vanishes on its own: deleted on close on
 * Windows, unlinked right after creation on POSIX. Both keep their handle or descriptor in the
 * intptr_t m_file, with -1 meaning none.
 */
#include "common/file_io.h"

#include <atomic>
#include <cstdint>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include "common/wide_text.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace zmk {

namespace {

std::atomic<unsigned> g_temporaryCounter{0};

// A name beside the target that no other writer (thread or process) picks.
std::string temporaryNameFor(const std::string& path, std::uint32_t processId)
{
    // The process id separates processes and the atomic counter separates threads and successive
    // files, for example "a.ini.~412-0.tmp" then "a.ini.~412-1.tmp".
    return path + ".~" + std::to_string(processId) + "-" + std::to_string(g_temporaryCounter++) + ".tmp";
}

// A clash with a name left behind earlier is retried up to this many times; any other error stops
// at once.
constexpr int kTemporaryNameAttempts = 100;

#ifdef _WIN32

class HandleCloser {
  public:
    explicit HandleCloser(HANDLE handle) : m_handle(handle) {}
    ~HandleCloser() { close(); }
    HandleCloser(const HandleCloser&) = delete;
    HandleCloser& operator=(const HandleCloser&) = delete;

    HANDLE get() const { return m_handle; }
    bool close()
    {
        // An already closed closer reports success, and the handle is reset so that the destructor
        // after close() does not close it twice.
        const bool closed = m_handle == INVALID_HANDLE_VALUE || CloseHandle(m_handle) != 0;
        m_handle = INVALID_HANDLE_VALUE;
        return closed;
    }

  private:
    HANDLE m_handle;
};

bool writeAll(HANDLE file, std::string_view bytes)
{
    while (!bytes.empty()) {
        // WriteFile takes a DWORD count, so a large buffer goes in chunks of at most 1 GiB.
        const DWORD chunk = bytes.size() > (1U << 30) ? (1U << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        // A successful write of zero bytes would loop forever, so it counts as a failure.
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) {
            return false;
        }
        bytes.remove_prefix(written);
    }
    return true;
}

#else

class DescriptorCloser {
  public:
    explicit DescriptorCloser(int descriptor) : m_descriptor(descriptor) {}
    ~DescriptorCloser() { close(); }
    DescriptorCloser(const DescriptorCloser&) = delete;
    DescriptorCloser& operator=(const DescriptorCloser&) = delete;

    int get() const { return m_descriptor; }
    bool close()
    {
        const bool closed = m_descriptor < 0 || ::close(m_descriptor) == 0;
        m_descriptor = -1;
        return closed;
    }

  private:
    int m_descriptor;
};

bool writeAll(int descriptor, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        // A write interrupted by a signal is retried; a short write continues with the rest.
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; best effort, as some file systems refuse it.
void syncFolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // A path without a slash lies in the working folder, and "/x" lies in the root.
    const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    DescriptorCloser folderDescriptor(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folderDescriptor.get() >= 0) {
        ::fsync(folderDescriptor.get());
    }
}

#endif

}  // namespace

#ifdef _WIN32

std::filesystem::path filesystemPath(std::string_view utf8Path)
{
    return std::filesystem::path(widen(utf8Path));
}

std::string utf8Path(const std::filesystem::path& path)
{
    return narrow(path.native());
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    // The share flags let other processes keep the file open, write it or delete it while it is
    // being read.
    HandleCloser file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string content;
    LARGE_INTEGER size{};
    // The size only reserves memory; reading stops at a zero-byte read, not at this size.
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0) {
        content.reserve(static_cast<std::size_t>(size.QuadPart));
    }
    char buffer[65536];
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr)) {
            return std::nullopt;
        }
        if (read == 0) {
            return content;
        }
        content.append(buffer, read);
    }
}

namespace {

HANDLE handleOf(std::intptr_t file)
{
    return reinterpret_cast<HANDLE>(file);
}

bool isAlreadyThere(DWORD error)
{
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS;
}

}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string temporary = temporaryNameFor(m_path, GetCurrentProcessId());
        // CREATE_NEW fails if the name exists, so two writers never share a temporary; share mode
        // 0 keeps others out while it is written.
        HANDLE handle = CreateFileW(widen(temporary).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_file = reinterpret_cast<std::intptr_t>(handle);
            m_temporary = temporary;
            m_ok = true;
            return;
        }
        // Only a name clash is worth another name; any other error leaves m_ok false.
        if (!isAlreadyThere(GetLastError())) {
            return;
        }
    }
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    // After the first failure later writes are skipped, so commit sees that failure.
    m_ok = m_ok && writeAll(handleOf(m_file), bytes);
    return m_ok;
}

bool AtomicFileWriter::commit()
{
    if (!m_ok) {
        discard();
        return false;
    }
    // m_file is taken out first, so that discard() below does not close the handle a second time.
    HandleCloser file(handleOf(std::exchange(m_file, -1)));
    // The data is flushed to disk before the rename makes it visible under the target's name.
    const bool flushed = FlushFileBuffers(file.get()) != 0;
    const bool closed = file.close();
    if (flushed && closed &&
        MoveFileExW(widen(m_temporary).c_str(), widen(m_path).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        m_temporary.clear();
        // m_ok false marks the writer as done: later writes fail, and the destructor's discard
        // finds nothing to delete.
        m_ok = false;
        return true;
    }
    discard();
    return false;
}

void AtomicFileWriter::discard()
{
    if (m_file != -1) {
        CloseHandle(handleOf(std::exchange(m_file, -1)));
    }
    if (!m_temporary.empty()) {
        DeleteFileW(widen(std::exchange(m_temporary, {})).c_str());
    }
    m_ok = false;
}

ScratchFile::ScratchFile(const std::string& besidePath)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        HANDLE handle = CreateFileW(widen(temporaryNameFor(besidePath, GetCurrentProcessId())).c_str(),
                                    GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (handle != INVALID_HANDLE_VALUE) {
            m_file = reinterpret_cast<std::intptr_t>(handle);
            m_ok = true;
            return;
        }
        if (!isAlreadyThere(GetLastError())) {
            return;
        }
    }
}

ScratchFile::~ScratchFile()
{
    if (m_file != -1) {
        CloseHandle(handleOf(m_file));
    }
}

bool ScratchFile::write(std::string_view bytes)
{
    m_ok = m_ok && writeAll(handleOf(m_file), bytes);
    return m_ok;
}

bool ScratchFile::rewind()
{
    m_ok = m_ok && SetFilePointerEx(handleOf(m_file), LARGE_INTEGER{}, nullptr, FILE_BEGIN) != 0;
    return m_ok;
}

std::optional<std::size_t> ScratchFile::read(char* buffer, std::size_t size)
{
    // ReadFile takes a DWORD, so one read asks for at most 1 GiB; a short count is normal, and 0
    // means the end of the file.
    const DWORD wanted = size > (1U << 30) ? (1U << 30) : static_cast<DWORD>(size);
    DWORD read = 0;
    if (!m_ok || !ReadFile(handleOf(m_file), buffer, wanted, &read, nullptr)) {
        return std::nullopt;
    }
    return read;
}

bool createPrivateFile(const std::string& path)
{
    HANDLE handle = CreateFileW(widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    return handle != INVALID_HANDLE_VALUE && CloseHandle(handle) != 0;
}

#else

std::filesystem::path filesystemPath(std::string_view utf8Path)
{
    return std::filesystem::path(utf8Path);
}

std::string utf8Path(const std::filesystem::path& path)
{
    return path.native();
}

std::optional<std::string> readWholeFile(const std::string& path)
{
    DescriptorCloser file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        return std::nullopt;
    }
    std::string content;
    struct stat status {};
    if (::fstat(file.get(), &status) == 0 && status.st_size > 0) {
        content.reserve(static_cast<std::size_t>(status.st_size));
    }
    char buffer[65536];
    for (;;) {
        const ssize_t read = ::read(file.get(), buffer, sizeof buffer);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read < 0) {
            return std::nullopt;
        }
        if (read == 0) {
            return content;
        }
        content.append(buffer, static_cast<std::size_t>(read));
    }
}

AtomicFileWriter::AtomicFileWriter(std::string path) : m_path(std::move(path))
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string temporary = temporaryNameFor(m_path, static_cast<std::uint32_t>(::getpid()));
        // O_EXCL makes creation fail if the name exists; the umask reduces the 0666 mode.
        const int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            m_file = descriptor;
            m_temporary = temporary;
            m_ok = true;
            break;
        }
        if (errno != EEXIST) {
            return;
        }
    }
    struct stat targetStatus {};
    // The temporary takes over the permission bits of an existing regular target, so a commit
    // keeps them.
    if (m_ok && ::stat(m_path.c_str(), &targetStatus) == 0 && S_ISREG(targetStatus.st_mode)) {
        ::fchmod(static_cast<int>(m_file), targetStatus.st_mode & 07777);
    }
}

bool AtomicFileWriter::write(std::string_view bytes)
{
    m_ok = m_ok && writeAll(static_cast<int>(m_file), bytes);
    return m_ok;
}

bool AtomicFileWriter::commit()
{
    if (!m_ok) {
        discard();
        return false;
    }
    DescriptorCloser file(static_cast<int>(std::exchange(m_file, -1)));
    const bool flushed = ::fsync(file.get()) == 0;
    const bool closed = file.close();
    // A rename within one folder replaces the target atomically: readers see either the old file
    // or the new one, never a mix.
    if (flushed && closed && ::rename(m_temporary.c_str(), m_path.c_str()) == 0) {
        syncFolderOf(m_path);
        m_temporary.clear();
        m_ok = false;
        return true;
    }
    discard();
    return false;
}

void AtomicFileWriter::discard()
{
    if (m_file != -1) {
        ::close(static_cast<int>(std::exchange(m_file, -1)));
    }
    if (!m_temporary.empty()) {
        ::unlink(std::exchange(m_temporary, {}).c_str());
    }
    m_ok = false;
}

ScratchFile::ScratchFile(const std::string& besidePath)
{
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        const std::string name = temporaryNameFor(besidePath, static_cast<std::uint32_t>(::getpid()));
        // O_NOFOLLOW refuses a symbolic link at that name, and mode 0600 leaves the contents to
        // the owner alone.
        const int descriptor = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (descriptor >= 0) {
            ::unlink(name.c_str());
            m_file = descriptor;
            m_ok = true;
            return;
        }
        if (errno != EEXIST) {
            return;
        }
    }
}

ScratchFile::~ScratchFile()
{
    if (m_file != -1) {
        ::close(static_cast<int>(m_file));
    }
}

bool ScratchFile::write(std::string_view bytes)
{
    m_ok = m_ok && writeAll(static_cast<int>(m_file), bytes);
    return m_ok;
}

bool ScratchFile::rewind()
{
    // lseek returns the new offset, which is 0 on success.
    m_ok = m_ok && ::lseek(static_cast<int>(m_file), 0, SEEK_SET) == 0;
    return m_ok;
}

std::optional<std::size_t> ScratchFile::read(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t read = m_ok ? ::read(static_cast<int>(m_file), buffer, size) : -1;
        if (read >= 0) {
            return static_cast<std::size_t>(read);
        }
        if (errno != EINTR) {
            return std::nullopt;
        }
    }
}

bool createPrivateFile(const std::string& path)
{
    // Creates the file only if it does not exist yet, readable by the owner alone, and keeps
    // nothing open.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return descriptor >= 0 && ::close(descriptor) == 0;
}

#endif

AtomicFileWriter::~AtomicFileWriter()
{
    // Without a commit, the temporary is closed and deleted; after a commit, nothing is left to
    // do.
    discard();
}

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter file(path);
    // commit runs only when every byte was written; otherwise the destructor discards the
    // temporary.
    return file.write(bytes) && file.commit();
}


}  // namespace zmk
