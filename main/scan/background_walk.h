#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "main/scan/easy_file_search.h"

namespace zmk {

// Runs a walk on a worker thread so that the window never waits on it. What the
// walk reports piles up in order and is taken by the window thread in batches.
class BackgroundWalk {
  public:
    // Everything reported since the last take, in walk order.
    struct Batch {
        std::vector<TFileInformations> found;
        std::vector<std::string> folders;  // folders the walk entered, in order
        bool finished = false;             // the walk has ended; the fields below are set
        bool complete = false;             // Execute's result
        TStatistics statistics;
        std::vector<std::string> failedFolders;
    };

    BackgroundWalk() = default;
    ~BackgroundWalk();
    BackgroundWalk(const BackgroundWalk&) = delete;
    BackgroundWalk& operator=(const BackgroundWalk&) = delete;

    // Starts the walk configured in search (its events are replaced). notify is
    // called on the worker thread whenever a take would return something new
    // after an empty one; the window layer turns it into a queued call.
    void start(TEasyFileSearch search, std::function<void()> notify = {});
    Batch take();
    // Blocks until the walk has ended and returns the rest.
    Batch finish();

    void pause();
    void resume();
    void stop();  // asks the walk to end at the next folder; it still reports its end
    bool running() const;

  private:
    void post(const std::function<void(Batch&)>& change);
    void waitWhilePaused();

    TEasyFileSearch m_search;
    std::function<void()> m_notify;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Batch m_pending;
    bool m_paused = false;
    bool m_ended = true;
    std::stop_source m_stopSource;
    std::jthread m_worker;
};

}  // namespace zmk
