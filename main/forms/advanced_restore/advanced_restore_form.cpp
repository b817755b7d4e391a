/*
 * Holds the logic of TForm9. It binds TForm9State's controls to their object names and shows a
 * chosen archive's information through a reader of its own. Backups and restores run on the
 * ArchiveWorker, whose engine is Backupfile1. The start methods keep the ended and progressSeen
 * callbacks only when the worker accepts the operation. deliverArchiveEvents, on the window
 * thread, shows the latest progress, passes it on, and at the end clears both callbacks before it
 * calls ended. A restore takes its mode, target and RestoreFullPath from the window's controls
 * before it starts.
 */
#include "main/forms/advanced_restore/advanced_restore_form.h"

#include <array>
#include <cmath>

#include "common/date_time.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/archive/id_list.h"
#include "main/archive/stored_names.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/file_list_box.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {
namespace {

using S = TForm9State;

// Each name must match the object name of a widget in the window layer, or that control is not
// bound.
const auto kControls = std::to_array<ControlBinding<S>>({
    {"FileListBox1", &S::FileListBox1},
    {"Edit2", &S::Edit2},
    {"Edit1", &S::Edit1},
    {"MeFiles", &S::MeFiles},
    {"rgRestoreMode", &S::rgRestoreMode},
    {"rbOrigpath", &S::rbOrigpath},
    {"rbOtherPath", &S::rbOtherPath},
    {"EdPath", &S::EdPath},
    {"CbFullPath", &S::CbFullPath},
    {"ProgressBar1", &S::ProgressBar1},
    {"Label1", &S::Label1},
    {"Panel3", &S::Panel3},
    {"FileListBox", &S::FileListBox},
    {"rgBackupMode", &S::rgBackupMode},
    {"CbSaveFileID", &S::CbSaveFileID},
});

// "<name> z <date>, <size> bajtów" from an ID list line; a line of another
// form is shown with an empty date and size.
std::string idListEntryText(const std::string& line, const LocaleFormats& formats)
{
    const auto entry = parseIdListLine(line);
    if (!entry)
        return line + " z , bajtów";
    return archive::shownName(entry->name) + " z " +
           formatShortDate(unpackDosDateTime(entry->dosDateTime), formats) + ", " + entry->size + " bajtów";
}

// Kilobytes to the nearest whole number, halves to the even one.
std::int64_t roundedKilobytes(std::int64_t bytes)
{
    // Under the default rounding mode, 1536 bytes (1.5 KB) give 2, while 2560 bytes (2.5 KB) also
    // give 2.
    return static_cast<std::int64_t>(std::nearbyint(static_cast<double>(bytes) / 1024.0));
}

}  // namespace

std::span<const ControlBinding<TForm9State>> form9Controls()
{
    return kControls;
}

TForm9::TForm9(Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs, ArchiveWorkView& view,
               BackupStep& backupStep)
    : m_platform(platform),
      m_dialogs(dialogs),
      m_fileDialogs(fileDialogs),
      m_backupStep(backupStep),
      m_worker(platform.fileSystem(), dialogs, [&view] { view.archiveEventsWaiting(); })
{
}

bool TForm9::startBackup(std::vector<std::string> fileSpecs, std::string archivePath, Ended ended,
                         ProgressSeen progressSeen, FileStamps seenFiles)
{
    // The specs, path and seen files move into the operation. SeenFiles is set on the worker's
    // thread just before Backup, so the window thread never touches the running engine.
    const bool started =
        m_worker.start([specs = std::move(fileSpecs), path = std::move(archivePath),
                        seen = std::move(seenFiles)](TBackupFile& engine) mutable {
            engine.SeenFiles = std::move(seen);
            return engine.Backup(specs, path);
        });
    // A refused start keeps the running operation's callbacks, so its end still reaches its own
    // command.
    if (started) {
        m_ended = std::move(ended);
        m_progressSeen = std::move(progressSeen);
    }
    return started;
}

bool TForm9::startRestore(std::string archivePath, std::string targetFolder, Ended ended)
{
    const bool started = m_worker.start([archive = std::move(archivePath), target = std::move(targetFolder)](
                                            TBackupFile& engine) { return engine.Restore(archive, target); });
    if (started) {
        m_ended = std::move(ended);
        // A restore drops any progressSeen left by an earlier backup.
        m_progressSeen = nullptr;
    }
    return started;
}

void TForm9::deliverArchiveEvents()
{
    ArchiveEvents events = m_worker.take();
    if (events.progress) {
        showProgress(*events.progress);
        if (m_progressSeen)
            m_progressSeen(*events.progress);
    }
    if (!events.ended)
        return;
    // The callbacks are moved out and cleared before ended runs. take has already cleared busy, so
    // ended may start a new operation, and that operation's new callbacks are not wiped
    // afterwards.
    Ended ended = std::move(m_ended);
    m_ended = nullptr;
    m_progressSeen = nullptr;
    if (ended)
        ended(*events.ended);
}

void TForm9::showProgress(const ArchiveEvents::Progress& progress)
{
    // At 100 the bar is hidden and the file label is emptied, and the position is left as it was.
    const bool done = progress.percent >= 100;
    m_state.ProgressBar1.visible = !done;
    if (!done)
        m_state.ProgressBar1.position = progress.percent;
    m_state.Label1.text = done ? std::string() : progress.file;
}

