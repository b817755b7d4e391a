#pragma once

#include <mutex>
#include <string>

#include "platform/file_system.h"

namespace zmk {

// Windows attributes on Linux: read-only = the owner cannot write, hidden = the
// name starts with ".", directory; normal = none of these. System and archive
// are never set. Setting read-only takes every write permission from a file
// its owner may still write; nothing else changes a mode, so setting "normal"
// leaves the file as it is. Folders made here and new temporary files are
// private to their user (0700, 0600).
class LinuxFileSystem : public FileSystem {
  public:
    LinuxFileSystem() = default;
    ~LinuxFileSystem() override;
    LinuxFileSystem(const LinuxFileSystem&) = delete;
    LinuxFileSystem& operator=(const LinuxFileSystem&) = delete;

    bool listFolder(const std::string& folder,
                    const std::function<void(const FolderEntry&)>& onEntry) override;
    std::optional<FolderEntry> describe(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override;
    bool deleteFile(const std::string& path) override;
    DeleteOutcome deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen) override;
    bool copyFileNoOverwrite(const std::string& from, const std::string& to) override;
    std::optional<std::uint32_t> attributes(const std::string& path) override;
    bool setAttributes(const std::string& path, std::uint32_t attributes) override;
    bool setLastWriteTime(const std::string& path, FileTime time) override;
    bool createFolders(const std::string& path) override;
    std::string tempFolder() override;
    std::string createUniqueTempFile(const std::string& folder, const std::string& prefix) override;
    FilesInUse filesInUse() override;

  private:
    void forgetDeleteFolder();
    static DeleteOutcome deleteInFolder(int folder, const std::string& name, const std::optional<SeenFile>& seen);

    // The folder of the last deletion, kept open for the next one in it.
    std::mutex m_deleteMutex;
    std::string m_deleteFolderPath;  // empty: not kept
    int m_deleteFolder = -1;
};

// Opens the folder by going down its path one folder at a time, never
// through a link (O_PATH): its descriptor, or -1 with errno set.
int openFolderWithoutLinks(const std::string& folderPath);

}  // namespace zmk
