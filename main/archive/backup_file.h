#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "main/archive/backup_errors.h"
#include "main/archive/byte_stream.h"
#include "main/archive/file_stamps.h"
#include "main/archive/id_list.h"
#include "main/archive/skipped_file.h"
#include "platform/folder_reader.h"

namespace zmk {

class FileSystem;
class UserDialogs;

namespace archive {
class BackupWriter;
class ArchiveReader;
}  // namespace archive

// The ordinals are part of the interface: clNone is 1, not 0.
enum TBackupMode { bmAll, bmIncremental };
// A fixed underlying type: a value outside the list (from a damaged setting)
// stays defined and is refused by the codec with error 6.
enum TCompressionLevel : int { clFastest, clNone, clDefault, clMax };
enum TRestoreMode { rmAll, rmNoOverwrite, rmNewer, rmExisting, rmExistingNewer };
using TPercentage = int;  // 0..100

class TBackupFile;

using TProgressEvent = std::function<void(TBackupFile& Sender, const std::string& Filename,
                                          TPercentage Percent, bool& Continue)>;
using TNeedDiskEvent = std::function<void(TBackupFile& Sender, std::uint16_t DiskID, bool& Continue)>;
// FA: the stored DOS date-time.
using TRestoreFileEvent =
    std::function<void(TBackupFile& Sender, std::string& Filename, std::int32_t FA, bool& DoRestore)>;
// Stream: the open target file.
using TFileRestoredEvent =
    std::function<void(TBackupFile& Sender, std::string& Filename, ByteStream& Stream)>;
using TBackupErrorEvent =
    std::function<void(TBackupFile& Sender, std::int32_t Error, const std::string& ErrString)>;

// The backup archive engine (unit "backup", version "5.00"): packs files into
// an archive of independently deflated blocks, over one or more volumes, and
// writes them back under a restore mode.
//
// An operation runs to its end on the calling thread, which should not be the
// window thread: events are called on it, and Cancel may be called from any
// thread. Blocks are deflated and inflated on WorkerThreads helper threads;
// the archive's bytes do not depend on their number.
class TBackupFile {
  public:
    TBackupFile(FileSystem& files, UserDialogs& dialogs);
    TBackupFile(const TBackupFile&) = delete;
    TBackupFile& operator=(const TBackupFile&) = delete;

    // Published properties, in declaration order.
    std::string Version() const { return "5.00"; }
    void setVersion(const std::string&) {}  // the version cannot be changed
    std::string BackupTitle;
    TBackupMode BackupMode() const { return m_backupMode; }
    // bmIncremental also sets SetArchiveFlag; bmAll leaves it alone.
    void setBackupMode(TBackupMode mode);
    TCompressionLevel CompressionLevel = clFastest;
    TRestoreMode RestoreMode = rmAll;
    std::int32_t MaxSize = 0;  // volume size limit; 0: one volume of any size
    bool SetArchiveFlag = false;
    TProgressEvent OnProgress;
    TNeedDiskEvent OnNeedDisk;
    TRestoreFileEvent OnRestoreFile;
    TFileRestoredEvent OnFileRestored;
    TBackupErrorEvent OnError;
    bool RestoreFullPath = false;
    bool SaveFileID = false;

    // Run-time state. The counters may be read from any thread while an
    // operation runs; CurrentFile and Skipped only once it has ended (events
    // carry the file name as they go).
    bool Busy() const { return m_busy; }
    std::int32_t ErrorCode() const { return m_errorCode; }
    std::int32_t FileCount() const { return m_fileCount; }
    std::int32_t FilesDone() const { return m_filesDone; }
    // The header's total size: saturated at 2147483647 for 2 GiB and more.
    std::int32_t TotalSize() const;
    std::int64_t BytesDone() const { return m_bytesDone; }
    const std::string& CurrentFile() const { return m_currentFile; }
    // What the last Backup or Restore passed over, and why: folders and named
    // files it could not reach, files that vanished, files it could not
    // restore. A restore mode's own choice not to restore is not listed.
    const std::vector<SkippedFile>& Skipped() const { return m_skipped; }
    // Used instead of a file when the archive name is ":STREAM"; never opened
    // or closed by the engine. Such an archive is always one volume.
    ByteStream* InputStream = nullptr;
    ByteStream* OutputStream = nullptr;
    // Threads that deflate and inflate blocks beside the calling thread.
    std::size_t WorkerThreads;
    // Lists the folders of a " /s" spec with the rules of a scan's walk.
    FolderListerFactory FolderListers = createFolderLister;
    // For the next Backup only, one before a cleaning: what the scan saw of
    // the files named. Such a file is read without following any link and
    // stored only while it is still that file, unchanged; otherwise it is
    // passed over (ChangedSinceSeen), and the cleaning keeps it. Backup takes
    // them: the backup after it is held to nothing.
    FileStamps SeenFiles;
    // The files the last Backup stored whole, each as it was while it was
    // read (a file that changed meanwhile is not among them): what a cleaning
    // may delete. Read once the operation has ended.
    const FileStamps& Stored() const { return m_stored; }
    FileStamps TakeStored() { return std::exchange(m_stored, {}); }

    // Stores every file the specs name; true only when all were stored and
    // the end marker was written. Throws BackupAbandoned when a listed file
    // cannot be opened for sizing.
    bool Backup(const std::vector<std::string>& fileSpecs, const std::string& archiveName);
    // Writes the archived files back; an empty target folder means each
    // file's stored path. False at once, without a message, when the archive
    // file does not exist. Throws BackupAbandoned for an unreadable or damaged
    // archive outside the entries being restored.
    bool Restore(const std::string& archiveName, const std::string& targetFolder);
    // Reads the header (TotalSize, FileCount) and, when list is given and the
    // archive starts with the ID list, its lines. Returns the title.
    std::string ReadInfo(const std::string& archiveName, IdList* list = nullptr);
    // Reads and inflates every entry as Restore would, writing nothing.
    bool Verify(const std::string& archiveName);
    // Stops the running operation at its next check.
    void Cancel() { m_continue = false; }

  private:
    friend class archive::BackupWriter;
    friend class archive::ArchiveReader;

    bool shouldContinue() const { return m_continue; }
    // Records the first failure of the operation and stops it.
    void fail(BackupError error);
    // The operation will end with the error but goes on with what is left.
    void failLater(BackupError error);
    void reportError();
    TPercentage percentage(std::int64_t total) const;
    void progress(const std::string& file, TPercentage percent);
    // Asks for volume number; false (and the operation stopped) when declined.
    bool askForDisk(int volume);
    void skip(std::string path, SkipReason reason) { m_skipped.push_back({std::move(path), reason}); }

    FileSystem& m_files;
    UserDialogs& m_dialogs;
    TBackupMode m_backupMode = bmAll;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_continue{false};
    // Counters a window may read from its own thread while an operation runs.
    std::atomic<std::int32_t> m_errorCode{0};
    std::atomic<std::int32_t> m_fileCount{0};
    std::atomic<std::int32_t> m_filesDone{0};
    std::atomic<std::int64_t> m_totalSize{0};
    std::atomic<std::int64_t> m_bytesDone{0};
    std::string m_currentFile;
    std::vector<SkippedFile> m_skipped;
    FileStamps m_stored;
};

}  // namespace zmk
