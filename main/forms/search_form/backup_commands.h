#pragma once

#include <functional>

#include "main/archive/file_stamps.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class SearchFormClock;
class TForm9;
class UserDialogs;

// The result list's backup commands and the backup panel. The files go into
// a new archive in the backup folder, which TForm9's engine makes on its
// worker; the window thread never waits for it. The panel shows how far the
// backup is, then a short completion animation.
class BackupCommands {
  public:
    // made: the archive is complete and on the disk; false when it failed or
    // was abandoned (its error has been shown). stored: the files it stored
    // whole, as they were read: what a cleaning may delete.
    using Ended = std::function<void(bool made, FileStamps stored)>;

    BackupCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormClock& clock,
                   TForm9& form9);

    // "Utwórz kopię wszystkich plików".
    void Utwrzkopiwszystkichplikw1Click() { backUpEveryListedFile(nullptr, false); }
    // "Zrób kopię tylko wybranego pliku".
    void Utwrzkopizapasowpliku1Click();
    // Backs every entry of the result list up, selected or not; ended runs
    // once the backup has ended. False, with ended never run, when the
    // command refused (empty list, no backup folder, an archive already busy).
    // Before a cleaning, each file the scan saw is stored only while it is
    // still that file, unchanged.
    bool backUpEveryListedFile(Ended ended, bool beforeCleaning);
    // The backup step: TForm9's backup list into the archive in Kopiuj_Do.
    // Also TForm9's "Tworzenie...".
    bool runBackupStep(Ended ended, FileStamps seenFiles = {});

    void TimerBackupTimer();
    void backupPanelHideTimerTimer();
    void Button_Backup_AnulujClick() { m_state.Panel_Backup.visible = false; }

  private:
    // Steps shared by both commands: the stamp, the archive's name, the panel.
    // The box for a missing backup folder has a title as wide as each command's own.
    bool prepare(std::size_t fileCount, std::size_t noFolderTitleWidth, const char* filesWord);
    void backupEnded(bool made, FileStamps stored, const Ended& ended);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormClock& m_clock;
    TForm9& m_form9;
};

}  // namespace zmk
