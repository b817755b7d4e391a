/*
 * Turns the arguments that scan and clean share into a ScanChoice, turns that into a configured
 * TEasyFileSearch and runs it with a progress line. A command feeds each argument to
 * takeChoiceArgument, calls choiceError once all are read, loads settings with loadStoredSettings,
 * builds the walker with walkerFor and runs it with runWalk. Each error is printed on standard
 * error after "zamiatek-cli COMMAND", and usageError adds the usage text and gives exit code 2.
 */
#include "cli/scan_choice.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "common/console_text.h"
#include "cli/output_escaping.h"
#include "cli/progress_line.h"
#include "common/case_fold.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "main/filters/filter_database.h"
#include "main/scan/scan_options.h"
#include "platform/platform.h"
#include "settings/settings_load.h"
#include "settings/settings_model.h"
#include "settings/settings_seed.h"

namespace zmk::cli {

const char* const kScanChoiceOptions =
    "  --mode NAME       masks of a scan mode: bezpieczny, posredni, zaawansowany,\n"
    "                    uzytkownika, spyware, pornware, or one of the first three\n"
    "                    with '-express'; the stored mode when not given\n"
    "  --masks FILE      masks from a list file instead, one per line; blanks\n"
    "                    around a mask are dropped\n"
    "  --exclude FILE    more name masks to skip, besides those of the stored\n"
    "                    type-ignore list, which always apply\n"
    "  --no-subfolders   ROOT only\n";

namespace {

// Aliases, with and without Polish letters, are tried before the stored flag names, all through
// equalsIgnoreCase, so "Spyware" gives Antyspyware; a name matching neither gives nullopt.
std::optional<ScanMode> modeNamed(const std::string& name)
{
    struct Alias {
        const char* name;
        ScanMode mode;
    };
    static constexpr Alias kAliases[] = {
        {"bezpieczny", ScanMode::Bezpieczny},
        {"posredni", ScanMode::Mniej_bezp},
        {"pośredni", ScanMode::Mniej_bezp},
        {"zaawansowany", ScanMode::Zaawansowany},
        {"uzytkownika", ScanMode::TrybUsera},
        {"użytkownika", ScanMode::TrybUsera},
        {"spyware", ScanMode::Antyspyware},
        {"pornware", ScanMode::Antypornware},
        {"bezpieczny-express", ScanMode::Bezpieczny_Expres},
        {"posredni-express", ScanMode::Mniej_bezp_Expres},
        {"pośredni-express", ScanMode::Mniej_bezp_Expres},
        {"zaawansowany-express", ScanMode::Zaawansowany_Expres},
    };
    for (const Alias& alias : kAliases)
        if (equalsIgnoreCase(name, alias.name))
            return alias.mode;
    for (ScanMode mode : kScanModes)  // the stored flag names work too
        if (equalsIgnoreCase(name, modeFlagName(mode)))
            return mode;
    return std::nullopt;
}

// Passes readListFile's result through unchanged and prints the error only when it is empty.
std::optional<std::vector<std::string>> readList(const std::string& path, const char* what,
                                                 const char* command)
{
    auto entries = readListFile(path);
    if (!entries)
        printText(stderr, "zamiatek-cli %s: cannot read the %s file '%s'\n", command, what, path.c_str());
    return entries;
}

// Blanks around a mask in a hand-written file would make it match nothing.
// A line left empty is dropped: as a mask it could only match an empty name.
std::vector<std::string> trimmedMasks(const std::vector<std::string>& lines)
{
    constexpr const char* kBlanks = " \t";
    std::vector<std::string> masks;
    for (const std::string& line : lines) {
        // "  *.tmp\t" becomes "*.tmp"; a line of blanks only gives npos and is dropped.
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first != std::string::npos)
            masks.push_back(line.substr(first, line.find_last_not_of(kBlanks) - first + 1));
    }
    return masks;
}

}  // namespace

ChoiceArgument takeChoiceArgument(int argc, char** argv, int& i, ScanChoice& choice)
{
    const std::string_view argument = argv[i];
    if (argument == "--no-subfolders") {
        choice.subfolders = false;
        return {true, {}};
    }
    if (argument == "--mode" || argument == "--masks" || argument == "--exclude") {
        // An option given as the last argument, with no value after it, is taken but reported.
        if (i + 1 >= argc)
            return {true, std::string(argument) + " needs a value"};
        const std::string value = argv[++i];
        if (argument == "--mode") {
            // A later --mode replaces an earlier one; an unknown name leaves mode empty, but the
            // error ends parsing anyway.
            choice.mode = modeNamed(value);
            if (!choice.mode)
                return {true, "unknown mode '" + value + "'"};
        } else if (argument == "--masks") {
            choice.masksFile = value;
        } else {
            choice.excludeFile = value;
        }
        return {true, {}};
    }
    // An unknown "--" option comes back untaken, so the caller can check it against its own
    // options. Anything else, single-dash words included, counts as the root, so a caller must
    // test its short options such as "-h" first.
    if (argument.starts_with("--"))
        return {};
    if (!choice.root.empty())
        return {true, "more than one folder given"};
    choice.root = argument;
    return {true, {}};
}

