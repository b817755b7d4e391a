// zamiatek-cli archive: the backup archive engine for scripts and tests.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "cli/archive_console.h"
#include "cli/commands.h"
#include "common/console_text.h"
#include "cli/output_escaping.h"
#include "cli/progress_line.h"
#include "common/date_time.h"
#include "main/archive/backup_file.h"
#include "main/archive/stored_names.h"
#include "platform/platform.h"

namespace zmk::cli {
namespace {

// Printed whole for --help and after every usage error.
constexpr const char* kUsage =
    "usage: zamiatek-cli archive create ARCHIVE SPEC... [--level LEVEL] [--title TEXT]\n"
    "                                   [--id-list] [--max-size BYTES] [--incremental]\n"
    "                                   [--clear-archive-flag] [--threads N]\n"
    "       zamiatek-cli archive list ARCHIVE\n"
    "       zamiatek-cli archive info ARCHIVE\n"
    "       zamiatek-cli archive restore ARCHIVE [--to FOLDER] [--full-path] [--mode MODE]\n"
    "                                    [--threads N]\n"
    "       zamiatek-cli archive test ARCHIVE [--threads N]\n"
    "\n"
    "  create    store the files the specs name: a path, or a folder and a mask with\n"
    "            '*' and '?', followed by ' /s' (one argument) to take subfolders too\n"
    "  list      print the ID list: date, size and name of every stored file, one\n"
    "            a line; on Linux a backslash or tab in a name is written as \\\\ or\n"
    "            \\t, and a line break (which the ID list keeps as \\n or \\r) as \\\\n\n"
    "            or \\\\r; a name made on the other system is shown as a restore\n"
    "            below a folder with --full-path writes it\n"
    "  info      print the title, the file count and the total size\n"
    "  restore   write the files back, to their own paths or below --to FOLDER\n"
    "            (an archive made on the other system, Windows or Linux, only below\n"
    "            a folder, its names turned into this system's form)\n"
    "  test      read and inflate everything, writing nothing\n"
    "\n"
    "  --level LEVEL     fastest (default), none, default or max\n"
    "  --max-size BYTES  split into volumes of at most BYTES (ARCHIVE.002, ...), at\n"
    "                    least 16489 so that every volume holds a block\n"
    "  --full-path       with --to: keep each file's folders below FOLDER\n"
    "  --mode MODE       all (default), no-overwrite, newer, existing, existing-newer\n"
    "  --threads N       deflate/inflate threads beside the main one\n"
    "\n"
    "Exit code 0; 1 when the operation failed or passed over a file or folder it\n"
    "should have taken (each named on standard error: unreadable folders, missing\n"
    "files, paths too long, files that cannot be restored where they belong); 2 for\n"
    "a usage error. A file that vanishes while a backup runs, or another name of\n"
    "the archive itself, is named but is no failure. --incremental exists on\n"
    "Windows only, where files have an archive attribute.\n";

// The parsed command line. Optional fields stay empty when their option is absent, and runAction
// supplies the defaults: clFastest, no volume size and rmAll. Threads left unset keep the engine's
// own WorkerThreads.
struct Arguments {
    std::string action;
    std::string archive;
    std::vector<std::string> specs;
    std::optional<TCompressionLevel> level;
    std::string title;
    bool idList = false;
    std::optional<long long> maxSize;
    bool incremental = false;
    bool clearArchiveFlag = false;
    std::optional<long long> threads;
    std::string target;
    bool fullPath = false;
    std::optional<TRestoreMode> mode;
};

// Linear lookup of an exact, case-sensitive name in a table of text and value pairs; nullopt when
// nothing matches, so "Max" is refused where "max" is accepted.
template <typename T, std::size_t N>
std::optional<T> named(const std::pair<const char*, T> (&table)[N], const std::string& name)
{
    for (const auto& [text, value] : table) {
        if (name == text)
            return value;
    }
    return std::nullopt;
}

std::optional<TCompressionLevel> levelNamed(const std::string& name)
{
    static constexpr std::pair<const char*, TCompressionLevel> kLevels[] = {
        {"fastest", clFastest}, {"none", clNone}, {"default", clDefault}, {"max", clMax}};
    return named(kLevels, name);
}

std::optional<TRestoreMode> modeNamed(const std::string& name)
{
    static constexpr std::pair<const char*, TRestoreMode> kModes[] = {{"all", rmAll},
                                                                      {"no-overwrite", rmNoOverwrite},
                                                                      {"newer", rmNewer},
                                                                      {"existing", rmExisting},
                                                                      {"existing-newer", rmExistingNewer}};
    return named(kModes, name);
}

// Decimal only. Empty text, trailing characters ("12k") and negative values are refused. An
// overflowing number comes back from strtoll as LLONG_MAX, which the callers' upper limits then
// reject.
std::optional<long long> numberFrom(const std::string& text)
{
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0)
        return std::nullopt;
    return value;
}

// Fills args; returns an error text for a usage error.
std::optional<std::string> parse(int argc, char** argv, Arguments& args)
{
    // argv[0] here is the action; the options and positional arguments follow it.
    if (argc < 1)
        return "missing action";
    args.action = argv[0];
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the option's value from the next argument and advances i so the loop does not read
        // it again; nullopt when the option comes last.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc)
                return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> text;
        if (arg == "--id-list") {
            args.idList = true;
        } else if (arg == "--incremental") {
#ifdef _WIN32
            args.incremental = true;
#else
            // Outside Windows the option is a usage error, not something silently ignored.
            return "--incremental stores the files whose archive attribute is set, and Linux files have no "
                   "such attribute: make a full backup instead";
#endif
        } else if (arg == "--clear-archive-flag") {
            args.clearArchiveFlag = true;
        } else if (arg == "--full-path") {
            args.fullPath = true;
        } else if (arg == "--title") {
            if (!(text = value()))
                return "--title needs a text";
            args.title = *text;
        } else if (arg == "--to") {
            if (!(text = value()))
                return "--to needs a folder";
            args.target = *text;
        } else if (arg == "--level") {
            if (!(text = value()) || !(args.level = levelNamed(*text)))
                return "--level needs fastest, none, default or max";
        } else if (arg == "--mode") {
            if (!(text = value()) || !(args.mode = modeNamed(*text)))
                return "--mode needs all, no-overwrite, newer, existing or existing-newer";
        } else if (arg == "--max-size") {
            // The cap keeps the value within the int32 that runAction narrows MaxSize to.
            if (!(text = value()) || !(args.maxSize = numberFrom(*text)) || *args.maxSize > 0x7fffffff)
                return "--max-size needs a number of bytes";
        } else if (arg == "--threads") {
            if (!(text = value()) || !(args.threads = numberFrom(*text)) || *args.threads > 64)
                return "--threads needs a number up to 64";
        } else if (arg.size() > 2 && arg.compare(0, 2, "--") == 0) {
            return "unknown option " + arg;
        } else {
            positional.push_back(arg);
        }
    }
    // The first positional argument is the archive and the rest are specs, which only create
    // accepts; for example "list a.zmk b" fails with "unexpected argument b".
    if (positional.empty())
        return "missing archive name";
    args.archive = positional.front();
    args.specs.assign(positional.begin() + 1, positional.end());
    const bool create = args.action == "create";
    if (create && args.specs.empty())
        return "create needs at least one file spec";
    if (!create && !args.specs.empty())
        return "unexpected argument " + args.specs.front();
    return std::nullopt;
}

