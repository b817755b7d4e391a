#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/locale_formats.h"

namespace zmk {

class Platform;
class UserDialogs;
struct SearchFormClock;
struct SearchFormState;

// What the window layer and the other units of the main window do for these
// commands. An unset hook does nothing.
struct WindowHooks {
    std::function<void()> processMessages;  // let pending window messages run
    std::function<void()> openUpdatePanel;  // as the link "Sprawdź uaktualnienia..." opens it
    std::function<void()> startScan;        // as a press of ">> Rozpocznij skanowanie"
    std::function<void()> endProgram;       // end the program at once
};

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
                 WindowHooks& hooks, std::vector<std::string> arguments);

    void FormShow();

  private:
    void showDatabaseAge();
    void promptForUpdate(long long age);
    void takeCommandLineFolder();

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormClock& m_clock;
    WindowHooks& m_hooks;
    std::vector<std::string> m_arguments;
};

}  // namespace zmk