std::string choiceError(const ScanChoice& choice)
{
    if (choice.root.empty())
        return "no folder given";
    // Both name the masks to use; a stored mode still applies when neither is given.
    if (choice.mode && !choice.masksFile.empty())
        return "--mode and --masks exclude each other";
    return {};
}

void loadStoredSettings(SettingsModel& settings, Platform& platform)
{
    // Missing settings are seeded before loading, so the load finds a complete set.
    seedMissingSettings(platform);
    loadSettings(settings, platform);
}

std::optional<TEasyFileSearch> walkerFor(const ScanChoice& choice, Platform& platform,
                                         const SettingsModel& settings, const char* command)
{
    FileSystem& files = platform.fileSystem();
    if (!files.folderExists(choice.root)) {
        printText(stderr, "zamiatek-cli %s: folder not found: %s\n", command, choice.root.c_str());
        return std::nullopt;
    }
    const std::string filters = filterFolder(platform.systemFolders());
    // Precedence runs mask file, then named mode, then stored mode, then Bezpieczny.
    const std::string masksFile =
        !choice.masksFile.empty()
            ? choice.masksFile
            : joinPath(filters,
                       scanModeInfo(choice.mode.value_or(settings.scanMode().value_or(ScanMode::Bezpieczny)))
                           .maskFile);
    auto masks = readList(masksFile, "mask list", command);
    if (!masks)
        return std::nullopt;
    // Only a hand-written file is trimmed; the mode's own mask files are used as read.
    if (!choice.masksFile.empty())
        masks = trimmedMasks(*masks);
    // The stored type-ignore list always applies, as in the window; it may be
    // absent. A list named on the command line adds to it and must be there.
    std::vector<std::string> excluded;
    const std::string typeIgnoreFile = joinPath(filters, kTypeIgnoreFile);
    // An absent type-ignore list is fine, but one that exists and cannot be read stops the walk.
    if (files.fileExists(typeIgnoreFile)) {
        auto list = readList(typeIgnoreFile, "type-ignore list", command);
        if (!list)
            return std::nullopt;
        excluded = std::move(*list);
    }
    if (!choice.excludeFile.empty()) {
        const auto list = readList(choice.excludeFile, "exclusion", command);
        if (!list)
            return std::nullopt;
        excluded.insert(excluded.end(), list->begin(), list->end());
    }

    TEasyFileSearch search;
    search.RootPath = choice.root;
    search.FileNames = std::move(*masks);
    search.ExcludedFiles = std::move(excluded);
    search.OwnedFiles = platform.systemOwnedFiles();
    search.SearchOptions = walkerOptionsFrom(settings);
    // The walk enters subfolders only when both the command line and the stored recursive option
    // allow it.
    search.SearchOptions.set(okIncludeSubfolder,
                             choice.subfolders && settings.checked(OptionBox::cbRecursive));
    return search;
}

bool runWalk(TEasyFileSearch& search, const char* command,
             const std::function<void(const TFileInformations&)>& onFound)
{
    // The line lives only for the walk and is cleared before the failed folders are printed, so
    // those messages do not land inside it.
    ProgressLine progress;
    long long found = 0;
    auto showProgress = [&](const std::string& folder) {
        progress.update([&] {
            return ProgressLine::Text{"scanning: " + std::to_string(found) + " found, ",
                                      escapedForLine(folder)};
        });
    };
    search.OnFileFound = [&](TFileInformations file) {
        // Counted before onFound, so the line shows this file among those found.
        ++found;
        onFound(file);
        showProgress(file.Path);
    };
    search.OnChangeFolder = [&](std::string folder) { showProgress(folder); };
    const bool complete = search.Execute();
    progress.clear();
    // Folders that could not be read are named after the walk, not during it, which would
    // interrupt the progress line.
    for (const std::string& folder : search.FailedFolders())
        printText(stderr, "zamiatek-cli %s: cannot read folder: %s\n", command, folder.c_str());
    // Returns false only when Execute() reports the walk incomplete.
    return complete;
}

void printUsage(const ScanCommandUsage& usage, std::FILE* out)
{
    writeText(out, usage.head);
    writeText(out, kScanChoiceOptions);
    writeText(out, usage.tail);
}

int usageError(const ScanCommandUsage& usage, const std::string& message)
{
    printText(stderr, "zamiatek-cli %s: %s\n\n", usage.command, message.c_str());
    printUsage(usage, stderr);
    return 2;
}

}  // namespace zmk::cli
