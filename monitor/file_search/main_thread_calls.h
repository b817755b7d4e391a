#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace zmk {

// Calls that worker threads make into the main thread: they run there one at
// a time, in the order made. callsWaiting (given at construction, called on
// the worker's thread) says when a call arrives at an empty queue; the main
// thread then runs runWaiting(). Each call belongs to an owner, whose calls
// can be dropped when it goes, so that none reaches an object that is gone.
class MainThreadCalls {
  public:
    explicit MainThreadCalls(std::function<void()> callsWaiting);

    // Worker side: runs call on the main thread and waits for its answer.
    // nullopt when abandon was set (and wakeWaiting() called) before it ran.
    std::optional<bool> callAndWait(const void* owner, std::function<bool()> call, const std::atomic<bool>& abandon);
    // Worker side: runs call on the main thread, without waiting.
    void post(const void* owner, std::function<void()> call);

    // Main thread: runs every call waiting, and those that arrive meanwhile.
    void runWaiting();
    // Main thread: a worker's abandon flag was set; its waiting call lets go.
    void wakeWaiting();
    // Main thread: the owner goes; its calls that have not run never will.
    void dropCalls(const void* owner);

  private:
    struct Call {
        const void* owner;
        std::function<bool()> run;
        enum class State { Waiting, Running, Done, Dropped } state = State::Waiting;
        bool answer = false;
    };

    void enqueue(const std::shared_ptr<Call>& call);

    std::function<void()> m_callsWaiting;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::shared_ptr<Call>> m_queue;
};

}  // namespace zmk
