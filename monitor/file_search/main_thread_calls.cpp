/*
 * Each Call is shared between the worker that made it and the queue. Under one mutex it moves from
 * Waiting to Running to Done, or to Dropped, and m_changed wakes the blocked workers after each
 * change. On the main thread, runWaiting() pops calls in order, skips the ones no longer Waiting,
 * runs each outside the lock and then publishes its answer.
 */
#include "monitor/file_search/main_thread_calls.h"

namespace zmk {

MainThreadCalls::MainThreadCalls(std::function<void()> callsWaiting) : m_callsWaiting(std::move(callsWaiting)) {}

void MainThreadCalls::enqueue(const std::shared_ptr<Call>& call)
{
    bool wasEmpty = false;
    {
        std::lock_guard lock(m_mutex);
        wasEmpty = m_queue.empty();
        m_queue.push_back(call);
    }
    // Only an arrival at an empty queue signals, because one runWaiting() drains everything,
    // including calls added while it runs. The signal is sent after the lock is released.
    if (wasEmpty && m_callsWaiting)
        m_callsWaiting();
}

std::optional<bool> MainThreadCalls::callAndWait(const void* owner, std::function<bool()> call,
                                                 const std::atomic<bool>& abandon)
{
    auto waiting = std::make_shared<Call>(Call{owner, std::move(call)});
    enqueue(waiting);
    std::unique_lock lock(m_mutex);
    // With abandon set, a call that is still Waiting lets go. A call already Running is waited
    // for, since the main thread is inside it.
    m_changed.wait(lock, [&] {
        return waiting->state == Call::State::Done || waiting->state == Call::State::Dropped ||
               (abandon && waiting->state == Call::State::Waiting);
    });
    if (waiting->state == Call::State::Done)
        return waiting->answer;
    // Marked Dropped, the call is skipped when runWaiting() reaches it, so an abandoned call never
    // runs after its worker has moved on.
    waiting->state = Call::State::Dropped;
    return std::nullopt;
}

void MainThreadCalls::post(const void* owner, std::function<void()> call)
{
    enqueue(std::make_shared<Call>(Call{owner, [call = std::move(call)] {
                                            call();
                                            return true;
                                        }}));
}

void MainThreadCalls::runWaiting()
{
    for (;;) {
        std::shared_ptr<Call> next;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return;
            next = m_queue.front();
            m_queue.pop_front();
            if (next->state != Call::State::Waiting)
                continue;
            next->state = Call::State::Running;
        }
        // Running the call outside the lock lets it enqueue or wake calls itself without
        // deadlocking on m_mutex.
        const bool answer = next->run();
        {
            std::lock_guard lock(m_mutex);
            next->answer = answer;
            next->state = Call::State::Done;
        }
        m_changed.notify_all();
    }
}

void MainThreadCalls::wakeWaiting()
{
    { std::lock_guard lock(m_mutex); }  // a worker between its test and its wait sees the flag
    m_changed.notify_all();
}

void MainThreadCalls::dropCalls(const void* owner)
{
    {
        std::lock_guard lock(m_mutex);
        for (const std::shared_ptr<Call>& call : m_queue) {
            if (call->owner == owner && call->state == Call::State::Waiting)
                call->state = Call::State::Dropped;
        }
    }
    m_changed.notify_all();
}

}  // namespace zmk
