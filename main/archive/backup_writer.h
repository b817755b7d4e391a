#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "main/archive/block_pipeline.h"
#include "main/archive/file_identity.h"
#include "main/archive/file_stamps.h"
#include "main/archive/file_stream.h"
#include "main/archive/skipped_file.h"

namespace zmk {

class FileSystem;
class TBackupFile;

namespace archive {

// One run of TBackupFile::Backup. Files are read ahead of the one being
// written, so that the worker threads always have blocks to deflate, while the
// archive receives the blocks strictly in list order.
class BackupWriter {
  public:
    BackupWriter(TBackupFile& owner, FileSystem& files);
    ~BackupWriter();

    bool run(const std::vector<std::string>& fileSpecs, const std::string& archiveName);

  private:
    // A listed file opened ahead of its turn.
    struct QueuedFile {
        std::size_t index = 0;
        SkipReason skipped = SkipReason::None;  // not stored: gone, or the archive itself
        std::unique_ptr<FileStream> stream;     // nullptr when it could not be opened
        std::optional<SeenFile> stampAtOpen;
        std::int32_t dosTime = 0;
        std::int64_t unread = 0;     // bytes not yet handed to the pipeline
        std::int64_t unwritten = 0;  // bytes not yet written to the archive
    };

    void resolve(const std::vector<std::string>& fileSpecs, const std::string& archiveName);
    // The files this backup writes or may overwrite: never stored.
    void noteOwnVolumes();
    bool isOwnVolume(FileStream& file);
    void measure();
    void writeIdListFile();
    bool openArchive(const std::string& archiveName);
    void writeHeader();
    void storeFiles();
    void storeFile(QueuedFile& file);
    // Writes entry streams of the file until it is complete, the operation
    // stops, or no further volume is given.
    void writeEntryStreams(QueuedFile& file);
    bool volumeHasRoom();
    bool startNextVolume();
    // Puts the volume being written on the disk, with its name in its folder,
    // and closes it: before the next disk is asked for (the volume may leave
    // with its disk) and before the backup is reported complete.
    bool closeVolume();
    // Makes the header's file count match the entries written.
    bool correctFileCount();
    void finish();

    // Keeps the pipeline full with pieces of the files ahead.
    void readAhead();
    QueuedFile* fileToRead();
    void openAhead();
    // Opens a listed file for reading; nullptr with skipped set when it is
    // not the file the scan saw, nullptr alone when it cannot be opened.
    std::unique_ptr<FileStream> openSource(const std::string& name, SkipReason& skipped);
    // Notes a file stored whole, as it was while it was read.
    void recordStored(const std::string& name, QueuedFile& file);
    void noteOwnAttributeChange(const std::string& name);

    bool put(const void* data, std::size_t size);
    bool putInt32(std::int32_t value);
    bool putText(const std::string& bytes);

    TBackupFile& m_owner;
    FileSystem& m_files;
    std::string m_archiveName;
    bool m_toStream = false;
    std::vector<std::string> m_names;
    std::string m_idListText;
    std::string m_idListFile;  // the temporary file holding the ID list, when there is one
    std::unique_ptr<FileStream> m_archiveFile;
    ByteStream* m_archive = nullptr;
    int m_volume = 1;
    std::int64_t m_fileCountOffset = 0;             // where the header's file count lies in volume 1
    std::int32_t m_entriesWritten = 0;              // files, not the ID list
    std::unordered_set<std::string> m_volumePaths;  // comparison keys of the volumes written
    std::unordered_set<FileIdentity, FileIdentityHash> m_volumesWritten;
    // The archive and every file that may become one of its volumes.
    std::unordered_set<FileIdentity, FileIdentityHash> m_neverStored;
    FileStamps m_seen;  // what the scan saw of the files, for a backup before a cleaning
    std::deque<QueuedFile> m_ahead;
    std::size_t m_nextToOpen = 0;
    std::unique_ptr<BlockPipeline> m_pipeline;
};

}  // namespace archive
}  // namespace zmk
