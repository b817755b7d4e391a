// zamiatek-cli scan: the walker over one folder with the masks of a scan mode.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/output_escaping.h"
#include "common/case_fold.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "settings/settings_load.h"
#include "settings/settings_model.h"
#include "main/filters/filter_database.h"
#include "main/filters/scan_modes.h"
#include "main/scan/easy_file_search.h"
#include "main/scan/scan_options.h"
#include "platform/platform.h"

namespace zmk::cli {
namespace {

constexpr const char* kUsage =
    "usage: zamiatek-cli scan ROOT [--mode NAME | --masks FILE] [--exclude FILE]\n"
    "                          [--no-subfolders] [--format text|tsv]\n"
    "\n"
    "Walks ROOT breadth first and prints every file whose name matches a mask,\n"
    "in walk order, with its size in bytes.\n"
    "\n"
    "  --mode NAME       masks of a scan mode: bezpieczny, posredni, zaawansowany,\n"
    "                    uzytkownika, spyware, pornware, or one of the first three\n"
    "                    with '-express'; the stored mode when not given\n"
    "  --masks FILE      masks from a list file instead, one per line; blanks\n"
    "                    around a mask are dropped\n"
    "  --exclude FILE    name masks to skip (default: the type-ignore list)\n"
    "  --no-subfolders   list ROOT only\n"
    "  --format FORMAT   text (size, two blanks, path) or tsv (path, tab, size)\n"
    "\n"
    "On Linux, in both formats a backslash, tab, line feed or carriage return in a\n"
    "path is written as \\\\, \\t, \\n or \\r, so every file takes exactly one\n"
    "line (Windows names hold none of them and are printed as they are).\n"
    "\n"
    "Attribute options come from the settings. Exit code 0, 1 when a folder could\n"
    "not be read (named on standard error), 2 for a usage error.\n";

struct ScanArguments {
    std::string root;
    std::optional<ScanMode> mode;
    std::string masksFile;
    std::string excludeFile;
    bool subfolders = true;
    bool tsv = false;
};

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

int usageError(const std::string& message)
{
    std::fprintf(stderr, "zamiatek-cli scan: %s\n\n%s", message.c_str(), kUsage);
    return 2;
}

// Parses the arguments; nullopt after printing help or an error (exit code in *exitCode).
std::optional<ScanArguments> parseArguments(int argc, char** argv, int* exitCode)
{
    ScanArguments arguments;
    auto value = [&](int& i, const char* option) -> std::optional<std::string> {
        if (i + 1 >= argc) {
            *exitCode = usageError(std::string(option) + " needs a value");
            return std::nullopt;
        }
        return std::string(argv[++i]);
    };
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::fputs(kUsage, stdout);
            *exitCode = 0;
            return std::nullopt;
        }
        if (argument == "--no-subfolders") {
            arguments.subfolders = false;
        } else if (argument == "--mode" || argument == "--masks" || argument == "--exclude" ||
                   argument == "--format") {
            auto text = value(i, argument.c_str());
            if (!text)
                return std::nullopt;
            if (argument == "--mode") {
                arguments.mode = modeNamed(*text);
                if (!arguments.mode) {
                    *exitCode = usageError("unknown mode '" + *text + "'");
                    return std::nullopt;
                }
            } else if (argument == "--masks") {
                arguments.masksFile = *text;
            } else if (argument == "--exclude") {
                arguments.excludeFile = *text;
            } else if (*text == "text" || *text == "tsv") {
                arguments.tsv = *text == "tsv";
            } else {
                *exitCode = usageError("unknown format '" + *text + "'");
                return std::nullopt;
            }
        } else if (argument.starts_with("--")) {
            *exitCode = usageError("unknown option " + argument);
            return std::nullopt;
        } else if (arguments.root.empty()) {
            arguments.root = argument;
        } else {
            *exitCode = usageError("more than one folder given");
            return std::nullopt;
        }
    }
    if (arguments.root.empty()) {
        *exitCode = usageError("no folder given");
        return std::nullopt;
    }
    if (arguments.mode && !arguments.masksFile.empty()) {
        *exitCode = usageError("--mode and --masks exclude each other");
        return std::nullopt;
    }
    return arguments;
}

std::optional<std::vector<std::string>> readList(const std::string& path, const char* what)
{
    auto entries = readListFile(path);
    if (!entries)
        std::fprintf(stderr, "zamiatek-cli scan: cannot read the %s file '%s'\n", what, path.c_str());
    return entries;
}

// Blanks around a mask in a hand-written file would make it match nothing.
// A line left empty is dropped: as a mask it could only match an empty name.
std::vector<std::string> trimmedMasks(const std::vector<std::string>& lines)
{
    constexpr const char* kBlanks = " \t";
    std::vector<std::string> masks;
    for (const std::string& line : lines) {
        const std::size_t first = line.find_first_not_of(kBlanks);
        if (first != std::string::npos)
            masks.push_back(line.substr(first, line.find_last_not_of(kBlanks) - first + 1));
    }
    return masks;
}

}  // namespace

int runScanCommand(int argc, char** argv)
{
    int exitCode = 0;
    const auto arguments = parseArguments(argc, argv, &exitCode);
    if (!arguments)
        return exitCode;

    auto platform = createNativePlatform();
    if (!platform->fileSystem().folderExists(arguments->root)) {
        std::fprintf(stderr, "zamiatek-cli scan: folder not found: %s\n", arguments->root.c_str());
        return 2;
    }
    SettingsModel settings(platform->systemFolders().defaultScanRoot());
    loadSettings(settings, *platform);
    const std::string filters = filterFolder(platform->systemFolders());

    const std::string masksFile =
        !arguments->masksFile.empty()
            ? arguments->masksFile
            : joinPath(
                  filters,
                  scanModeInfo(arguments->mode.value_or(settings.scanMode().value_or(ScanMode::Bezpieczny)))
                      .maskFile);
    const std::string excludeFile =
        !arguments->excludeFile.empty() ? arguments->excludeFile : joinPath(filters, kTypeIgnoreFile);
    auto masks = readList(masksFile, "mask list");
    if (!masks)
        return 2;
    if (!arguments->masksFile.empty())
        masks = trimmedMasks(*masks);
    // The default type-ignore list may be absent; an explicitly named one may not.
    std::vector<std::string> excluded;
    if (!arguments->excludeFile.empty() || platform->fileSystem().fileExists(excludeFile)) {
        auto list = readList(excludeFile, "exclusion");
        if (!list)
            return 2;
        excluded = std::move(*list);
    }

    TEasyFileSearch search;
    search.RootPath = arguments->root;
    search.FileNames = *masks;
    search.ExcludedFiles = std::move(excluded);
    search.SearchOptions = walkerOptionsFrom(settings);
    search.SearchOptions.set(okIncludeSubfolder,
                             arguments->subfolders && settings.checked(OptionBox::cbRecursive));
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const bool tsv = arguments->tsv;
    search.OnFileFound = [tsv](TFileInformations found) {
        const std::string path = escapedForLine(found.fullPath());
        if (tsv)
            std::fprintf(stdout, "%s\t%lld\n", path.c_str(), static_cast<long long>(found.Size));
        else
            std::fprintf(stdout, "%12lld  %s\n", static_cast<long long>(found.Size), path.c_str());
    };
    const bool complete = search.Execute();
    std::fflush(stdout);
    for (const std::string& folder : search.FailedFolders())
        std::fprintf(stderr, "zamiatek-cli scan: cannot read folder: %s\n", folder.c_str());
    return complete ? 0 : 1;
}

}  // namespace zmk::cli
