// zamiatek-cli scan: the walker over one folder with the masks of a scan mode.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "common/console_text.h"
#include "cli/output_escaping.h"
#include "cli/scan_choice.h"
#include "platform/platform.h"
#include "settings/settings_model.h"

namespace zmk::cli {
namespace {

// kUsage's head; printUsage puts the choice's shared options between it and kUsageTail.
constexpr const char* kUsageHead =
    "usage: zamiatek-cli scan ROOT [--mode NAME | --masks FILE] [--exclude FILE]\n"
    "                          [--no-subfolders] [--format text|tsv]\n"
    "\n"
    "Walks ROOT breadth first and prints every file whose name matches a mask,\n"
    "in walk order, with its size in bytes.\n"
    "\n";
constexpr const char* kUsageTail =
    "  --format FORMAT   text (size, two blanks, path) or tsv (path, tab, size)\n"
    "\n"
    "On Linux, in both formats a backslash, tab, line feed or carriage return in a\n"
    "path is written as \\\\, \\t, \\n or \\r, so every file takes exactly one\n"
    "line (Windows names hold none of them and are printed as they are).\n"
    "\n"
    "Attribute options come from the settings. Exit code 0, 1 when a folder could\n"
    "not be read (named on standard error), 2 for a usage error.\n";

constexpr ScanCommandUsage kUsage{"scan", kUsageHead, kUsageTail};

// The choice that scan shares with clean, plus the output format of scan alone.
struct ScanArguments {
    ScanChoice choice;
    bool tsv = false;
};

// Parses the arguments; nullopt after printing help or an error (exit code in *exitCode).
std::optional<ScanArguments> parseArguments(int argc, char** argv, int* exitCode)
{
    ScanArguments arguments;
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        // Help is checked before takeChoiceArgument, which would otherwise take "-h" as the root
        // folder; it wins wherever it comes before the first error.
        if (argument == "--help" || argument == "-h") {
            printUsage(kUsage, stdout);
            *exitCode = 0;
            return std::nullopt;
        }
        // Arguments of the choice go first; only the ones it leaves untaken reach --format and the
        // unknown-option error.
        if (const ChoiceArgument taken = takeChoiceArgument(argc, argv, i, arguments.choice); taken.taken) {
            if (!taken.error.empty()) {
                *exitCode = usageError(kUsage, taken.error);
                return std::nullopt;
            }
        } else if (argument == "--format") {
            // A missing value becomes an empty format, which gets the "needs a value" message
            // instead of "unknown format".
            const std::string format = i + 1 < argc ? argv[++i] : "";
            if (format != "text" && format != "tsv") {
                *exitCode = usageError(
                    kUsage, format.empty() ? "--format needs a value" : "unknown format '" + format + "'");
                return std::nullopt;
            }
            arguments.tsv = format == "tsv";
        } else {
            *exitCode = usageError(kUsage, "unknown option " + argument);
            return std::nullopt;
        }
    }
    // The root and the --mode/--masks conflict can only be judged once every argument is read.
    if (const std::string error = choiceError(arguments.choice); !error.empty()) {
        *exitCode = usageError(kUsage, error);
        return std::nullopt;
    }
    return arguments;
}

}  // namespace

int runScanCommand(int argc, char** argv)
{
    int exitCode = 0;
    const auto arguments = parseArguments(argc, argv, &exitCode);
    if (!arguments)
        return exitCode;

    auto platform = createNativePlatform();
    SettingsModel settings(platform->systemFolders().defaultScanRoot());
    loadStoredSettings(settings, *platform);
    auto search = walkerFor(arguments->choice, *platform, settings, "scan");
    // A missing root or an unreadable list counts as a usage error, exit code 2, already named by
    // walkerFor.
    if (!search)
        return 2;

    // A 1 MiB full buffer for the many result lines. It is static because stdout may still use it
    // after this function returns, and it is set before anything is written to stdout on this
    // path.
    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const bool tsv = arguments->tsv;
    const bool complete = runWalk(*search, "scan", [tsv](const TFileInformations& found) {
        // Escaping keeps each path on one line in both formats.
        const std::string path = escapedForLine(found.fullPath());
        if (tsv)
            printText(stdout, "%s\t%lld\n", path.c_str(), static_cast<long long>(found.Size));
        else
            printText(stdout, "%12lld  %s\n", static_cast<long long>(found.Size), path.c_str());
    });
    // The buffered lines are written out before returning, while main still checks that standard
    // output was written.
    std::fflush(stdout);
    // An unreadable folder gives 1 even though the files found were all printed.
    return complete ? 0 : 1;
}

}  // namespace zmk::cli
