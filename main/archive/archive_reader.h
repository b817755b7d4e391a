#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "main/archive/backup_errors.h"
#include "main/archive/block_pipeline.h"
#include "main/archive/file_identity.h"
#include "main/archive/file_stream.h"
#include "main/archive/id_list.h"
#include "main/archive/restored_file.h"
#include "main/archive/stored_names.h"

namespace zmk {

class FileSystem;
class TBackupFile;

namespace archive {

// One run of TBackupFile::Restore, Verify or ReadInfo. Damage is met with an
// error or a BackupAbandoned, never with a read past what the archive holds or
// an allocation that the archive's size does not bound.
class ArchiveReader {
  public:
    ArchiveReader(TBackupFile& owner, FileSystem& files);
    ~ArchiveReader();

    // verifyOnly: inflate every entry into nothing instead of restoring.
    bool restore(const std::string& archiveName, const std::string& targetFolder, bool verifyOnly);
    std::string readInfo(const std::string& archiveName, IdList* list);

  private:
    // The entry whose data a continuation volume may carry on. A restored
    // file is put in place only once the record after it shows that it is
    // complete.
    struct OpenEntry {
        bool restoring = false;
        std::string target;
        std::int32_t dosTime = 0;
        std::unique_ptr<RestoredFile> file;
    };
    // What a failure inside an entry stream leads to.
    enum class StreamUse {
        Restoring,  // error 1 (error 6 for bad compressed data)
        Skipping,   // the operation is abandoned
    };

    bool openArchive(const std::string& archiveName);
    void readRecords();
    void readEntry(const std::string& storedName);
    void continueOnNextVolume(const std::string& marker);
    bool decide(const std::string& target, std::int32_t dosTime) const;
    void restoreEntry(const std::string& relativePath, const std::string& target, std::int32_t dosTime);
    void verifyEntry(const std::string& target, bool continuing);
    void continueEntry();
    // Reads one entry stream into the file being restored and keeps it open
    // for a continuation; a failure drops it with its temporary data.
    void writePart(std::unique_ptr<RestoredFile> file);
    // Puts the restored file of the last entry in place.
    void completeEntry();
    // After a Cancel: puts it in place when the next record shows that the
    // file does not go on in another volume.
    void completeIfWhole();
    // A file not restored; the restore goes on with the next entry.
    void notRestored(const std::string& target, SkipReason reason);
    bool isArchiveVolume(const std::string& target, const FileIdentity& identity);
    bool isReadOnlyFile(const std::string& target);
    // Does a foreign name land on a target another name of this run took?
    bool takesAnothersName(const std::string& storedName, const std::string& relative);
    // Opens a volume; false (error 6) when it is one already read.
    bool openVolume(const std::string& path);

    // Reads one entry stream into target (nullptr: skips it). True when it
    // ended with its terminator.
    bool readStream(ByteStream* target, StreamUse use, bool reportProgress);
    bool readStreamData(ByteStream& target, bool reportProgress);
    void takeFront(ByteStream& target, bool reportProgress);
    // Writes the blocks still on their way; false when a Cancel or a failure
    // left some of them unwritten.
    bool drain(ByteStream& target, bool reportProgress);

    // A failure inside an entry stream: the operation stops with the error.
    void failStream(BackupError error);

    std::optional<std::int32_t> readInt32();
    std::optional<std::string> readBytes(std::int32_t length);
    std::int64_t remaining();
    [[noreturn]] void abandon(const std::string& text);

    TBackupFile& m_owner;
    FileSystem& m_files;
    std::string m_archiveName;
    std::string m_targetFolder;
    bool m_verifyOnly = false;
    std::unique_ptr<FileStream> m_archiveFile;
    ByteStream* m_archive = nullptr;
    RestoreFolders m_folders;
    OpenEntry m_lastEntry;
    bool m_streamFailed = false;                    // the last entry stream read ended in a failure
    // Targets of foreign names (comparison key) and the stored bytes of the
    // names that took them (keptForeignBytes).
    std::unordered_map<std::string, std::string> m_foreignTargets;
    std::unordered_set<std::string> m_volumesRead;  // comparison keys of their paths
    std::unordered_set<FileIdentity, FileIdentityHash> m_volumeIdentities;
    std::unique_ptr<BlockPipeline> m_pipeline;
};

}  // namespace archive
}  // namespace zmk
