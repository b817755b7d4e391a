#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class SearchFormView;
class TForm9;
class UserDialogs;

// The "Odzyskiwanie" tab: the archives of the backup folder and the logs of
// the log folder, restoring from an archive, deleting archives and logs, and
// the way into the advanced-restore window.
class RestoreTab {
  public:
    RestoreTab(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormView& view,
               TForm9& form9);

    void TabSheet6Show();  // the tab shows: both lists read anew
    void Button3Click();   // "Odzyskaj pliki z wybranej kopii"
    void Button2Click();   // "Zaawansowane odzyskiwanie"
    void Odzyskajplikizkopiizapas1Click() { Button2Click(); }  // the result list's "Odzyskaj pliki z kopii zapasowej"
    void Button23Click();  // "Usuń wybrane kopie"
    void Button24Click();  // "Usuń wybrane raporty"

  private:
    // Deletes the selected files of the list, last first, and reads it anew.
    void deleteSelected(FileListBox& list, Label& count);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormView& m_view;
    TForm9& m_form9;
};

}  // namespace zmk
