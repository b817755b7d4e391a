#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/locale_formats.h"
#include "main/scan/background_walk.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class UserDialogs;

class SearchFormView;

// What the rest of the main window does when a scan has ended: the other
// windows take the result, and a window hidden in the notification area
// comes back.
class ScanEndSteps {
  public:
    virtual ~ScanEndSteps() = default;
    virtual void scanEnded() = 0;
};

// The scan run of the main window: the start command, the walker's three
// events, the error branch and the end of the scan, the ignore-list filter
// pass, the progress step, the scan clock, the pause and the folder tree's root.
//
// The walk runs on a worker thread (BackgroundWalk); the window thread feeds
// what it reports to the handlers in walk order through deliverWalkBatch().
// Per found file the work is constant: list membership is a hash lookup, the
// size total grows as sizes come, and the displays that copy or sum whole
// lists are refreshed at most every kDisplayRefreshInterval.
class ScanRun {
  public:
    static constexpr std::chrono::milliseconds kDisplayRefreshInterval{50};
    // Found files handled in one delivery; the rest wait for the next turn.
    static constexpr std::size_t kFilesPerDelivery = 1024;

    // The view learns on the walk's thread that found files wait to be delivered.
    ScanRun(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormClock& clock,
            SearchFormView& view, ScanEndSteps& endSteps);
    ScanRun(const ScanRun&) = delete;
    ScanRun& operator=(const ScanRun&) = delete;

    // ">> Rozpocznij skanowanie": sets everything up and starts the walk, then
    // returns; the scan goes on through deliverWalkBatch(). Ignored while a
    // scan runs or when scanning is disabled.
    void RozpocznijSkanowanieClick();
    // The command-line scan: the folder becomes the scan root, then the start command.
    void startScanAt(const std::string& root);
    bool scanning() const { return m_scanning; }

    // Takes what the walk reported since the last call and runs the handlers;
    // when the walk has ended, also the error branch and the end of the scan.
    // Does nothing while the pause box is open.
    void deliverWalkBatch();
    // A delivery left found files for its next turn.
    bool filesLeftForNextTurn() const { return m_pendingFrom < m_pending.found.size(); }
    // Waits for the walk and runs the rest of the scan to its end (tests, the
    // command line).
    void runToEnd();

    // The walker's events.
    void SkanerFileFound(const TFileInformations& FileFound);
    void SkanerChangeFolder(const std::string& NewPath);
    void SkanerStatistics(const TStatistics& Stats);

    // The ignore-list filter pass (hidden button "porownaj"); also run by the
    // one-click cleaning.
    void Button15Click();

    void Timer1Timer();  // progress step
    void Timer2Timer();  // scan clock

    // "Pauza": holds the walk while the box is open.
    void btnStopClick();

    // The folder tree's highlighted folder changed.
    void DhCheckFolder1Change(const std::string& path);
    // The error panel's "Zamknij".
    void PanelErrorZamknijClick() { m_state.PanelError.visible = false; }

  private:
    TEasyFileSearch configuredWalker() const;
    void countScanAndStampIt(const std::string& startedAt);
    void processBatch(BackgroundWalk::Batch batch);
    bool autoIgnored(const std::string& path, const std::optional<std::int64_t>& size);
    void refreshDisplaysIfDue();
    void refreshDisplays();
    void errorBranch(const std::vector<std::string>& failedFolders);
    void endOfScan();
    void saveIgnoreList();
    void play(const char* waveFile);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormClock& m_clock;
    SearchFormView& m_view;
    ScanEndSteps& m_endSteps;

    BackgroundWalk m_walk;
    BackgroundWalk::Batch m_pending;  // taken, not yet all handled
    std::size_t m_pendingFrom = 0;    // the next of m_pending.found to handle
    LocaleFormats m_formats;
    bool m_scanning = false;
    bool m_paused = false;
    bool m_displaysStale = false;
    std::optional<std::chrono::system_clock::time_point> m_lastRefresh;
};

}  // namespace zmk
