/*
 * Runs the result list's backup commands and drives the backup panel. prepare refuses while an
 * archive is busy or no backup folder is set; otherwise it stamps the panel with the time and an
 * archive name in the backup folder, then shows the panel. runBackupStep sets up TForm9's engine
 * and starts the backup of TForm9's file list. Progress callbacks move the bar up to 99. The end
 * callback either starts TimerBackup, which steps the bar to 100 and then arms the hide timer, or
 * shows the failure. After that, the caller's Ended runs.
 */
#include "main/forms/search_form/backup_commands.h"

#include <algorithm>

#include "common/date_time.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/archive/backup_names.h"
#include "main/archive/compression_choice.h"
#include "main/forms/advanced_restore/advanced_restore_form.h"
#include "main/forms/search_form/search_form_texts.h"
#include "platform/platform.h"

namespace zmk {

BackupCommands::BackupCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                               SearchFormClock& clock, TForm9& form9)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_clock(clock), m_form9(form9)
{
}

namespace {

// Collects the path and stamp of each entry whose seen stamp is set; entries without one are left
// out.
FileStamps seenFilesOf(const PathList& list)
{
    FileStamps seen;
    for (const PathList::Entry& entry : list.entries()) {
        if (entry.seen)
            seen.add(entry.path, *entry.seen);
    }
    return seen;
}

}  // namespace

bool BackupCommands::backUpEveryListedFile(Ended ended, bool beforeCleaning)
{
    const PathList& list = m_state.ListBox_ListaWynikow;
    // An empty list refuses before prepare, so nothing on the panel or the status line changes.
    if (list.empty()) {
        m_dialogs.messageBox(texts::kNoFilesToBackUp,
                             padTitle(texts::kNoFileTitle, texts::kNoFilesToBackUpTitleWidth), MessageIcon::Error,
                             MessageButtons::Ok);
        return false;
    }
    if (!prepare(list.size(), texts::kNoBackupFolderTitleWidth, texts::kFilesWord))
        return false;
    // The backup list is replaced with every path, selected or not.
    m_form9.state().FileListBox.Items = list.paths();
    // Only a backup before a cleaning passes the seen stamps; a plain backup passes an empty set.
    return runBackupStep(std::move(ended), beforeCleaning ? seenFilesOf(list) : FileStamps{});
}

