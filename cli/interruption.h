#pragma once

#include <functional>

namespace zmk::cli {

// While an InterruptWatch lives, Ctrl+C and SIGTERM (on Windows Ctrl+C,
// Ctrl+Break and closing the console) no longer end the program where it
// stands, which would leave half an archive and the engine's temporary file
// behind, or a deleted file out of the log. They ask the command to stop
// instead: the step that runs hears of it through its onInterrupt() action,
// and the command asks interruptRequested() between its steps.
//
// The signal handler only notes the signal and writes one byte to a pipe; a
// thread of the watch reads it and runs the action (on Windows the system
// calls the handler on a thread of its own, which runs the action itself).
// One watch at a time.
class InterruptWatch {
  public:
    InterruptWatch();
    ~InterruptWatch();  // the signals end the program again
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;
};

// A stop was asked for since the watch began.
bool interruptRequested();

// The exit code of a command that stopped because it was asked to (128 + SIGINT).
inline constexpr int kInterruptedExitCode = 130;

// While it lives, the action runs once, on another thread, when a stop is
// asked for; at once on this thread when one was asked for already. Its end
// waits for an action that is running, so the action may use what the caller
// owns. Without a watch the action never runs.
class InterruptAction {
  public:
    explicit InterruptAction(std::function<void()> action);
    ~InterruptAction();
    InterruptAction(const InterruptAction&) = delete;
    InterruptAction& operator=(const InterruptAction&) = delete;
};

}  // namespace zmk::cli
