#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class UserDialogs;

// The statistics reset of the settings tab and the viewing of a cleaning log
// from the restore tab.
class StatisticsCommands {
  public:
    StatisticsCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs);

    // "Odśwież statystyki": after a Yes, every stored statistic and its label
    // is "0", whether or not the store took the values.
    void SpeedButton1Click();
    // "Przeglądaj wybrany raport", or a double click on the log list: the
    // selected log in the system's text editor.
    void Button17Click();
    void FileListBox2DblClick() { Button17Click(); }

  private:
    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
};

}  // namespace zmk
