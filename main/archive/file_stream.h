#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "main/archive/byte_stream.h"
#include "main/archive/file_identity.h"
#include "platform/file_system.h"

namespace zmk {

// A file on disk opened with every kind of sharing allowed, so that files in
// use by other programs can still be stored. A stream either reads or writes,
// through a buffer of its own. A file opened for reading is taken as it was
// then: its size and date (and identity) are those it had when opened.
class FileStream : public ByteStream {
  public:
#ifdef _WIN32
    using NativeHandle = void*;  // HANDLE
#else
    using NativeHandle = int;  // file descriptor
#endif

    enum class Mode {
        Read,    // an existing file from its start
        Create,  // a new or truncated file
        Append,  // an existing file, positioned at its end
    };

    // nullptr when the file cannot be opened that way (a folder is never opened).
    static std::unique_ptr<FileStream> open(const std::string& path, Mode mode);
    // A regular file for reading, reached without following a link in any
    // folder of its path nor at its end (a reparse point on Windows); nullptr
    // for anything else. What a cleaning deletes is read this way, so that a
    // file swapped for a link after the scan is never what gets stored.
    static std::unique_ptr<FileStream> openUnlinked(const std::string& path);
    // Takes over a new, empty file opened for writing; the stream closes it.
    static std::unique_ptr<FileStream> adopt(NativeHandle handle);
    ~FileStream() override;
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    std::size_t read(void* buffer, std::size_t size) override;
    bool write(const void* data, std::size_t size) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() override;
    std::int64_t size() override;

    // The file's last change as the system keeps it for the open file.
    std::optional<FileTime> lastWriteTime();
    std::optional<archive::FileIdentity> identity();
    // Size, date, identity and change time: as the file was when it was
    // opened for reading, and as it is now.
    std::optional<SeenFile> stampAtOpen();
    std::optional<SeenFile> stampNow();
    // Writes what is buffered and has the system put the file on the disk, so
    // that it survives a crash or a power loss; false when either failed (and
    // close() then fails too). Only a stream that writes can be flushed.
    bool flushToDisk();
    // Writes what is buffered and closes; false when any write failed.
    bool close();

  private:
    struct Handle;
    FileStream(std::unique_ptr<Handle> handle, Mode mode);
    bool flushWrites();
    std::size_t readDirect(void* buffer, std::size_t size);

    std::unique_ptr<Handle> m_handle;
    Mode m_mode;
    std::vector<unsigned char> m_buffer;
    std::size_t m_bufferStart = 0;    // reading: next unread byte of the buffer
    std::size_t m_bufferEnd = 0;      // reading: end of the valid bytes; writing: bytes waiting
    std::int64_t m_filePosition = 0;  // the position of the system's file pointer
    bool m_failed = false;
};

// Has the system put the folder's entries (the names of files made in it) on
// the disk, which on Linux the files' own flushes do not. On Windows it does
// nothing: NTFS keeps names in its journal, which a file's flush commits.
bool flushFolderToDisk(const std::string& folder);

}  // namespace zmk
