#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "main/filters/scan_modes.h"
#include "main/scan/easy_file_search.h"

namespace zmk {
class Platform;
class SettingsModel;
}  // namespace zmk

namespace zmk::cli {

// What scan and clean walk, and with which masks.
struct ScanChoice {
    std::string root;
    std::optional<ScanMode> mode;
    std::string masksFile;
    std::string excludeFile;
    bool subfolders = true;
};

// The help lines of the options above, as the usage texts list them.
extern const char* const kScanChoiceOptions;

// The usage text of a command that walks a choice: its own head, the
// choice's options, its own tail.
struct ScanCommandUsage {
    const char* command;  // "scan", "clean"
    const char* head;
    const char* tail;
};
void printUsage(const ScanCommandUsage& usage, std::FILE* out);
// Names the error after "zamiatek-cli COMMAND: ", prints the usage on standard
// error and gives the exit code of a usage error.
int usageError(const ScanCommandUsage& usage, const std::string& message);

// What an argument was to the choice.
struct ChoiceArgument {
    bool taken = false;  // an option of the choice, or the root folder
    std::string error;   // a usage error in it; empty when none
};

// Takes argv[i] when it is an option of the choice (and i past its value) or
// the root folder. Any other argument, options of the command's own among
// them, is left to the caller.
ChoiceArgument takeChoiceArgument(int argc, char** argv, int& i, ScanChoice& choice);
// A usage error of the whole choice once every argument is read; empty when none.
std::string choiceError(const ScanChoice& choice);

// The stored settings, the missing ones seeded first as at any program's first
// start, so that a fresh account scans and cleans with backups at once.
void loadStoredSettings(SettingsModel& settings, Platform& platform);

// The walker as the choice and the settings say: the masks of the mode (the
// stored one when none is named) or of the mask file, the stored type-ignore
// list with the exclusion file's masks added, the files the system owns passed
// over, the attribute options of the settings. nullopt after naming on standard error,
// after "zamiatek-cli COMMAND: ", a root that is no folder or a list that
// cannot be read: a usage error.
std::optional<TEasyFileSearch> walkerFor(const ScanChoice& choice, Platform& platform,
                                         const SettingsModel& settings, const char* command);

// Runs the walk, calling onFound for every file it finds, with a progress line
// on a terminal. Names each folder it could not read on standard error and
// returns whether there was none.
bool runWalk(TEasyFileSearch& search, const char* command,
             const std::function<void(const TFileInformations&)>& onFound);

}  // namespace zmk::cli
