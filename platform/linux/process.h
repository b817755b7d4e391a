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

// The full path of a program found in PATH, or empty text.
std::string findInPath(const std::string& program);

}  // namespace zmk
