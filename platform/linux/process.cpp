/*
 * Starts child programs with posix_spawn from an argument vector and collects how they end.
 * spawn() builds the file actions and attributes that every entry point shares. runAndWait()
 * blocks in waitForExit() and runAndWaitAtMost() polls with WNOHANG. spawnDetached(), and
 * runAndWaitAtMost() when time runs out, hand the pid to a detached thread that reaps it so no
 * zombie is left. findInPath() walks PATH by itself, apart from the lookup posix_spawnp does.
 */
#include "platform/linux/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace zmk {
namespace {

// argv[0] is the program as given. The pointers point into the caller's strings, so the vector is
// valid only while program and arguments live, and the trailing nullptr ends the list for exec.
std::vector<char*> argumentVector(const std::string& program, const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// Starts the child with standard input from /dev/null and, when outputPipe is
// given, standard output into it.
std::optional<pid_t> spawn(const std::string& program, const std::vector<std::string>& arguments,
                           int outputPipe, const std::string& workingFolder = {})
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    if (outputPipe >= 0)
        posix_spawn_file_actions_adddup2(&actions, outputPipe, STDOUT_FILENO);
    if (!workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // POSIX_SPAWN_SETSID starts the child in a new session of its own, apart from this process's
    // controlling terminal and process group.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

    auto argv = argumentVector(program, arguments);
    pid_t pid = 0;
    // A name without a slash is searched in PATH by posix_spawnp; with a slash, posix_spawn takes
    // it as a path. Spawn errors come back as the return value, not in errno.
    int error = program.find('/') == std::string::npos
                    ? posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ)
                    : posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
        return std::nullopt;
    return pid;
}

std::optional<int> waitForExit(pid_t pid)
{
    int status = 0;
    // EINTR means a signal interrupted the wait, not that the child ended, so the wait is
    // repeated; any other error gives nullopt, as does a child ended by a signal.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return std::nullopt;
    }
    return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
}

}  // namespace

bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder)
{
    auto pid = spawn(program, arguments, -1, workingFolder);
    if (!pid)
        return false;
    // Without a waiter the ended child would stay a zombie; the thread holds only the pid and
    // outlives this call.
    std::thread([child = *pid] { waitForExit(child); }).detach();
    return true;
}

std::optional<int> runAndWait(const std::string& program, const std::vector<std::string>& arguments,
                              std::string* output)
{
    // Both ends stay -1 when no output is wanted, which spawn() takes as no redirection. O_CLOEXEC
    // keeps the pipe's own descriptors out of the child; only the dup2 copy on standard output
    // survives the exec.
    int fds[2] = {-1, -1};
    if (output != nullptr && pipe2(fds, O_CLOEXEC) != 0)
        return std::nullopt;
    auto pid = spawn(program, arguments, fds[1]);
    // The parent's write end must be closed before reading, or read() would never see end of file
    // after the child exits.
    if (fds[1] >= 0)
        close(fds[1]);
    if (pid && output != nullptr) {
        char buffer[4096];
        ssize_t got;
        // Reading to end of file before waiting keeps a child with much output from blocking on a
        // full pipe; a read interrupted by a signal is retried.
        while ((got = read(fds[0], buffer, sizeof buffer)) > 0 || (got < 0 && errno == EINTR))
            if (got > 0)
                output->append(buffer, static_cast<std::size_t>(got));
    }
    if (fds[0] >= 0)
        close(fds[0]);
    return pid ? waitForExit(*pid) : std::nullopt;
}

std::optional<int> runAndWaitAtMost(const std::string& program, const std::vector<std::string>& arguments,
                                    int waitMs)
{
    const auto pid = spawn(program, arguments, -1);
    if (!pid)
        return std::nullopt;
    constexpr int kStepMs = 10;
    // One poll per 10 ms step, each followed by a sleep: waitMs 25 polls at 0, 10 and 20 ms and
    // gives up after about 30 ms, and waitMs 0 still polls once.
    for (int waited = 0; waited <= waitMs; waited += kStepMs) {
        int status = 0;
        const pid_t ended = waitpid(*pid, &status, WNOHANG);
        if (ended == *pid)
            return WIFEXITED(status) ? std::optional<int>(WEXITSTATUS(status)) : std::nullopt;
        if (ended < 0 && errno != EINTR)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(kStepMs));
    }
    std::thread([child = *pid] { waitForExit(child); }).detach();
    return kStillRunning;
}

std::string findInPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The <= lets an empty last element through: "/bin:" tries "/bin/prog", then "./prog", since
    // an empty element stands for the current folder.
    while (start <= folders.size()) {
        std::size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string candidate = folders.substr(start, end - start);
        candidate = (candidate.empty() ? "." : candidate) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace zmk