void BackupCommands::Utwrzkopizapasowpliku1Click()
{
    // With no entry focused there is no file to pack; the command says so as for an empty list.
    const std::string* current = m_state.ListBox_ListaWynikow.currentPath();
    if (current == nullptr) {
        m_dialogs.messageBox(texts::kNoFileToBackUp, padTitle(texts::kNoFileTitle, texts::kNoFileToBackUpTitleWidth),
                             MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    if (!prepare(1, texts::kNoBackupFolderOneFileTitleWidth, texts::kFileWord))
        return;
    m_form9.state().FileListBox.Items = {*current};
    runBackupStep(nullptr);
}

bool BackupCommands::prepare(std::size_t fileCount, std::size_t noFolderTitleWidth, const char* filesWord)
{
    // One archive at a time: while a restore or a backup runs, the command waits to be given again.
    if (m_form9.busy())
        return false;
    SearchFormState& s = m_state;
    s.Label12.text = texts::kMakingBackup;
    // A time that cannot be converted gives a zeroed tm, which still formats a stamp.
    const std::tm now = localTimeOf(m_clock.now()).value_or(std::tm{});
    s.DataSystemowa.text = dateTimeStamp(now, m_platform.locale().localeFormats());
    s.Zaznaczone.text = std::to_string(fileCount);
    const std::string& folder = s.settings.LabelBAK_Katalog;
    // An empty folder or a lone separator counts as unset. By this point the status, stamp and
    // count labels have already been written.
    if (folder.empty() || (folder.size() == 1 && isPathSeparator(folder[0]))) {
        m_dialogs.messageBox(texts::kNoBackupFolder, padTitle(texts::kNoFolderTitle, noFolderTitleWidth),
                             MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    // The name comes from the folder and the stamp just written, so DataSystemowa must be set
    // before this line.
    s.Kopiuj_Do.text = freeBackupArchivePath(m_platform.fileSystem(), folder, s.DataSystemowa.text);

    s.Label_Info_Backup.text = texts::kPreparingBackup;
    s.LabelBackup_Plik.text = texts::backupFileCaption(fileNameOf(s.Kopiuj_Do.text));
    s.LabelBackup_Lokalizacja.text = texts::backupLocationCaption(folder);
    s.LabelBackup_PlikowKompresow.text = s.Zaznaczone.text;
    s.LabelBackup_Plik_Plikow.text = filesWord;
    s.ProgressBackup.position = 0;
    // Both timers are stopped so that the completion steps of an earlier backup cannot run over
    // the new panel.
    s.TimerBackup.enabled = false;
    s.backupPanelHideTimer.enabled = false;
    s.Panel_Backup.visible = true;
    return true;
}

bool BackupCommands::runBackupStep(Ended ended, FileStamps seenFiles)
{
    // Busy is checked here as well, because TForm9's own command calls this step without prepare.
    if (m_form9.busy())
        return false;
    TBackupFile& engine = m_form9.Backupfile1();
    const TForm9State& form9 = m_form9.state();
    engine.BackupTitle = backupArchiveTitle(m_state.DataSystemowa.text);
    // The radio group's ItemIndex is cast directly, so its item order must match TBackupMode's
    // values.
    engine.setBackupMode(static_cast<TBackupMode>(form9.rgBackupMode.ItemIndex));
    engine.CompressionLevel = compressionLevelOfChoice(m_state.settings.rgCompressionLevel());
    engine.SaveFileID = form9.CbSaveFileID.checked;
    return m_form9.startBackup(
        form9.FileListBox.Items, m_state.Kopiuj_Do.text,
        [this, ended = std::move(ended)](ArchiveOutcome& outcome) {
            if (outcome.abandoned)
                m_dialogs.messageBox(*outcome.abandoned, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
            backupEnded(outcome.succeeded && !outcome.abandoned, std::move(outcome.stored), ended);
        },
        [this](const ArchiveEvents::Progress& progress) {
            // Held below 100 so that the timer's steps, not the engine, bring the bar to full.
            m_state.ProgressBackup.position = std::clamp(progress.percent, 0, 99);
        },
        std::move(seenFiles));
}

void BackupCommands::backupEnded(bool made, FileStamps stored, const Ended& ended)
{
    // A backup that failed never says it was made; its panel stays until "Anuluj".
    if (made) {
        m_state.Label_Info_Backup.text = texts::kWritingBackup;
        m_state.TimerBackup.enabled = true;
    } else {
        m_state.Label_Info_Backup.text = texts::kBackupFailed;
        m_state.Label12.text = texts::kBackupFailedStatus;
    }
    // An empty ended, as the menu commands pass, is skipped.
    if (ended)
        ended(made, std::move(stored));
}

void BackupCommands::TimerBackupTimer()
{
    SearchFormState& s = m_state;
    // Each tick adds one: from 99 the bar reaches 100 in one tick. Then the texts change, and the
    // hide timer takes over.
    s.ProgressBackup.position = std::min(s.ProgressBackup.position + 1, 100);
    if (s.ProgressBackup.position < 100)
        return;
    s.Label_Info_Backup.text = texts::kBackupMade;
    s.Label12.text = texts::kBackupReady;
    s.TimerBackup.enabled = false;
    s.backupPanelHideTimer.enabled = true;
}

void BackupCommands::backupPanelHideTimerTimer()
{
    // Disabled first so it fires once; then the bar is reset and the panel hidden.
    m_state.backupPanelHideTimer.enabled = false;
    m_state.ProgressBackup.position = 0;
    m_state.Panel_Backup.visible = false;
}

}  // namespace zmk
