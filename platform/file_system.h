#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zmk {

// File attributes with the values of the Windows file API, so that they can be
// stored and compared the same way on every platform.
enum FileAttribute : std::uint32_t {
    faReadOnly = 0x01,
    faHidden = 0x02,
    faSysFile = 0x04,
    faDirectory = 0x10,
    faArchive = 0x20,
    faNormal = 0x80,
};

using FileTime = std::chrono::system_clock::time_point;

enum class EntryKind { File, Folder, Other };

struct FolderEntry {
    std::string name;  // bare name, UTF-8
    EntryKind kind = EntryKind::File;
    bool isSymbolicLink = false;   // the entry itself is a link (never followed into)
    std::uint32_t attributes = 0;  // FileAttribute bits
    std::uint64_t size = 0;
    FileTime creationTime{};
    FileTime lastAccessTime{};
    FileTime lastWriteTime{};
    // What makes the entry this very file (Linux: device and inode; Windows:
    // volume serial number and file ID), and the time of its last change of
    // any kind, which the system moves on whenever content or metadata change
    // and which no program can set back. Zero where the listing cannot tell.
    std::uint64_t device = 0;
    std::uint64_t fileIndex = 0;
    FileTime changeTime{};
};

// What a scan saw of a file: a cleaning deletes it only while it is unchanged.
// A file rewritten with its old size and date, or replaced by another file
// under its name, differs in its identity or change time.
struct SeenFile {
    std::uint64_t size = 0;
    FileTime lastWriteTime{};
    std::uint64_t device = 0;
    std::uint64_t fileIndex = 0;
    FileTime changeTime{};
    bool operator==(const SeenFile&) const = default;

    // Were identity and change time known when the file was seen?
    bool identified() const { return device != 0 || fileIndex != 0; }
};

inline SeenFile seenFileOf(const FolderEntry& entry)
{
    return {entry.size, entry.lastWriteTime, entry.device, entry.fileIndex, entry.changeTime};
}

// Is the file now the file that was seen? Identity and change time are
// compared where both looks could tell them.
inline bool unchangedSince(const SeenFile& seen, const SeenFile& now)
{
    if (seen.identified() && now.identified())
        return seen == now;
    return now.size == seen.size && now.lastWriteTime == seen.lastWriteTime;
}

// The files running programs hold open or have mapped, by identity, as seen
// at one moment. Windows refuses to delete such a file by itself; on Linux a
// cleaning asks this before it deletes.
class FilesInUse {
  public:
    FilesInUse() = default;
    explicit FilesInUse(std::vector<std::pair<std::uint64_t, std::uint64_t>> identities);
    bool holds(const SeenFile& file) const;
    std::size_t size() const { return m_identities.size(); }

  private:
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_identities;  // (device, file index), sorted
};

enum class DeleteOutcome {
    Deleted,
    Changed,  // gone, no longer a regular file, or not as it was seen: left alone
    Failed,   // the system refused (in use, protected, no permission)
};

// The file system as the programs use it. Paths are UTF-8 with native separators.
// Operations report failure by result; none throws.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // Calls onEntry for every entry of the folder except "." and "..", in listing order.
    // Returns false when the folder cannot be listed.
    virtual bool listFolder(const std::string& folder,
                            const std::function<void(const FolderEntry&)>& onEntry) = 0;
    // The entry itself (a link is described, not followed); nullopt when it does not exist.
    virtual std::optional<FolderEntry> describe(const std::string& path) = 0;

    virtual bool fileExists(const std::string& path) = 0;  // an existing non-folder
    virtual bool folderExists(const std::string& path) = 0;
    virtual bool deleteFile(const std::string& path) = 0;
    // Deletes a regular file that is still as it was seen (when seen is given).
    // A symbolic link is not a regular file. On Linux no link in any folder of
    // the path is followed: each folder is opened without following links and
    // the file is deleted relative to the last one.
    virtual DeleteOutcome deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen) = 0;
    // The files that running programs (other than this one) hold open or have
    // mapped, where they can be seen; empty where the system itself refuses
    // to delete them (Windows).
    virtual FilesInUse filesInUse() = 0;
    // Fails when the target already exists.
    virtual bool copyFileNoOverwrite(const std::string& from, const std::string& to) = 0;
    virtual std::optional<std::uint32_t> attributes(const std::string& path) = 0;
    // On Linux only read-only is set, and nothing ever becomes writable (see LinuxFileSystem).
    virtual bool setAttributes(const std::string& path, std::uint32_t attributes) = 0;
    virtual bool setLastWriteTime(const std::string& path, FileTime time) = 0;
    // Creates the folder and every missing parent (on Linux 0700, its user's
    // alone); true when it exists afterwards.
    virtual bool createFolders(const std::string& path) = 0;

    // The system's folder for temporary files, ending with a separator.
    virtual std::string tempFolder() = 0;
    // Creates a new empty file with a unique name in folder (on Linux 0600) and
    // returns its path, or empty text when none could be created.
    virtual std::string createUniqueTempFile(const std::string& folder, const std::string& prefix) = 0;
};

}  // namespace zmk
