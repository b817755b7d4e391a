#pragma once

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class FileDialogs;
class Platform;
class SearchFormClock;
class UserDialogs;

// "Exportuj raport do HTMa": the run's statistics and the files deleted so
// far, as an HTML page saved where the user chooses.
class HtmlReportCommand {
  public:
    HtmlReportCommand(SearchFormState& state, Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                      SearchFormClock& clock);

    void RaportHTMLClick();

  private:
    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    SearchFormClock& m_clock;
};

}  // namespace zmk
