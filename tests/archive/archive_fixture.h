#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "main/archive/backup_file.h"
#include "platform/fake/fake_platform.h"
#include "support/temp_folder.h"

namespace zmk::test {

// The archive's 32-bit little-endian integer.
std::string le32(std::int32_t value);
// An entry stream of the given blocks (length, data), with magic and terminator.
std::string entryStream(const std::vector<std::pair<std::int32_t, std::string>>& blocks);
// Compares bytes and, when they differ, tells where instead of printing them.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected);
// A UTF-8 path for the standard library.
std::filesystem::path filesystemPathOf(const std::string& path);
// A name as an archive made on this system stores it.
std::string storedName(const std::string& path);
// The path below a target folder that a restore with the paths kept gives for
// a full path of this system.
std::string withoutRoot(const std::string& full);

// The system's file system, with a few things it can be made to pretend:
// files carrying the archive attribute (never set on Linux), listed files
// that cannot be opened, and a temporary folder where no file can be made.
class ArchiveTestFiles : public FileSystem {
  public:
    std::set<std::string> archiveFlagged;
    std::vector<std::string> flagCleared;
    std::set<std::string> ghosts;     // exist as files, cannot be opened
    std::set<std::string> vanishing;  // deleted when their existence is asked the second time
    std::set<std::string> unlistable;  // folders that cannot be listed
    void resetVanishing() { m_askedOnce.clear(); }
    bool refuseTempFiles = false;

    bool listFolder(const std::string& folder,
                    const std::function<void(const FolderEntry&)>& onEntry) override;
    std::optional<FolderEntry> describe(const std::string& path) override;
    bool fileExists(const std::string& path) override;
    bool folderExists(const std::string& path) override { return m_native->fileSystem().folderExists(path); }
    bool deleteFile(const std::string& path) override { return m_native->fileSystem().deleteFile(path); }
    DeleteOutcome deleteSeenFile(const std::string& path, const std::optional<SeenFile>& seen) override
    {
        return m_native->fileSystem().deleteSeenFile(path, seen);
    }
    bool copyFileNoOverwrite(const std::string& from, const std::string& to) override
    {
        return m_native->fileSystem().copyFileNoOverwrite(from, to);
    }
    std::optional<std::uint32_t> attributes(const std::string& path) override;
    bool setAttributes(const std::string& path, std::uint32_t attributes) override;
    bool setLastWriteTime(const std::string& path, FileTime time) override
    {
        return m_native->fileSystem().setLastWriteTime(path, time);
    }
    bool createFolders(const std::string& path) override
    {
        return m_native->fileSystem().createFolders(path);
    }
    std::string tempFolder() override { return m_native->fileSystem().tempFolder(); }
    FilesInUse filesInUse() override { return m_native->fileSystem().filesInUse(); }
    std::string createUniqueTempFile(const std::string& folder, const std::string& prefix) override
    {
        return refuseTempFiles ? std::string() : m_native->fileSystem().createUniqueTempFile(folder, prefix);
    }

  private:
    std::unique_ptr<Platform> m_native = createNativePlatform();
    std::set<std::string> m_askedOnce;
};

// A record of an archive: name, DOS date-time, entry stream.
std::string archiveRecord(const std::string& name, const std::string& stream, std::int32_t dosTime = 0x32851234);
// An archive header with an empty title.
std::string archiveHeader(std::int32_t fileCount, std::int32_t totalSize = 100);
// Makes a symbolic link; false where the system (or Wine) cannot.
bool makeSymbolicLink(const std::string& target, const std::string& link, bool toFolder);
bool isSymbolicLink(const std::string& path);

// An engine over real files in a temporary folder, its errors recorded.
class ArchiveFixture : public ::testing::Test {
  protected:
    ArchiveFixture();

    // Writes a file whose last change is the fixed test time; returns its path.
    std::string write(const std::string& name, const std::string& content);
    std::string read(const std::string& path) const;
    bool exists(const std::string& path) const;
    std::string path(const std::string& name) const { return temp / name; }
    // The DOS date-time a file now has.
    std::int32_t dosTimeOf(const std::string& path);
    void setDosTime(const std::string& path, std::int32_t dosTime);
    // Backs up with the engine as configured and expects success.
    void backUp(const std::vector<std::string>& specs);

    static const std::int32_t kTestTime;  // 2005-04-05 14:07:08

    TempFolder temp;
    ArchiveTestFiles files;
    ScriptedDialogs dialogs;
    TBackupFile engine{files, dialogs};
    std::vector<std::pair<std::int32_t, std::string>> errors;  // OnError calls
    std::string archive = temp / "kopia.zmb";
};

}  // namespace zmk::test
