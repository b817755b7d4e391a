#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "main/archive/backup_file.h"
#include "main/archive/file_stamps.h"

namespace zmk {

class FileSystem;
class UserDialogs;

// What the archive work asks of the window that shows it (TForm9 and the
// main window, which holds TForm9).
class ArchiveWorkView {
  public:
    virtual ~ArchiveWorkView() = default;
    // Called on the archive worker's thread when its events wait. The window
    // queues one call of TForm9::deliverArchiveEvents() on the window thread
    // and returns at once.
    virtual void archiveEventsWaiting() = 0;
};

// How an archive operation ended.
struct ArchiveOutcome {
    bool succeeded = false;  // what Backup or Restore returned
    // The text of a BackupAbandoned: the operation and the command that
    // started it end without any of their remaining steps.
    std::optional<std::string> abandoned = std::nullopt;
    // The files a backup stored whole, as they were read (none for a restore).
    FileStamps stored;
};

// What the worker has to tell the window thread since the last take.
struct ArchiveEvents {
    struct Progress {
        std::string file;
        TPercentage percent = 0;
    };
    std::optional<Progress> progress;       // the latest only: the window shows no history
    std::optional<ArchiveOutcome> ended;    // the operation has ended
};

// Runs the operations of one TBackupFile on a thread of its own, one at a
// time, so that the window thread never waits for an archive. What the
// operation reports is piled up here; eventsWaiting (given at construction,
// called on the worker's thread) says when something arrives after an empty
// take, and the window thread then takes it.
//
// The engine's prompts and error boxes (OnNeedDisk, OnError unassigned) go
// to the UserDialogs given, from the worker's thread.
class ArchiveWorker {
  public:
    using Operation = std::function<bool(TBackupFile&)>;

    ArchiveWorker(FileSystem& files, UserDialogs& dialogs, std::function<void()> eventsWaiting);
    ~ArchiveWorker();
    ArchiveWorker(const ArchiveWorker&) = delete;
    ArchiveWorker& operator=(const ArchiveWorker&) = delete;

    // The engine, whose properties the window sets while no operation runs.
    TBackupFile& engine() { return m_engine; }
    // From start() until the window has taken the operation's end.
    bool busy() const { return m_busy; }

    // Runs the operation on the worker; refused (false) while one is busy.
    bool start(Operation operation);
    // Stops the running operation at its next check; from any thread.
    void cancel() { m_engine.Cancel(); }
    ArchiveEvents take();
    // Waits until the running operation has ended (tests, shutting down).
    void waitForEnd();

  private:
    void post(const std::function<void(ArchiveEvents&)>& change);

    TBackupFile m_engine;
    std::function<void()> m_eventsWaiting;
    bool m_busy = false;  // window thread only
    std::mutex m_mutex;
    ArchiveEvents m_pending;
    bool m_taken = true;  // the pile was empty at the last post
    std::jthread m_thread;
};

}  // namespace zmk
