/*
 * Fills the settings' backup, log and browser-cache folder fields, either from the folder dialog
 * or from the system's cache folder. A cancelled dialog leaves its field unchanged.
 */
#include "main/forms/search_form/folder_choosers.h"

#include "common/paths.h"
#include "main/forms/file_dialogs.h"
#include "main/forms/search_form/search_form_texts.h"
#include "platform/system_folders.h"

namespace zmk {

FolderChoosers::FolderChoosers(SearchFormState& state, SystemFolders& folders, FileDialogs& fileDialogs)
    : m_state(state), m_folders(folders), m_fileDialogs(fileDialogs)
{
}

// The separator is added whatever the folder ends with, so that a drive's
// root reads "C:\\" as the settings have always stored it.
void FolderChoosers::choose(const char* title, std::string& field)
{
    if (const auto chosen = m_fileDialogs.chooseFolder(title))
        field = *chosen + nativeSeparator();
}

void FolderChoosers::Button18Click()
{
    choose(texts::kBackupFolderTitle, m_state.settings.Edit4);
}

void FolderChoosers::Button19Click()
{
    choose(texts::kLogFolderTitle, m_state.settings.Edit5);
}

void FolderChoosers::AutoustawienieClick()
{
    // The field is emptied at once, and the lookup waits for cacheFolderTimer's first tick.
    m_state.settings.EditTemporary.clear();
    m_state.cacheFolderTimer.enabled = true;
}

void FolderChoosers::cacheFolderTimerTimer()
{
    // The timer turns itself off first, so the lookup runs once per "Autoustawienie" click.
    m_state.cacheFolderTimer.enabled = false;
    // Unlike choose(), this adds a separator only when the folder lacks one.
    m_state.settings.EditTemporary = withTrailingSeparator(m_folders.browserCacheFolder());
    m_state.PanelWskazTemporary.visible = false;
}

void FolderChoosers::SamWskazeFolderClick()
{
    m_state.PanelWskazTemporary.visible = false;
    choose(texts::kCacheFolderTitle, m_state.settings.EditTemporary);
}

}  // namespace zmk
