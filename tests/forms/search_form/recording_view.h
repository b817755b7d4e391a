#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "main/forms/search_form/search_form_view.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk::test {

// The main window as the tests play it: what the logic asked of it is
// recorded; a test may react to a modal show.
class RecordingView : public SearchFormView {
  public:
    void walkBatchWaiting() override { ++batchesWaiting; }
    void archiveEventsWaiting() override { ++archiveEventsWaitingCount; }
    void updateEventsWaiting() override { ++updateEventsWaitingCount; }
    void showModal(ModalWindow window) override
    {
        modals.push_back(window);
        if (onModal)
            onModal(window);
    }
    void openUpdatePanel() override { calls.push_back(onUpdatePanel ? onUpdatePanel() : "update panel"); }
    void endProgram() override { calls.push_back("end"); }
    bool notificationAreaAvailable() const override { return trayAvailable; }

    std::atomic<int> batchesWaiting = 0;
    std::atomic<int> archiveEventsWaitingCount = 0;
    std::atomic<int> updateEventsWaitingCount = 0;
    std::vector<ModalWindow> modals;
    std::vector<std::string> calls;
    std::function<void(ModalWindow)> onModal;
    // What the opening of the update panel records; "update panel" when unset.
    std::function<std::string()> onUpdatePanel;
    bool trayAvailable = true;  // a desktop with a notification area
};

// A clock that shows a moment the test keeps and moves.
class ClockAt : public SearchFormClock {
  public:
    explicit ClockAt(const std::chrono::system_clock::time_point& moment) : m_moment(moment) {}
    std::chrono::system_clock::time_point now() const override { return m_moment; }

  private:
    const std::chrono::system_clock::time_point& m_moment;
};

}  // namespace zmk::test
