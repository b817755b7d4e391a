/*
 * Deletes files from the result list, either one at a time or as a cleaning run over the selected
 * entries. A run disables the list and, when asked to, waits first for a backup of every entry.
 * Then cleaningTimer walks the list from its end in bounded slices. Each selected entry is deleted
 * either fast (the entry is dropped and the counters are switched off) or with bookkeeping (byte
 * totals, log and report lines, counters). Files that stayed or were already gone are counted and
 * named in one warning. After a one-click run, the close timer may close the program and power the
 * machine off.
 */
#include "main/forms/search_form/cleaning_commands.h"

#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/search_form/backup_commands.h"
#include "main/forms/search_form/closing_command.h"
#include "main/forms/search_form/ignore_list_commands.h"
#include "main/forms/search_form/result_list_commands.h"
#include "main/forms/search_form/scan_run.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/status_line.h"
#include "main/results/cleaning_log.h"
#include "main/results/html_report.h"
#include "platform/platform.h"

namespace zmk {

CleaningCommands::CleaningCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                   ResultListCommands& results, IgnoreListCommands& ignoreLists, ScanRun& scan,
                                   BackupCommands& backups, ClosingCommand& closing)
    : m_state(state),
      m_platform(platform),
      m_dialogs(dialogs),
      m_results(results),
      m_ignoreLists(ignoreLists),
      m_scan(scan),
      m_backups(backups),
      m_closing(closing)
{
}

void CleaningCommands::UsunNormalnieClick()
{
    // The formats are read again before each single deletion because the byte counters are
    // formatted with them.
    m_formats = m_platform.locale().localeFormats();
    deleteWithBookkeeping();
}

void CleaningCommands::UsunSzybkoClick()
{
    deleteFast();
}

void CleaningCommands::UsunTylkoJedenZaznaczonyPlikClick()
{
    // Refused while a run is active or when the list is empty.
    if (cleaning() || refuseEmptyResultList(m_state, m_dialogs))
        return;
    // The details are those of the user's last selection.
    m_notDeleted = {};
    UsunNormalnieClick();
    // The warning covers only this file, since the not-deleted counts were cleared just before it.
    warnAboutFilesNotDeleted();
    hideAlerts(m_state);
    m_state.Label11.text = texts::kLeft;
}

void CleaningCommands::UsunWszystkieZaznaczonePlikiClick()
{
    if (cleaning() || refuseEmptyResultList(m_state, m_dialogs))
        return;
    PathList& list = m_state.ListBox_ListaWynikow;
    m_state.ProgressBar_ListaWynikow.position = 0;
    // The maximum is the full list size; the position then rises as the list shrinks.
    m_state.ProgressBar_ListaWynikow.max = static_cast<int>(list.size());
    // Speed mode makes no backup here.
    const bool fast = m_state.settings.checked(OptionBox::CheckBoxSpeed);
    begin(Command::SelectedFiles, fast, !fast && m_state.settings.checked(OptionBox::CheckBox122));
}

