#include "common/file_io.h"

#include <atomic>
#include <cstdint>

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
    return path + ".~" + std::to_string(processId) + "-" + std::to_string(g_temporaryCounter++) + ".tmp";
}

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
        const DWORD chunk = bytes.size() > (1U << 30) ? (1U << 30) : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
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
    HandleCloser file(CreateFileW(widen(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::string content;
    LARGE_INTEGER size{};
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

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    const std::wstring target = widen(path);
    std::wstring temporary;
    HANDLE handle = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && handle == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = widen(temporaryNameFor(path, GetCurrentProcessId()));
        handle = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                             nullptr);
        const DWORD error = GetLastError();
        if (handle == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return false;
        }
    }
    if (handle == INVALID_HANDLE_VALUE) {
        return false;
    }
    HandleCloser file(handle);
    const bool written = writeAll(file.get(), bytes) && FlushFileBuffers(file.get()) != 0;
    const bool closed = file.close();
    if (written && closed &&
        MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        return true;
    }
    DeleteFileW(temporary.c_str());
    return false;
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

bool writeFileAtomically(const std::string& path, std::string_view bytes)
{
    std::string temporary;
    int descriptor = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = temporaryNameFor(path, static_cast<std::uint32_t>(::getpid()));
        descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) {
            return false;
        }
    }
    if (descriptor < 0) {
        return false;
    }
    DescriptorCloser file(descriptor);
    struct stat targetStatus {};
    if (::stat(path.c_str(), &targetStatus) == 0 && S_ISREG(targetStatus.st_mode)) {
        ::fchmod(file.get(), targetStatus.st_mode & 07777);
    }
    const bool written = writeAll(file.get(), bytes) && ::fsync(file.get()) == 0;
    const bool closed = file.close();
    if (written && closed && ::rename(temporary.c_str(), path.c_str()) == 0) {
        syncFolderOf(path);
        return true;
    }
    ::unlink(temporary.c_str());
    return false;
}

bool createPrivateFile(const std::string& path)
{
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    return descriptor >= 0 && ::close(descriptor) == 0;
}

#endif

}  // namespace zmk
