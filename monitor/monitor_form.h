#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "main/forms/controls.h"
#include "monitor/file_search/hlc_file_search.h"
#include "monitor/file_search/main_thread_calls.h"
#include "monitor/monitor_verdict.h"

namespace zmk {
class Platform;
class UserDialogs;
}  // namespace zmk

namespace zmk::monitor {

// The fading lines of Label_Info2: shown one after another while running.
struct FadingText {
    std::vector<std::string> lines;
    bool running = false;
};

// What the monitor window's controls hold, under their own names.
struct MonitorState {
    Label Label_Info1{"Analizowanie dysku..."};
    FadingText Label_Info2;
    Label LabelPlikowNaDysku{"0"};  // the counter
    Image Ikona_Niski;
    Image Ikona_Sredni;
    Image Ikona_Wysoki;
    // The notification-area icon's picture: the program's until the verdict.
    std::optional<LevelIcon> trayIcon;
    // Hidden labels holding the settings.
    Label LabelDysk{"C:\\"};
    Label LabelTemporary{"C:\\"};
    Label LabelWejsc{"0"};  // the start counter read at start-up
    Timer TimerWysun{false, 1800};     // slide-in
    Timer ZamknijMonitor{false, 22000};  // auto-close
    // The follow-up steps of commands that wait: the hand-off's 500 ms, "Zatrzymaj"'s 300 ms.
    Timer handOffTimer{false, 500};
    Timer stopTimer{false, 300};
    std::vector<std::string> ZnalezionePliki;  // every file found, in the order found; never shown
};

std::span<const ControlBinding<MonitorState>> monitorControls();

// What the monitor's logic asks of its window.
class MonitorView {
  public:
    virtual ~MonitorView() = default;
    // From the walker's worker thread: calls wait for the main thread. The
    // window queues one call of TSearchForm::runWaitingCalls() and returns.
    virtual void callsWaiting() = 0;
    virtual void slideIn() = 0;
    // Slides the window out, then the program ends.
    virtual void slideOutAndEnd() = 0;
    // The program ends at once.
    virtual void endProgram() = 0;
};

// How start-up went.
enum class MonitorStart {
    Analysing,        // the drive pass runs
    NotDue,           // the start counter was not "0": the program ends
    MissingPrograms,  // zamiatek or zmk_inst is missing: the program ends
    BadSettings,      // unreadable settings or an empty folder: the program ends
};

// The monitor window TSearchForm of zmk_mon: start-up, the two analysis
// passes and the verdict, the commands, and the exit step.
class TSearchForm {
  public:
    static constexpr const char* kMaskFile = "image.msk";

    TSearchForm(Platform& platform, UserDialogs& dialogs, MonitorView& view);
    ~TSearchForm();
    TSearchForm(const TSearchForm&) = delete;
    TSearchForm& operator=(const TSearchForm&) = delete;

    MonitorState& state() { return m_state; }
    ThlcFileSearch& hlcFileSearch1() { return m_drivePass; }
    ThlcFileSearch& hlcFileSearch2() { return m_cachePass; }

    // Start-up: the programs beside the monitor, the settings, the start counter, then the drive pass.
    MonitorStart FormCreate();
    // The exit step, on every way out: the mask file goes and the next start counter is written.
    void FormDestroy();
    // On the main thread, once for each MonitorView::callsWaiting().
    void runWaitingCalls() { m_calls.runWaiting(); }

    // The analysis.
    void drivePassStart();
    void cachePassStart();
    void verdict();

    // Commands.
    void SpeedButton6Click();  // "Zamiataj": the hand-off to zamiatek
    void handOffTimerTimer();
    void SpeedButton1Click();  // "Jakie to pliki ?"
    void PokazPlikiClick() { SpeedButton1Click(); }  // the tray's "Pokaż pliki"
    void SpeedButton8Click();  // "Zamknij"
    void ZatrzymajClick();     // the tray's "Zatrzymaj"
    void stopTimerTimer();
    void WylaczClick();        // the tray's "Wyłącz"
    void TimerWysunTimer();
    void ZamknijMonitorTimer();
    // Mouse movement over the buttons, the picture or the fading lines.
    void mouseMoved() { m_state.ZamknijMonitor.enabled = false; }

    std::string programFolderFile(const std::string& name) const;

  private:
    bool readSettings();
    void fileFound(const std::string& fileName, bool& Continue);
    void pathChanged(const std::string& pathName, bool& Continue);
    void armTimers();

    Platform& m_platform;
    UserDialogs& m_dialogs;
    MonitorView& m_view;
    MonitorState m_state;
    MainThreadCalls m_calls;
    ThlcFileSearch m_drivePass;
    ThlcFileSearch m_cachePass;
    bool m_exitDone = false;
};

// The start counter written at exit: "3" becomes "0", n becomes n + 1; a
// counter that is no number starts the count again at "0".
std::string nextStartCounter(const std::string& counter);

}  // namespace zmk::monitor
