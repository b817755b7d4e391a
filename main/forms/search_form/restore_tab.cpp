/*
 * Runs the restore tab over two FileListBox lists of the shared state, whose counts are kept in
 * Label62 and Label63. A restore is handed to the TForm9 window through startRestore. Its callback
 * later reports the outcome and drives ProgressBar2. Deleting removes the selected files and then
 * rereads the list from disk.
 */
#include "main/forms/search_form/restore_tab.h"

#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "main/forms/advanced_restore/advanced_restore_form.h"
#include "main/forms/file_list_box.h"
#include "main/forms/search_form/search_form_texts.h"
#include "main/forms/search_form/search_form_view.h"
#include "main/results/application_title.h"
#include "platform/platform.h"

namespace zmk {

RestoreTab::RestoreTab(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormView& view,
                       TForm9& form9)
    : m_state(state), m_platform(platform), m_dialogs(dialogs), m_view(view), m_form9(form9)
{
}

// Both lists are reread every time the tab shows, so files changed elsewhere appear.
void RestoreTab::TabSheet6Show()
{
    FileSystem& files = m_platform.fileSystem();
    rereadFileList(files, m_state.FileListBox1);
    rereadFileList(files, m_state.FileListBox2);
    m_state.Label62.text = std::to_string(m_state.FileListBox1.Items.size());
    m_state.Label63.text = std::to_string(m_state.FileListBox2.Items.size());
}

void RestoreTab::Button3Click()
{
    // A click while the advanced window is busy is ignored, so only one restore runs at a time.
    if (m_form9.busy())
        return;
    // If choosing the target is cancelled, the bar stays at 30.
    m_state.ProgressBar2.position = 30;
    // The target and the restore mode are those the advanced window chose last.
    const auto target = m_form9.chooseRestoreTarget();
    if (!target)
        return;
    m_state.ProgressBar2.position = 50;
    // The archive is the current file of FileListBox1. The callback runs once the restore ends.
    m_form9.startRestore(m_state.FileListBox1.FileName(), *target, [this](const ArchiveOutcome& outcome) {
        if (outcome.abandoned) {
            // The bar keeps the point the restore reached.
            m_dialogs.messageBox(*outcome.abandoned, kErrorTitle, MessageIcon::Error, MessageButtons::Ok);
            return;
        }
        TBackupFile& engine = m_form9.Backupfile1();
        if (outcome.succeeded) {
            // On success the bar takes the advanced window's position until the message is closed,
            // then drops to 0.
            m_state.ProgressBar2.position = m_form9.state().ProgressBar1.position;
            m_dialogs.messageBox(texts::restoredFromSelected(engine.FilesDone(), engine.FileCount()),
                                 kApplicationTitle, MessageIcon::None, MessageButtons::Ok);
        } else {
            m_dialogs.messageBox(texts::kRestoreFromSelectedFailed,
                                 padTitle(texts::kRestoreCancelledTitle, texts::kRestoreCancelledTitleWidth),
                                 MessageIcon::Error, MessageButtons::Ok);
        }
        m_state.ProgressBar2.position = 0;
    });
}

void RestoreTab::Button2Click()
{
    // The advanced window opens on the same folder as this tab's list.
    m_form9.state().FileListBox1.Directory = m_state.FileListBox1.Directory;
    m_view.showModal(ModalWindow::AdvancedRestore);
}

void RestoreTab::Button23Click()
{
    if (m_dialogs.messageBox(texts::kDeleteBackupsQuestion, padTitle(texts::kWarningTitle, texts::kDeleteBackupsTitleWidth),
                             MessageIcon::Warning, MessageButtons::YesNo) != MessageResult::Yes)
        return;
    // Only FileListBox1 asks for confirmation; Button24Click deletes from FileListBox2 without
    // asking.
    deleteSelected(m_state.FileListBox1, m_state.Label62);
}

void RestoreTab::Button24Click()
{
    deleteSelected(m_state.FileListBox2, m_state.Label63);
}

void RestoreTab::deleteSelected(FileListBox& list, Label& count)
{
    FileSystem& files = m_platform.fileSystem();
    // The path is plain concatenation, so Directory must end with a separator.
    for (const std::size_t index : selectedIndicesLastFirst(list))
        files.deleteFile(list.Directory + list.Items[index]);
    // A file that could not be deleted shows again.
    rereadFileList(files, list);
    count.text = std::to_string(list.Items.size());
}

}  // namespace zmk
