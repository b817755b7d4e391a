#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zmk {

// A UTF-8 path as the standard library's path type (wide on Windows), and back.
std::filesystem::path filesystemPath(std::string_view utf8Path);
std::string utf8Path(const std::filesystem::path& path);

// The whole content of a file, or nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);

// Replaces the file with the bytes so that a crash leaves either the old or the
// new content: the bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the target. An existing target keeps its
// permissions. False (and no temporary left behind) when any step fails.
bool writeFileAtomically(const std::string& path, std::string_view bytes);

// A file's replacement written in parts, each part as it comes: the parts go
// to a temporary file beside the target, which commit() flushes to disk and
// renames over the target, as writeFileAtomically does with its one part.
// Dropped without a commit, or once a write failed, it leaves the target as
// it was and no temporary file behind.
class AtomicFileWriter {
  public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // False once anything failed, the opening of the temporary file included.
    bool write(std::string_view bytes);
    // True when the target now holds exactly what was written.
    bool commit();

  private:
    void discard();

    std::string m_path;
    std::string m_temporary;
    std::intptr_t m_file = -1;  // a descriptor, or a HANDLE on Windows
    bool m_ok = false;
};

// Bytes put aside for a while, in a file in the folder of a given path (where
// the bytes will end up, so that they take room only where the user let them)
// that only its user may read and that vanishes with it: Linux removes its name
// at once, Windows deletes it when it is closed, even by a crash.
class ScratchFile {
  public:
    explicit ScratchFile(const std::string& besidePath);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    // False once anything failed, the making of the file included.
    bool write(std::string_view bytes);
    // Goes back to the first byte, for reading.
    bool rewind();
    // The next bytes into the buffer: how many, 0 at the end, nullopt on a failure.
    std::optional<std::size_t> read(char* buffer, std::size_t size);

  private:
    std::intptr_t m_file = -1;  // a descriptor, or a HANDLE on Windows
    bool m_ok = false;
};

// Creates a new, empty file that only its user may read and write (0600 on
// Linux; on Windows the folder's permissions decide, as for every file), so
// that a file written over it by writeFileAtomically is private from the
// start. False when something is already there or nothing can be made.
bool createPrivateFile(const std::string& path);

}  // namespace zmk
