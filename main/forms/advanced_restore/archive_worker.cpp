/*
 * Runs each archive operation on a jthread and hands its progress and end to the window thread
 * through a pile guarded by a mutex. post merges a change into m_pending and calls eventsWaiting
 * only if the pile was taken since the last post. For example, two progress posts before a take
 * give one call, and the take sees only the second. take empties the pile and clears busy once it
 * holds the end.
 */
#include "main/forms/advanced_restore/archive_worker.h"

namespace zmk {

ArchiveWorker::ArchiveWorker(FileSystem& files, UserDialogs& dialogs, std::function<void()> eventsWaiting)
    : m_engine(files, dialogs), m_eventsWaiting(std::move(eventsWaiting))
{
    // This runs on the worker's thread. Each report replaces the previous one, and the bool&
    // cancel argument is left unchanged.
    m_engine.OnProgress = [this](TBackupFile&, const std::string& file, TPercentage percent, bool&) {
        post([&](ArchiveEvents& events) { events.progress = ArchiveEvents::Progress{file, percent}; });
    };
}

ArchiveWorker::~ArchiveWorker()
{
    // Cancel first, so that the join does not wait for a whole operation before the engine is
    // destroyed.
    m_engine.Cancel();
    waitForEnd();
}

bool ArchiveWorker::start(Operation operation)
{
    if (m_busy)
        return false;
    // The previous thread may still be inside its final post, so it is joined before the next one
    // replaces it.
    waitForEnd();
    m_busy = true;
    m_thread = std::jthread([this, operation = std::move(operation)] {
        ArchiveOutcome outcome;
        try {
            outcome.succeeded = operation(m_engine);
        } catch (const BackupAbandoned& abandoned) {
            outcome.abandoned = abandoned.what();
        }
        // Stored files are taken even after a failure or an abandon, so nothing is left in the
        // engine for the next operation.
        outcome.stored = m_engine.TakeStored();
        post([&](ArchiveEvents& events) { events.ended = std::move(outcome); });
    });
    return true;
}

void ArchiveWorker::post(const std::function<void(ArchiveEvents&)>& change)
{
    bool wasTaken = false;
    {
        const std::lock_guard lock(m_mutex);
        change(m_pending);
        wasTaken = m_taken;
        m_taken = false;
    }
    // eventsWaiting is called after the lock is released, so the window side never runs while
    // holding m_mutex.
    if (wasTaken && m_eventsWaiting)
        m_eventsWaiting();
}

ArchiveEvents ArchiveWorker::take()
{
    ArchiveEvents events;
    {
        const std::lock_guard lock(m_mutex);
        events = std::move(m_pending);
        m_pending = {};
        m_taken = true;
    }
    if (events.ended)
        m_busy = false;
    return events;
}

void ArchiveWorker::waitForEnd()
{
    if (m_thread.joinable())
        m_thread.join();
}

}  // namespace zmk