// Unpacks the packed DOS date and time and formats it as "YYYY-MM-DD HH:MM:SS"; the 19 characters
// fit the 32-byte buffer.
std::string dosTimeText(std::int32_t dosTime)
{
    const std::tm time = unpackDosDateTime(static_cast<std::uint32_t>(dosTime));
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &time);
    return text;
}

// An ID list line shown as date, size, name; the name is escaped so that it
// stays one field of one line, and one made on the other system is shown in
// this system's form. A line of another form is shown as it is.
void printIdListLine(const std::string& line)
{
    // A line that does not parse is still escaped, so it cannot break the one-line-per-entry
    // output.
    const auto entry = parseIdListLine(line);
    if (!entry) {
        printText(stdout, "%s\n", escapedForLine(line).c_str());
        return;
    }
    printText(stdout, "%s  %12s  %s\n", dosTimeText(static_cast<std::int32_t>(entry->dosDateTime)).c_str(),
              escapedForLine(entry->size).c_str(), escapedForLine(archive::shownName(entry->name)).c_str());
}

// What the engine passed over, one line each on standard error; true when
// any of it is a failure. A backup that leaves out a file that vanished, or
// another name of its own archive, has done its job.
bool reportSkipped(const TBackupFile& engine, const char* what, bool backingUp)
{
    bool failed = false;
    for (const SkippedFile& skipped : engine.Skipped()) {
        printText(stderr, "zamiatek-cli archive: %s %s: %s\n", what, escapedForLine(skipped.path).c_str(),
                  skipReasonText(skipped.reason));
        // While backing up, a Vanished or IsTheArchive skip is printed but is no failure; in
        // restore and test every skip counts as a failure.
        const bool expected = backingUp && (skipped.reason == SkipReason::Vanished ||
                                            skipped.reason == SkipReason::IsTheArchive);
        failed = failed || !expected;
    }
    return failed;
}