std::optional<std::string> TForm9::chooseRestoreTarget()
{
    std::string target;
    if (!m_state.rbOrigpath.checked) {
        target = m_state.EdPath.text;
        // A path of only spaces or tabs (for example "  ") counts as blank. It returns before
        // RestoreFullPath is touched.
        if (target.find_first_not_of(" \t") == std::string::npos)
            return std::nullopt;
    }
    // CbFullPath is enabled only while "Inna lokalizacja:" is chosen, so with the original path
    // the full-path choice is ignored.
    Backupfile1().RestoreFullPath = m_state.CbFullPath.enabled && m_state.CbFullPath.checked;
    return target;
}

void TForm9::FormShow()
{
    rereadFileList(m_platform.fileSystem(), m_state.FileListBox1);
}

void TForm9::FileListBox1Click()
{
    m_state.MeFiles.Items.clear();
    // A reader of its own: the program's engine may be busy with a backup.
    TBackupFile reader(m_platform.fileSystem(), m_dialogs);
    IdList lines;
    // The title is read first, and an empty title ends here with the size line cleared and the
    // file list left empty.
    m_state.Edit2.text = reader.ReadInfo(m_state.FileListBox1.FileName(), &lines);
    if (m_state.Edit2.text.empty()) {
        m_state.Edit1.text.clear();
        return;
    }
    // For example, 3 files of 1536 bytes in all give "3 plików, 2 KB wszystkiego".
    m_state.Edit1.text = std::to_string(reader.FileCount()) + " plików, " +
                         std::to_string(roundedKilobytes(reader.TotalSize())) + " KB wszystkiego";
    const LocaleFormats formats = m_platform.locale().localeFormats();
    for (const std::string& line : lines)
        m_state.MeFiles.Items.push_back(idListEntryText(line, formats));
    // An archive without ID lines shows one placeholder entry, so the list is never blank after a
    // good title.
    if (lines.empty())
        m_state.MeFiles.Items.push_back(texts::kNoBackupInformation);
}

void TForm9::Button3Click()
{
    if (busy())
        return;
    // The group's item order must match TRestoreMode's ordinals. The mode is set even when a blank
    // target then stops the restore.
    Backupfile1().RestoreMode = static_cast<TRestoreMode>(m_state.rgRestoreMode.ItemIndex);
    const auto target = chooseRestoreTarget();
    if (!target)
        return;
    // In the outcome, abandoned is checked before succeeded. The counts are read from Backupfile1
    // after the end, when no operation runs on it.
    startRestore(m_state.FileListBox1.FileName(), *target, [this](const ArchiveOutcome& outcome) {
        if (outcome.abandoned) {
            m_dialogs.messageBox(*outcome.abandoned, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
        } else if (outcome.succeeded) {
            m_dialogs.messageBox("Odzyskanie plików z kopii zapasowej zakończone sukcesem.\rOdzyskano: " +
                                     std::to_string(Backupfile1().FilesDone()) + " plików  z: " +
                                     std::to_string(Backupfile1().FileCount()) + " dostępnych w kopii.",
                                 kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
        } else {
            m_dialogs.messageBox(texts::kAdvancedRestoreFailed,
                                 padTitle(kErrorTitle, texts::kAdvancedRestoreFailedTitleWidth),
                                 MessageIcon::Error, MessageButtons::Ok);
        }
    });
}

void TForm9::Button6Click()
{
    // When idle, the button just hides the window. While busy, it asks before cancelling.
    if (!busy()) {
        m_state.Visible = false;
        return;
    }
    if (m_dialogs.messageBox(texts::kCancelRestoreQuestion, texts::kConfirmTitle, MessageIcon::Question,
                             MessageButtons::YesNo) == MessageResult::Yes)
        m_worker.cancel();
}

void TForm9::choosePathKind(bool otherPath)
{
    // Keeps the two buttons exclusive, and leaves the path and the full-path box usable only for
    // another location.
    m_state.rbOtherPath.checked = otherPath;
    m_state.rbOrigpath.checked = !otherPath;
    m_state.EdPath.enabled = otherPath;
    m_state.CbFullPath.enabled = otherPath;
}

void TForm9::rbOrigpathClick()
{
    choosePathKind(false);
}

void TForm9::rbOtherPathClick()
{
    choosePathKind(true);
}

void TForm9::WskazFolderClick()
{
    if (const auto chosen = m_fileDialogs.chooseFolder(texts::kChooseAnyFolder))
        m_state.EdPath.text = *chosen + nativeSeparator();
}

void TForm9::DodajWszystkoClick()
{
    // The preset is the program folder with "*.*", and the entered text goes into the backup list
    // as typed.
    const std::string preset = joinPath(m_platform.systemFolders().programFolder(), "*.*");
    if (const auto entered =
            m_fileDialogs.inputText(texts::kAddWithWildcardsTitle, texts::kAddWithWildcardsPrompt, preset))
        m_state.FileListBox.Items.push_back(*entered);
}

}  // namespace zmk
