/*
 * Runs a configured TEasyFileSearch on a jthread and gathers its reports into one pending Batch
 * under m_mutex. The window thread drains that batch with take, or with finish, which blocks. post
 * calls notify only when the batch turns non-empty, so one queued call serves many reports.
 * m_changed carries both the pause and the end of the walk.
 */
#include "main/scan/background_walk.h"

namespace zmk {

BackgroundWalk::~BackgroundWalk()
{
    // Stopping also lifts a pause, so a paused worker can end and be joined before the members its
    // lambdas use are destroyed.
    stop();
    if (m_worker.joinable())
        m_worker.join();
}

void BackgroundWalk::start(TEasyFileSearch search, std::function<void()> notify)
{
    // A restart first ends and joins the old worker, which still reads m_search and m_pending.
    stop();
    if (m_worker.joinable())
        m_worker.join();
    m_search = std::move(search);
    m_notify = std::move(notify);
    m_pending = {};
    m_paused = false;
    m_ended = false;
    // A fresh source is needed because the old one was just stopped, and reusing it would end the
    // new walk at once.
    m_stopSource = std::stop_source();
    m_search.OnFileFound = [this](TFileInformations found) {
        waitWhilePaused();
        // found is captured by reference, which holds because post runs the change before it
        // returns.
        post([&](Batch& batch) { batch.found.push_back(std::move(found)); });
    };
    m_search.OnChangeFolder = [this](std::string path) {
        waitWhilePaused();
        post([&](Batch& batch) { batch.folders.push_back(std::move(path)); });
    };
    m_search.OnStatistics = [this](TStatistics stats) {
        post([&](Batch& batch) { batch.statistics = stats; });
    };
    m_worker = std::jthread([this, stop = m_stopSource.get_token()] {
        const bool complete = m_search.Execute(stop);
        // The walk counts as ended from the moment its last batch can be taken.
        post([&](Batch& batch) {
            batch.finished = true;
            batch.complete = complete;
            batch.failedFolders = m_search.FailedFolders();
            m_ended = true;
        });
    });
}

void BackgroundWalk::post(const std::function<void(Batch&)>& change)
{
    bool wasEmpty;
    {
        std::lock_guard lock(m_mutex);
        // Statistics alone do not count, so a statistics-only post never calls notify.
        wasEmpty = m_pending.found.empty() && m_pending.folders.empty() && !m_pending.finished;
        change(m_pending);
    }
    m_changed.notify_all();
    // It is called outside the lock, so the handler may take at once without blocking.
    if (wasEmpty && m_notify)
        m_notify();
}

BackgroundWalk::Batch BackgroundWalk::take()
{
    std::lock_guard lock(m_mutex);
    Batch taken = std::move(m_pending);
    m_pending = {};
    // The latest statistics carry over into later takes.
    m_pending.statistics = taken.statistics;
    return taken;
}

BackgroundWalk::Batch BackgroundWalk::finish()
{
    {
        std::unique_lock lock(m_mutex);
        m_paused = false;
        m_changed.notify_all();
        // m_ended starts true, so a finish before any start returns an empty batch at once.
        m_changed.wait(lock, [this] { return m_ended; });
    }
    if (m_worker.joinable())
        m_worker.join();
    return take();
}

void BackgroundWalk::pause()
{
    std::lock_guard lock(m_mutex);
    m_paused = true;
}

void BackgroundWalk::resume()
{
    {
        std::lock_guard lock(m_mutex);
        m_paused = false;
    }
    m_changed.notify_all();
}

void BackgroundWalk::stop()
{
    m_stopSource.request_stop();
    resume();
}

bool BackgroundWalk::running() const
{
    std::lock_guard lock(m_mutex);
    return !m_ended;
}

void BackgroundWalk::waitWhilePaused()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_paused || m_stopSource.stop_requested(); });
}

}  // namespace zmk
