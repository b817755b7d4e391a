#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/locale_formats.h"

namespace zmk {

class Platform;
class SearchFormClock;
class SearchFormView;
class UserDialogs;
struct SearchFormState;

// Whole days between the database date and now: the absolute difference with
// the fraction dropped. The date counts from its midnight, so a past date is as
// many days old as calendar days have passed since it, at any time of day.
// Counted on the local calendar, so a change of daylight-saving time does not
// move it. nullopt when the text is not a date.
std::optional<long long> databaseAgeDays(std::string_view databaseDate,
                                         std::chrono::system_clock::time_point now,
                                         const LocaleFormats& formats);

// The age label RoznicaDat; the 30 days here do not depend on WiekBazy.
std::string ageLabelText(long long age);
// The update prompt's text.
std::string updatePromptText(long long age);

// Runs each time the main window becomes visible: after start-up and after
// every restore from the notification area.
class ShowSequence {
  public:
    // arguments: the program's command-line arguments, without the program itself.
    ShowSequence(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormClock& clock,
                 SearchFormView& view, std::vector<std::string> arguments);

    // With a folder on the command line, the window takes it as the scan root
    // and switches on commandLineTimer: once it has rendered, the scan starts,
    // or the program ends when scanning is disabled.
    void FormShow();

  private:
    void showDatabaseAge();
    void promptForUpdate(long long age);
    void takeCommandLineFolder();

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormClock& m_clock;
    SearchFormView& m_view;
    std::vector<std::string> m_arguments;
};

}  // namespace zmk
