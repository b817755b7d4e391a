/*
 * Runs each job on a jthread and hands its progress and outcome to the window thread through
 * m_pending under m_mutex. post merges one change into m_pending and calls m_notify only for the
 * first change since the last take, so a burst of progress reports gives one notification. take
 * empties m_pending; when that held the outcome, it joins the thread and clears m_busy.
 */
#include "install_monitor/snapshot_worker.h"

namespace zmk::install_monitor {

SnapshotWorker::~SnapshotWorker()
{
    // Stops the job and waits for it, so that it cannot post into members that are being
    // destroyed.
    cancel();
    if (m_thread.joinable())
        m_thread.join();
}

void SnapshotWorker::start(Job job)
{
    if (m_thread.joinable())
        m_thread.join();  // the last job has ended: its outcome was taken
    m_busy = true;
    m_thread = std::jthread([this, job = std::move(job)](std::stop_token stop) {
        const WalkProgress progress = [this](std::int64_t files, const std::string& folder) {
            // Only the latest progress is kept: each post overwrites progress that has not been
            // taken yet.
            post([&](News& news) { news.progress = Progress{files, folder}; });
        };
        WorkOutcome outcome = job(stop, progress);
        // The outcome is posted last, after all of the job's progress.
        post([&](News& news) { news.outcome = std::move(outcome); });
    });
}

void SnapshotWorker::cancel()
{
    if (m_thread.joinable())
        m_thread.request_stop();
}

SnapshotWorker::News SnapshotWorker::take()
{
    News news;
    {
        const std::lock_guard lock(m_mutex);
        news = std::move(m_pending);
        m_pending = {};
        m_announced = false;
    }
    if (news.outcome) {
        if (m_thread.joinable())
            m_thread.join();
        m_busy = false;
    }
    return news;
}

void SnapshotWorker::post(const std::function<void(News&)>& change)
{
    bool announce = false;
    {
        const std::lock_guard lock(m_mutex);
        change(m_pending);
        announce = !m_announced;
        m_announced = true;
    }
    if (announce && m_notify)
        m_notify();
}

}  // namespace zmk::install_monitor