// Suffix for the summary line: three skips give ", 3 not stored", and none gives an empty text.
std::string passedOverText(const TBackupFile& engine, const char* what)
{
    if (engine.Skipped().empty())
        return {};
    return ", " + std::to_string(engine.Skipped().size()) + " " + what;
}

int runAction(TBackupFile& engine, FileSystem& files, const Arguments& args, ProgressLine& progress)
{
    // Set up before any action runs, with "archive ACTION: " as its prefix.
    followOnConsole(engine, progress, "archive", "archive " + args.action + ": ");
    if (args.action == "create") {
        engine.BackupTitle = args.title;
        engine.CompressionLevel = args.level.value_or(clFastest);
        engine.SaveFileID = args.idList;
        // The value was capped in parse, so the narrowing keeps it; 0 when --max-size was not
        // given.
        engine.MaxSize = static_cast<std::int32_t>(args.maxSize.value_or(0));
        if (args.incremental)
            engine.setBackupMode(bmIncremental);
        // The option can only turn the flag on; it never clears an engine default that is already
        // on.
        engine.SetArchiveFlag = engine.SetArchiveFlag || args.clearArchiveFlag;
        // A backup is never stopped at a volume change.
        engine.OnNeedDisk = [](TBackupFile&, std::uint16_t, bool& goOn) { goOn = true; };
        const bool ok = engine.Backup(args.specs, args.archive);
        // The progress line is cleared before the skip report and summary are printed.
        progress.clear();
        const bool skippedAny = reportSkipped(engine, "not stored:", true);
        printText(stdout, "stored %d of %d files, %lld bytes%s\n", engine.FilesDone(), engine.FileCount(),
                  static_cast<long long>(engine.BytesDone()), passedOverText(engine, "not stored").c_str());
        return ok && !skippedAny ? 0 : 1;
    }
    if (args.action == "list" || args.action == "info") {
        // The engine reads a missing archive as an empty one; a user asked about a file.
        if (!files.fileExists(args.archive)) {
            printText(stderr, "zamiatek-cli archive: cannot read %s: %s\n", args.archive.c_str(),
                      files.folderExists(args.archive) ? "it is a folder" : "no such file");
            return 1;
        }
        IdList lines;
        // ReadInfo returns the title and fills the ID list lines; a nonzero error code ends the
        // command with 1 and prints nothing further here.
        const std::string title = engine.ReadInfo(args.archive, &lines);
        if (engine.ErrorCode() != 0)
            return 1;
        if (args.action == "info") {
            printText(stdout, "title: %s\nfiles: %d\ntotal size: %d bytes\nID list: %zu lines\n",
                      title.c_str(), engine.FileCount(), engine.TotalSize(), lines.size());
            return 0;
        }
        // An archive made without an ID list stores no list of its files: say so
        // rather than print nothing, on standard error so the list stays parseable.
        if (lines.empty() && engine.FileCount() > 0)
            printText(stderr, "zamiatek-cli archive: %s has no list of its files (it was made without "
                              "--id-list); 'archive info' gives their count and size\n",
                      args.archive.c_str());
        for (const std::string& line : lines)
            printIdListLine(line);
        return 0;
    }
    if (args.action == "restore" || args.action == "test") {
        // Volumes are expected beside the first one; a missing one ends the run.
        engine.OnNeedDisk = [&args, &files, &progress](TBackupFile&, std::uint16_t disk, bool& goOn) {
            const std::string path = archive::volumePath(args.archive, disk);
            goOn = files.fileExists(path);
            if (!goOn) {
                progress.clear();
                printText(stderr, "zamiatek-cli archive: volume %s is missing\n", path.c_str());
            }
        };
        bool ok = false;
        if (args.action == "test") {
            ok = engine.Verify(args.archive);
        } else {
            engine.RestoreMode = args.mode.value_or(rmAll);
            engine.RestoreFullPath = args.fullPath;
            ok = engine.Restore(args.archive, args.target);
        }
        progress.clear();
        // A failure with no error code, no files counted and the engine not busy is reported as an
        // unreadable archive rather than as "0 of 0 files".
        if (!ok && engine.ErrorCode() == 0 && engine.FileCount() == 0 && !engine.Busy()) {
            printText(stderr, "zamiatek-cli archive: cannot read %s\n", args.archive.c_str());
            return 1;
        }
        const bool skippedAny = reportSkipped(engine, "not restored:", false);
        printText(stdout, "%s %d of %d files, %lld bytes%s\n", args.action == "test" ? "tested" : "restored",
                  engine.FilesDone(), engine.FileCount(), static_cast<long long>(engine.BytesDone()),
                  passedOverText(engine, "not restored").c_str());
        return ok && !skippedAny ? 0 : 1;
    }
    // runArchiveCommand checks the action first, so this usage code comes back only for an action
    // that is listed there but not handled above.
    return 2;
}

}  // namespace