void CleaningCommands::SpeedButton4Click()
{
    if (cleaning())
        return;
    // The ignore lists are applied first and can drop entries, so emptiness is checked after them.
    // Label48's text is saved here and written back after Button15Click and the bar reset.
    m_ignoreLists.DodajPlikiDoListyIgnorowanClick();
    m_state.infoFaderRunning = false;
    const std::string ignored = m_state.Label48.text;
    PathList& list = m_state.ListBox_ListaWynikow;
    if (list.empty()) {
        m_dialogs.messageBox(texts::kNoFilesToDelete, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
        return;
    }
    m_state.Label12.text = texts::kDeletingFiles;
    m_scan.Button15Click();
    m_state.ProgressBar_ListaWynikow.position = 0;
    m_state.ProgressBar_ListaWynikow.max = static_cast<int>(list.size());
    m_state.Label48.text = ignored;
    hideAlerts(m_state);
    // One click deletes everything left, so every entry is selected before the run.
    list.selectAll();
    // Unlike the selected-files command, the backup here follows CheckBox122 even in speed mode.
    begin(Command::OneClick, m_state.settings.checked(OptionBox::CheckBoxSpeed),
          m_state.settings.checked(OptionBox::CheckBox122));
}

// The list stays as it is while its selected entries go; the backup of every
// entry, when wanted, comes first.
void CleaningCommands::begin(Command command, bool fast, bool backUpFirst)
{
    m_run = Run{command, fast};
    m_state.resultListEnabled = false;
    if (!backUpFirst)
        startDeleting(nullptr);
    else if (!m_backups.backUpEveryListedFile(
                 [this](bool made, FileStamps stored) { backupEnded(made, std::move(stored)); }, true))
        backupEnded(false, {});
}

// Only what the backup stored, as it stored it, may go.
void CleaningCommands::backupEnded(bool made, FileStamps stored)
{
    // An end that arrives after the run is over is ignored.
    if (!m_run)
        return;
    if (made) {
        // The stamps go into a member that outlives this call, since the deletion gets their
        // address; finish resets the deletion before it clears them.
        m_backedUp = std::move(stored);
        startDeleting(&m_backedUp);
        return;
    }
    // Nothing goes without its backup.
    m_run.reset();
    m_state.resultListEnabled = true;
    m_state.Label12.text = texts::kNothingDeletedWithoutBackup;
}

void CleaningCommands::startDeleting(const FileStamps* backedUp)
{
    Run& run = *m_run;
    // One SafeDeletion serves the whole run, and deleteCurrentFile uses it instead of making its
    // own.
    m_deletion.emplace(m_platform.fileSystem(), backedUp);
    if (run.command == Command::OneClick)
        m_state.Label12.text = texts::kDeletingFiles;
    if (!run.fast || run.command == Command::OneClick)
        m_state.Label11.text = texts::kLeft;
    if (run.fast)
        showCountersOff();
    m_formats = m_platform.locale().localeFormats();
    m_notDeleted = {};
    run.deleting = true;
    // The cursor starts one past the last entry; the walk steps it down before each look.
    run.cursor = m_state.ListBox_ListaWynikow.size();
    m_state.cleaningTimer.enabled = true;
}

// Every selected entry from the last to the first; a file that stays keeps its
// entry, below which the walk goes on.
void CleaningCommands::cleaningTimerTimer()
{
    // A tick with no run that is deleting switches the timer off.
    if (!m_run || !m_run->deleting) {
        m_state.cleaningTimer.enabled = false;
        return;
    }
    Run& run = *m_run;
    PathList& list = m_state.ListBox_ListaWynikow;
    std::size_t deletions = 0;
    std::size_t passed = 0;
    // Each tick stops after kDeletionsPerSlice deletions or kEntriesPerSlice unselected entries
    // passed, so a long list is spread over many ticks.
    while (run.cursor > 0 && deletions < kDeletionsPerSlice && passed < kEntriesPerSlice) {
        // Clamped in case the list has become shorter than the cursor.
        run.cursor = std::min(run.cursor, list.size());
        if (run.cursor == 0)
            break;
        --run.cursor;
        if (!list.entries()[run.cursor].selected) {
            ++passed;
            continue;
        }
        // The entry is made current because both ways of deleting act on ItemIndex.
        list.ItemIndex = static_cast<int>(run.cursor);
        if (run.fast) {
            deleteFast();
        } else {
            // The click handler runs first so the log and report get this file's details.
            m_results.ListBox_ListaWynikowClick();
            deleteWithBookkeeping();
        }
        ++deletions;
    }
    // The run finishes only once the cursor reaches 0; otherwise the next tick goes on from where
    // this one stopped.
    if (run.cursor == 0)
        finish();
}

void CleaningCommands::finish()
{
    // Read before the run is reset.
    const Command command = m_run->command;
    m_run.reset();
    m_deletion.reset();
    m_backedUp.clear();
    m_state.cleaningTimer.enabled = false;
    m_state.resultListEnabled = true;
    // A selected-files run never closes the program.
    if (command == Command::SelectedFiles) {
        m_state.Label12.text = texts::kSelectedFilesDeleted;
        warnAboutFilesNotDeleted();
        return;
    }
    m_state.Label12.text = texts::kDeletionDone;
    m_state.StatusGotowe.text = texts::kDoneYouMayClose;
    warnAboutFilesNotDeleted();
    const ClosingChoice closing = m_state.settings.closingChoice;
    if (closing == ClosingChoice::AutoZamykanie_Nie)
        return;
    // AutoZamykanie_Win closes and then powers off; any other choice except AutoZamykanie_Nie only
    // closes.
    m_powerOffAfterClosing = closing == ClosingChoice::AutoZamykanie_Win;
    m_state.closeAfterCleaningTimer.enabled = true;
}

void CleaningCommands::closeAfterCleaningTimerTimer()
{
    // Disabled first so that it fires only once.
    m_state.closeAfterCleaningTimer.enabled = false;
    // A refused power-off says nothing: the program closes all the same.
    if (m_powerOffAfterClosing)
        m_platform.power().powerOff();
    m_closing.Zamknij_ZmkClick();
}

CleaningOutcome CleaningCommands::deleteCurrentFile(std::optional<std::int64_t>* size)
{
    PathList& list = m_state.ListBox_ListaWynikow;
    const int index = list.ItemIndex;
    // Without a valid current entry nothing is deleted and nothing is counted for the warning; the
    // callers treat Failed as not deleted.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return CleaningOutcome::Failed;
    const PathList::Entry& entry = list.entries()[static_cast<std::size_t>(index)];
    FileSystem& files = m_platform.fileSystem();
    if (size != nullptr) {
        // The size the scan saw comes first. Otherwise the file is described now, and only a plain
        // file gives a size, so a missing file leaves it empty.
        if (entry.seen)
            *size = static_cast<std::int64_t>(entry.seen->size);
        else if (const auto now = files.describe(entry.path); now && now->kind == EntryKind::File)
            *size = static_cast<std::int64_t>(now->size);
    }
    // A deletion outside a cleaning run has no backup, and looks up the files in use for itself.
    std::optional<SafeDeletion> single;
    // single lives until this method returns, so the reference stays valid for the deleteFile
    // call.
    SafeDeletion& deletion = m_deletion ? *m_deletion : single.emplace(files, nullptr);
    const CleaningOutcome outcome = deletion.deleteFile(entry.path, entry.seen);
    if (outcome == CleaningOutcome::Deleted)
        return outcome;
    const bool gone = outcome == CleaningOutcome::Gone;
    // Gone files and other failures are counted apart, and only the first kNotDeletedPathsShown
    // paths of each are named: with a limit of 3, five failures give a count of 5 and three paths.
    ++(gone ? m_notDeleted.goneCount : m_notDeleted.count);
    std::vector<std::string>& named = gone ? m_notDeleted.firstGonePaths : m_notDeleted.firstPaths;
    if (named.size() < texts::kNotDeletedPathsShown)
        named.push_back(entry.path);
    return outcome;
}

void CleaningCommands::dropGoneEntry()
{
    PathList& list = m_state.ListBox_ListaWynikow;
    // Relies on ItemIndex, so it is called only right after deleteCurrentFile has checked that
    // same entry.
    list.removeAt(static_cast<std::size_t>(list.ItemIndex));
    // The position is the maximum minus the entries left: with max 10 and 7 left, the bar shows 3.
    m_state.ProgressBar_ListaWynikow.position = m_state.ProgressBar_ListaWynikow.max - static_cast<int>(list.size());
}

bool CleaningCommands::deleteFast()
{
    const CleaningOutcome outcome = deleteCurrentFile(nullptr);
    if (outcome != CleaningOutcome::Deleted && outcome != CleaningOutcome::Gone)
        return false;
    // The fast deletion keeps no other count: a gone entry leaves as a deleted one does.
    dropGoneEntry();
    // A gone entry is dropped but returns false.
    return outcome == CleaningOutcome::Deleted;
}

bool CleaningCommands::deleteWithBookkeeping()
{
    std::optional<std::int64_t> size;
    const CleaningOutcome outcome = deleteCurrentFile(&size);
    if (outcome == CleaningOutcome::Gone) {
        dropGoneEntry();
        // Counted nowhere, but the entries left are fewer.
        m_state.Label50.text = countText(static_cast<std::int64_t>(m_state.ListBox_ListaWynikow.size()));
    }
    if (outcome != CleaningOutcome::Deleted)
        return false;
    PathList& list = m_state.ListBox_ListaWynikow;
    // The entry is still at ItemIndex, so its path is read before removeAt.
    const auto index = static_cast<std::size_t>(list.ItemIndex);
    recordDeletion(list.path(index), size);
    list.removeAt(index);
    showCountersAfterDeletion();
    return true;
}

// What a deleted file leaves: its size in both byte totals, and with logging
// and reports on its log block and report rows, from the details shown last.
void CleaningCommands::recordDeletion(const std::string& path, std::optional<std::int64_t> size)
{
    SearchFormState& s = m_state;
    if (size) {
        // Sizes are kept as text. ListBox2 and runDeletedBytes get the new number, while Label20
        // and Edit2 become the sum of their old value and it: "1500" and a 500-byte file give
        // "2000".
        const std::string bytes = std::to_string(*size);
        // The totals grow by the size: the sum of each list, without summing it again.
        s.ListBox2.Items.push_back(bytes);
        s.settings.Label20 = listSum({s.settings.Label20, bytes});
        s.work.runDeletedBytes.push_back(bytes);
        s.Edit2.text = listSum({s.Edit2.text, bytes});
    }
    // Edit1 mirrors Label20 even when the size is unknown.
    s.Edit1.text = s.settings.Label20;

    const FileDetailsTexts& details = s.work.details;
    const DeletedFileFacts facts{details.name, details.type, details.size, path, details.riskLevel,
                                 details.modified};
    if (s.settings.checked(OptionBox::CheckBox100)) {
        // deletedCountMarks grows only while logging is on, and Label24 shows it, so with logging
        // off that counter does not move.
        ++s.work.deletedCountMarks;
        for (std::string& line : deletedFileLogBlock(facts))
            s.work.logDetailLines.push_back(std::move(line));
        s.work.deletedPathLines.push_back(deletedPathLine(path));
    }
    if (s.settings.checked(OptionBox::CheckBox102)) {
        for (std::string& row : deletedFileReportRows(facts))
            s.work.reportRows.push_back(std::move(row));
        s.work.reportedFileLines.push_back(deletedFileReportLine(path));
    }
}

void CleaningCommands::showCountersAfterDeletion()
{
    SearchFormState& s = m_state;
    const auto left = static_cast<std::int64_t>(s.ListBox_ListaWynikow.size());
    s.ProgressBar_ListaWynikow.position = s.ProgressBar_ListaWynikow.max - static_cast<int>(left);
    // Label15 gains one for every deletion, whatever the logging setting.
    s.settings.Label15 = listSum({s.settings.Label15, "1"});
    s.Label24.text = countText(static_cast<std::int64_t>(s.work.deletedCountMarks));
    s.Label50.text = countText(left);
    // Both byte labels format the totals in Edit1 and Edit2 with the formats read earlier.
    s.settings.Label26 = kilobyteMegabyteText(decimalValue(s.Edit1.text), m_formats);
    s.Label18.text = kilobyteText(decimalValue(s.Edit2.text), m_formats);
}

void CleaningCommands::showCountersOff()
{
    // Fast deletions keep no counts, so these labels show kCounterOff instead of numbers that
    // would go stale.
    for (Label* label : {&m_state.Label18, &m_state.Label24, &m_state.Label50, &m_state.Label57})
        label->text = texts::kCounterOff;
}

void CleaningCommands::warnAboutFilesNotDeleted()
{
    // Nothing is shown when every file went.
    if (m_notDeleted.count == 0 && m_notDeleted.goneCount == 0)
        return;
    m_dialogs.messageBox(texts::filesNotDeleted(m_notDeleted.count, m_notDeleted.firstPaths, m_notDeleted.goneCount,
                                                m_notDeleted.firstGonePaths),
                         texts::kWarningTitle, MessageIcon::Warning, MessageButtons::Ok);
    // Cleared after showing, so the next command starts with no counts left over.
    m_notDeleted = {};
}

}  // namespace zmk
