#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "main/forms/advanced_restore/advanced_restore_texts.h"
#include "main/forms/advanced_restore/archive_worker.h"
#include "main/forms/controls.h"

namespace zmk {

class FileDialogs;
class Platform;
class UserDialogs;

// The controls of the advanced-restore window TForm9. It keeps them while hidden.
struct TForm9State {
    bool Visible = false;

    zmk::FileListBox FileListBox1{{}, "*.zmb;*.backup"};  // the archives of the backup folder
    Edit Edit2;                                       // the archive's title
    Edit Edit1;                                       // its file count and size
    ListBox MeFiles;                                  // its files, from its ID list
    RadioGroup rgRestoreMode;                         // the TRestoreMode ordinal
    CheckBox rbOrigpath{true};                        // "Oryginalna lokalizacja (nadpis istniejących plików)"
    CheckBox rbOtherPath;                             // "Inna lokalizacja:"
    Edit EdPath{{}, false};
    CheckBox CbFullPath{false, false};  // "(łącznie z oryginalnymi ścieżkami)"
    ProgressBar ProgressBar1;
    Label Label1{texts::kRestoreInstruction};  // then the file being worked on

    // The hidden panel for making backups by hand.
    Panel Panel3;
    ListBox FileListBox;        // the backup list: file specs, one a line
    RadioGroup rgBackupMode;    // the TBackupMode ordinal
    CheckBox CbSaveFileID{true};
};

std::span<const ControlBinding<TForm9State>> form9Controls();

// The main window's backup step, which the hidden panel's "Tworzenie..." runs
// on whatever the backup list holds.
class BackupStep {
  public:
    virtual ~BackupStep() = default;
    virtual void runBackupStep() = 0;
};

// The logic of TForm9: the archive information display, the restore with its
// mode and target, cancelling, progress, and the hidden backup panel. It owns
// the one archive engine of the program (Backupfile1), which runs on a worker;
// the main window's backup and restore commands go through it too.
class TForm9 {
  public:
    // The outcome is the command's to take from (a backup's record of what it stored).
    using Ended = std::function<void(ArchiveOutcome&)>;
    using ProgressSeen = std::function<void(const ArchiveEvents::Progress&)>;

    TForm9(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs, ArchiveWorkView& view,
           BackupStep& backupStep);
    TForm9(const TForm9&) = delete;
    TForm9& operator=(const TForm9&) = delete;

    TForm9State& state() { return m_state; }
    // Backupfile1's properties; set them only while no operation is busy.
    TBackupFile& Backupfile1() { return m_worker.engine(); }
    bool busy() const { return m_worker.busy(); }

    // Starts an operation on the worker. ended runs on the window thread when
    // it has ended, after the window's own progress display; progressSeen,
    // when given, after each progress it shows. False (and nothing started)
    // while another operation is busy. seenFiles: for a backup before a
    // cleaning, what the scan saw of the files (TBackupFile::SeenFiles).
    bool startBackup(std::vector<std::string> fileSpecs, std::string archivePath, Ended ended,
                     ProgressSeen progressSeen = {}, FileStamps seenFiles = {});
    bool startRestore(std::string archivePath, std::string targetFolder, Ended ended);
    // On the window thread, once for each ArchiveWorkView::archiveEventsWaiting().
    void deliverArchiveEvents();
    // Waits for the running operation (tests, the end of the program).
    void waitForArchiveWork() { m_worker.waitForEnd(); }

    // The restore target of the window's choice: empty for each file's own
    // path; nullopt when "Inna lokalizacja:" has a blank path. Also sets
    // RestoreFullPath. The restore tab's command uses it too.
    std::optional<std::string> chooseRestoreTarget();

    // Handlers.
    void FormShow();
    void FileListBox1Click();  // the archive's information
    void Edit2Click() { m_state.Panel3.visible = false; }
    void Edit2DblClick() { m_state.Panel3.visible = true; }
    void Button3Click();  // "Odzyskaj pliki z wybranej kopii"
    void Button6Click();  // "Anuluj odzyskiwanie"
    void BtnCancelClick() { Button6Click(); }  // "Anulowanie"
    void Button7Click() { m_state.Visible = false; }  // "Zamknij"
    void rbOrigpathClick();
    void rbOtherPathClick();
    void WskazFolderClick();
    void TworzenieClick() { m_backupStep.runBackupStep(); }  // "Tworzenie..."
    void DodajWszystkoClick();                              // "Dodaj wszystko z folderu (nie korzystane)"
    void KasowanieListyClick() { m_state.FileListBox.Items.clear(); }  // "Kasowanie listy (nie korzystane)"

  private:
    void choosePathKind(bool otherPath);
    void showProgress(const ArchiveEvents::Progress& progress);

    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    BackupStep& m_backupStep;
    TForm9State m_state;
    ArchiveWorker m_worker;
    Ended m_ended;  // of the running operation
    ProgressSeen m_progressSeen;
};

}  // namespace zmk
