#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "install_monitor/folder_walk.h"
#include "install_monitor/snapshot_compare.h"

namespace zmk::install_monitor {

// How a job of the worker ended.
struct WorkOutcome {
    WalkResult walk;                   // what was walked (its files moved into snapshot when one was taken)
    std::optional<Snapshot> snapshot;  // a snapshot job: what was taken
    bool stored = false;               // a snapshot job: written to its file
    std::optional<Difference> difference;  // a compare job that was not stopped
};

// Runs one walk job at a time on a thread of its own. The latest progress and
// the job's end pile up; notify is called on the worker's thread when
// something arrives after an empty take, and the window thread takes it.
class SnapshotWorker {
  public:
    struct Progress {
        std::int64_t files = 0;
        std::string folder;
    };
    struct News {
        std::optional<Progress> progress;
        std::optional<WorkOutcome> outcome;
    };
    using Job = std::function<WorkOutcome(std::stop_token, const WalkProgress&)>;

    explicit SnapshotWorker(std::function<void()> notify) : m_notify(std::move(notify)) {}
    ~SnapshotWorker();
    SnapshotWorker(const SnapshotWorker&) = delete;
    SnapshotWorker& operator=(const SnapshotWorker&) = delete;

    // Starts the job; the previous one must have been taken to its end.
    void start(Job job);
    void cancel();
    // True from start until the outcome has been taken.
    bool busy() const { return m_busy; }
    News take();

  private:
    void post(const std::function<void(News&)>& change);

    std::function<void()> m_notify;
    std::mutex m_mutex;
    News m_pending;
    bool m_announced = false;
    bool m_busy = false;
    std::jthread m_thread;
};

}  // namespace zmk::install_monitor
