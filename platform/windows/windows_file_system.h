#pragma once

#include "platform/file_system.h"

namespace zmk {

// The file system through the wide Win32 API. Absolute paths are passed with the
// "\\?\" prefix, so they may be longer than MAX_PATH. Attributes are the
// system's own bits, unchanged.
class WindowsFileSystem : public FileSystem {
  public:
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
    // Windows itself refuses to delete a file that a program holds open.
    FilesInUse filesInUse() override { return {}; }
};

}  // namespace zmk