int runArchiveCommand(int argc, char** argv)
{
    // Help is recognised only as the first argument.
    if (argc >= 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        writeText(stdout, kUsage);
        return 0;
    }
    Arguments args;
    if (auto error = parse(argc, argv, args)) {
        printText(stderr, "zamiatek-cli archive: %s\n\n%s", error->c_str(), kUsage);
        return 2;
    }
    // The action is checked after parsing, so option and argument errors are reported first; an
    // unknown action with no archive name fails as "missing archive name".
    static constexpr const char* kActions[] = {"create", "list", "info", "restore", "test"};
    bool known = false;
    for (const char* action : kActions)
        known = known || args.action == action;
    if (!known) {
        printText(stderr, "zamiatek-cli archive: unknown action '%s'\n\n%s", args.action.c_str(), kUsage);
        return 2;
    }

    auto platform = createNativePlatform();
    ProgressLine progress;
    ConsoleDialogs dialogs("archive", progress);
    TBackupFile engine(platform->fileSystem(), dialogs);
    // Set only when --threads was given, so the engine otherwise keeps its own count.
    if (args.threads)
        engine.WorkerThreads = static_cast<std::size_t>(*args.threads);
    // A BackupAbandoned thrown by the engine ends the command with exit code 1. When its text is
    // kForeignArchiveText, a hint to restore below a folder with --to is added.
    try {
        return runAction(engine, platform->fileSystem(), args, progress);
    } catch (const BackupAbandoned& failure) {
        progress.clear();
        printText(stderr, "zamiatek-cli archive: %s\n", failure.what());
        if (std::strcmp(failure.what(), kForeignArchiveText) == 0)
            writeText(stderr, "zamiatek-cli archive: restore it below a folder with --to FOLDER\n");
        return 1;
    }
}

}  // namespace zmk::cli
