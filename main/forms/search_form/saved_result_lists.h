#pragma once

#include <optional>
#include <string>

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class FileDialogs;
class UserDialogs;

// Saving the result list to a ".zff" list file and loading one back: the
// buttons of the settings group "Lista znalezionych plików" and the result
// list's menu commands. A file holds one path per line, nothing else. A
// loaded list also becomes the advanced-restore window's backup list.
class SavedResultLists {
  public:
    SavedResultLists(SearchFormState& state, UserDialogs& dialogs, FileDialogs& fileDialogs, ListBox& backupList);

    void SpeedButton2Click() { save(); }  // "Zapisz listę plików"
    void SpeedButton3Click() { load(); }  // "Wczytaj listę plików"
    // The menu's commands say what they did on the status line, confirmed or not.
    void Zapiszlist1Click();
    void Wczytajlist1Click();

  private:
    void save();
    void load();

    SearchFormState& m_state;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    ListBox& m_backupList;
};

}  // namespace zmk
