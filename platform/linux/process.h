#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zmk {

// Programs are started with an argument vector, never through a shell. A bare
// program name is looked up in PATH.

// Starts the program and returns without waiting; the child is reaped in the
// background. False when it could not be started.
// workingFolder: the child's working folder; empty: this process's.
bool spawnDetached(const std::string& program, const std::vector<std::string>& arguments,
                   const std::string& workingFolder = {});

// Runs the program to its end; its exit code, or nullopt when it could not be
// started or did not exit normally. Standard output goes to *output when given.
std::optional<int> runAndWait(const std::string& program, const std::vector<std::string>& arguments,
                              std::string* output = nullptr);

// What runAndWaitAtMost() gives for a program still running when the time was up.
inline constexpr int kStillRunning = -1;

// Runs the program and waits for its end at most waitMs milliseconds: its exit
// code when it ended in that time, kStillRunning when it goes on (it is then
// reaped in the background), nullopt when it could not be started or did not
// exit normally.
std::optional<int> runAndWaitAtMost(const std::string& program, const std::vector<std::string>& arguments,
                                    int waitMs);

// The full path of a program found in PATH, or empty text.
std::string findInPath(const std::string& program);

}  // namespace zmk
