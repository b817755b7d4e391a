#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/file_system.h"

namespace zmk {

// An in-memory file system for tests. Paths use "/" and compare exactly;
// a trailing separator is ignored. Failures can be injected per path.
class FakeFileSystem : public FileSystem {
  public:
    struct Node {
        EntryKind kind = EntryKind::File;
        std::uint32_t attributes = faArchive;
        std::string content;
        FileTime creationTime{};
        FileTime lastAccessTime{};
        FileTime lastWriteTime{};
    };

    // Test setup: parents are created as needed.
    void addFile(const std::string& path, const std::string& content = {},
                 std::uint32_t attributes = faArchive);
    void addFolder(const std::string& path);
    void failListingOf(const std::string& folder) { m_unlistable.insert(normalize(folder)); }
    void refuseChangesTo(const std::string& path) { m_locked.insert(normalize(path)); }
    const Node* node(const std::string& path) const;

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
    std::string tempFolder() override { return "/tmp/"; }
    std::string createUniqueTempFile(const std::string& folder, const std::string& prefix) override;
    // A file a test locks stands for a file in use: deleting it fails.
    FilesInUse filesInUse() override { return {}; }

  private:
    static std::string normalize(const std::string& path);
    static std::string parentOf(const std::string& path);
    FolderEntry entryFor(const std::string& path, const Node& node) const;
    bool isLocked(const std::string& path) const { return m_locked.count(path) != 0; }

    std::map<std::string, Node> m_nodes;  // normalised path -> node; "/" is the root folder
    std::set<std::string> m_unlistable;
    std::set<std::string> m_locked;
    unsigned m_tempCounter = 0;
};

}  // namespace zmk
