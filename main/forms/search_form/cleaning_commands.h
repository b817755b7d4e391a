#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/locale_formats.h"
#include "main/archive/file_stamps.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/results/safe_deletion.h"

namespace zmk {

class BackupCommands;
class ClosingCommand;
class IgnoreListCommands;
class Platform;
class ResultListCommands;
class ScanRun;
class UserDialogs;

// Deleting found files: the single-entry deletion with its bookkeeping (the
// counters, the cleaning log's blocks, the report's rows) and the fast one,
// the commands that drive them, and the one-click cleaning with what it does
// when it has finished.
//
// A file is deleted only while it is as the scan saw it; one that could not
// be deleted stays on the list, counts nowhere, and is named in one warning
// when the command has finished. One that was already gone leaves the list
// without being counted, and the warning names it apart. With automatic backup on, nothing is
// deleted until the backup is complete; when it is refused or fails, nothing
// is deleted at all.
//
// A command never waits: the backup runs on TForm9's worker, and the
// deletions go a slice at a time, each slice one call of
// cleaningTimerTimer(), so the window stays painted in between.
class CleaningCommands {
  public:
    // A slice deletes at most this many files, or passes this many unselected entries.
    static constexpr std::size_t kDeletionsPerSlice = 256;
    static constexpr std::size_t kEntriesPerSlice = 16384;

    CleaningCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs, ResultListCommands& results,
                     IgnoreListCommands& ignoreLists, ScanRun& scan, BackupCommands& backups,
                     ClosingCommand& closing);

    void UsunNormalnieClick();  // hidden "usun norm": the current entry, with bookkeeping
    void UsunSzybkoClick();     // hidden "usun speed": the current entry, nothing else
    void UsunTylkoJedenZaznaczonyPlikClick();  // "Usuń tylko jeden zaznaczony plik"
    void UsunWszystkieZaznaczonePlikiClick();  // "Usuń wszystkie zaznaczone pliki"
    void SpeedButton4Click();                  // the one-click cleaning
    void cleaningTimerTimer();
    void closeAfterCleaningTimerTimer();

    // From the start of a command until its deletions have ended.
    bool cleaning() const { return m_run.has_value(); }

  private:
    enum class Command { SelectedFiles, OneClick };
    struct Run {
        Command command = Command::SelectedFiles;
        bool fast = false;
        bool deleting = false;  // false while the backup is made
        std::size_t cursor = 0;  // the entries from here on have been seen to
    };
    struct NotDeleted {
        std::size_t count = 0;
        std::vector<std::string> firstPaths;
        std::size_t goneCount = 0;
        std::vector<std::string> firstGonePaths;
    };

    void begin(Command command, bool fast, bool backUpFirst);
    // After the backup (backedUp: what it stored) or without one (nullptr): the deletions start.
    void startDeleting(const FileStamps* backedUp);
    void backupEnded(bool made, FileStamps stored);
    // The current entry's file; true when it was deleted and its entry removed.
    bool deleteWithBookkeeping();
    bool deleteFast();
    // Deletes the current entry's file; Deleted when it went, Gone when it
    // was no longer there. Every other outcome is noted for the warning.
    CleaningOutcome deleteCurrentFile(std::optional<std::int64_t>* size);
    // The current entry of a file that is gone leaves the list.
    void dropGoneEntry();
    void recordDeletion(const std::string& path, std::optional<std::int64_t> size);
    void showCountersAfterDeletion();
    void showCountersOff();
    void finish();
    void warnAboutFilesNotDeleted();

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    ResultListCommands& m_results;
    IgnoreListCommands& m_ignoreLists;
    ScanRun& m_scan;
    BackupCommands& m_backups;
    ClosingCommand& m_closing;
    LocaleFormats m_formats;
    std::optional<Run> m_run;
    FileStamps m_backedUp;                   // what this run's backup stored
    std::optional<SafeDeletion> m_deletion;  // while a run deletes
    NotDeleted m_notDeleted;
    bool m_powerOffAfterClosing = false;
};

}  // namespace zmk
