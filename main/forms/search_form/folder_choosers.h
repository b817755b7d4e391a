#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class FileDialogs;
class SystemFolders;

// The folder choosers of the "Ustawienia" tab: the backup and log folders,
// and the browser-cache folder with its panel PanelWskazTemporary. A chosen
// folder goes into its field followed by a separator; nothing is saved until
// the settings are.
class FolderChoosers {
  public:
    FolderChoosers(SearchFormState& state, SystemFolders& folders, FileDialogs& fileDialogs);

    void Button18Click();  // the backup folder, Edit4
    void Button19Click();  // the log folder, Edit5
    void Button28Click() { m_state.PanelWskazTemporary.visible = true; }

    // The panel's buttons.
    void AutoustawienieClick();      // "Autoustawienie"
    void cacheFolderTimerTimer();    // its follow-up: the system's browser-cache folder
    void SamWskazeFolderClick();     // "Sam wskażę folder"
    void AnulujWskazTemporaryClick() { m_state.PanelWskazTemporary.visible = false; }  // "Anuluj"

  private:
    void choose(const char* title, std::string& field);

    SearchFormState& m_state;
    SystemFolders& m_folders;
    FileDialogs& m_fileDialogs;
};

}  // namespace zmk
