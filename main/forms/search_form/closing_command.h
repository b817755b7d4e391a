#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class SearchFormClock;
class SearchFormView;
class UserDialogs;

// "Zamknij program": asks first while a scan runs, writes the cleaning log
// when AutoLog is on, then ends the program. The statistics are saved by the
// window's destruction on every way out.
class ClosingCommand {
  public:
    ClosingCommand(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormClock& clock,
                   SearchFormView& view);

    void Zamknij_ZmkClick();

  private:
    // False when neither the log nor its error form could be written.
    bool writeLog();

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormClock& m_clock;
    SearchFormView& m_view;
};

}  // namespace zmk
