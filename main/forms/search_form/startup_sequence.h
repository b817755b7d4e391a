#pragma once

#include <array>
#include <string>
#include <string_view>

namespace zmk {

class Platform;
class SettingsEvents;
class SystemFolders;
class UserDialogs;
struct SearchFormState;

// The windows of the main program, created at start in this order; the main
// window's creation runs the start-up sequence.
inline constexpr std::array<std::string_view, 4> kWindowCreationOrder{"TSearchForm", "TForm8", "TForm1",
                                                                      "TForm9"};

// What the window layer does at program start.
class ProgramStartSteps {
  public:
    virtual ~ProgramStartSteps() = default;
    virtual void setApplicationTitle(const std::string& title) = 0;
    virtual void createWindow(std::string_view window) = 0;
    virtual void showMainWindow() = 0;  // runs the show sequence
};

// The application title, the windows in their order, then the main window shown.
void runProgramStart(ProgramStartSteps& steps);

enum class StartupOutcome {
    Ready,                // database complete and authentic, settings and lists loaded
    MissingDatabaseFile,  // nothing was loaded; scanning disabled
    FailedSignatureTest,  // everything loaded; scanning disabled
};

struct StartupResult {
    StartupOutcome outcome = StartupOutcome::Ready;
    std::string missingFile;  // for MissingDatabaseFile
};

// The main window's creation: database check, first-start seeding and the
// settings load, folder fields, log-folder check, description table and ignore
// lists, signature test, then on every path the skin, the counts and
// monitor.avi. events stays the settings model's listener for the run.
StartupResult runStartupSequence(SearchFormState& state, Platform& platform, UserDialogs& dialogs,
                                 SettingsEvents& events);

// The log folder used when the stored one is unset: "C:" on Windows, the
// "Raporty" folder of the user's data folder elsewhere.
std::string logFolderFallback(SystemFolders& folders);

}  // namespace zmk
