#include "cli/interruption.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <thread>
#endif

namespace zmk::cli {
namespace {

// Set by the signal handler itself, so it must be lock-free.
std::atomic<bool> g_requested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// The action of the InterruptAction that lives, if any.
struct Pending {
    std::mutex mutex;
    std::optional<std::function<void()>> action;
    bool ran = false;
};

Pending& pending()
{
    static Pending shared;
    return shared;
}

// On a thread other than the one the command runs on.
void runPendingAction()
{
    Pending& p = pending();
    const std::lock_guard lock(p.mutex);
    if (p.action && !p.ran) {
        p.ran = true;
        (*p.action)();
    }
}

#ifdef _WIN32

BOOL WINAPI onConsoleEvent(DWORD event)
{
    g_requested = true;
    runPendingAction();
    // Once this returns for these, the system ends the process at once: the
    // command gets the time it needs to clean up and exit by itself.
    if (event == CTRL_CLOSE_EVENT || event == CTRL_LOGOFF_EVENT || event == CTRL_SHUTDOWN_EVENT)
        Sleep(INFINITE);
    return TRUE;
}

#else

// Created once and never closed: a handler that is still running on some
// thread as the watch ends must not write into a descriptor reused meanwhile.
int g_pipe[2] = {-1, -1};
constexpr char kSignalled = 1;
constexpr char kWatchEnds = 0;

void onSignal(int)
{
    const int saved = errno;
    g_requested = true;
    const char byte = kSignalled;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

struct PosixWatch {
    struct sigaction previousInt {};
    struct sigaction previousTerm {};
    std::jthread reader;  // ends when it reads kWatchEnds
};
std::unique_ptr<PosixWatch> g_watch;

void readSignals()
{
    for (;;) {
        char byte = kWatchEnds;
        const ssize_t got = ::read(g_pipe[0], &byte, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || byte == kWatchEnds)
            return;
        runPendingAction();
    }
}

#endif

}  // namespace

InterruptWatch::InterruptWatch()
{
    g_requested = false;
#ifdef _WIN32
    SetConsoleCtrlHandler(onConsoleEvent, TRUE);
#else
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC) != 0)
        return;  // no watch: the signals keep ending the program
    g_watch = std::make_unique<PosixWatch>();
    g_watch->reader = std::jthread(readSignals);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // the engine's reads and writes go on undisturbed
    // A signal ignored from the start (a background job of a script, nohup)
    // stays ignored, as the one who started the program wanted.
    for (auto [number, previous] :
         {std::pair{SIGINT, &g_watch->previousInt}, std::pair{SIGTERM, &g_watch->previousTerm}}) {
        sigaction(number, nullptr, previous);
        if (previous->sa_handler != SIG_IGN)
            sigaction(number, &action, nullptr);
    }
#endif
}

InterruptWatch::~InterruptWatch()
{
#ifdef _WIN32
    SetConsoleCtrlHandler(onConsoleEvent, FALSE);
#else
    if (g_watch == nullptr)
        return;
    sigaction(SIGINT, &g_watch->previousInt, nullptr);
    sigaction(SIGTERM, &g_watch->previousTerm, nullptr);
    const char byte = kWatchEnds;
    while (::write(g_pipe[1], &byte, 1) < 0 && errno == EINTR) {
    }
    g_watch.reset();
#endif
}

bool interruptRequested()
{
    return g_requested;
}

InterruptAction::InterruptAction(std::function<void()> action)
{
    Pending& p = pending();
    const std::lock_guard lock(p.mutex);
    p.action = std::move(action);
    p.ran = g_requested;
    if (p.ran)
        (*p.action)();
}

InterruptAction::~InterruptAction()
{
    Pending& p = pending();
    const std::lock_guard lock(p.mutex);
    p.action.reset();
}

}  // namespace zmk::cli
