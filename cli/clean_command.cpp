// zamiatek-cli clean: the scan, then a backup of every file it found, their
// deletion and the cleaning log.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cli/archive_console.h"
#include "cli/clean_bookkeeping.h"
#include "cli/commands.h"
#include "common/console_text.h"
#include "cli/interruption.h"
#include "cli/output_escaping.h"
#include "cli/progress_line.h"
#include "cli/scan_choice.h"
#include "common/date_time.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/spooled_list.h"
#include "main/archive/backup_file.h"
#include "main/archive/backup_names.h"
#include "main/archive/backup_source_resolver.h"
#include "main/archive/compression_choice.h"
#include "main/filters/filter_database.h"
#include "main/results/application_title.h"
#include "main/results/cleaning_log.h"
#include "main/results/file_facts.h"
#include "main/results/safe_deletion.h"
#include "main/scan/auto_ignore_rule.h"
#include "platform/platform.h"
#include "settings/settings_model.h"

namespace zmk::cli {
namespace {

constexpr const char* kUsageHead =
    "usage: zamiatek-cli clean ROOT [--mode NAME | --masks FILE] [--exclude FILE]\n"
    "                           [--no-subfolders] [--dry-run | --yes] [--no-backup]\n"
    "                           [--no-size-limit] [--backup-folder DIR] [--log-folder DIR]\n"
    "\n"
    "Finds the junk files under ROOT as 'scan' does and leaves out those on the\n"
    "path ignore list. A dry run (the default) prints them as 'scan' prints them,\n"
    "then their count and total size, and deletes nothing. With --yes they are\n"
    "backed up into one new archive, deleted, and the cleaning log is written.\n"
    "\n"
    "As in the window, a file larger than the size limit of the settings (when\n"
    "\"Automatycznie dodawaj pliki ... do listy Ignorowań\" is on; 2570000 bytes\n"
    "unless set otherwise) is left alone and named on standard error; with --yes\n"
    "it is also added to the path ignore list, so that the window leaves it too.\n"
    "\n";
constexpr const char* kUsageTail =
    "  --dry-run         print what would be deleted (the default)\n"
    "  --yes             clean\n"
    "  --no-backup       delete without a backup\n"
    "  --no-size-limit   clean large files like any other, whatever the settings say\n"
    "  --backup-folder DIR\n"
    "                    where the archive goes (default: the stored backup folder)\n"
    "  --log-folder DIR  where the log goes (default: the stored log folder)\n"
    "\n"
    "A file is deleted only while it is as the scan saw it (the same file, its\n"
    "content unchanged), only when the backup stored it, and only while no\n"
    "running program holds it open; symbolic links are left alone. When the\n"
    "backup folder is not set or missing, when the log folder takes no file\n"
    "(the log is made before anything is backed up), or when the backup fails,\n"
    "nothing is deleted; an archive the backup left unfinished is removed. A\n"
    "clean that deletes writes the cleaning log with the usage statistics and\n"
    "stores them as the window does: its scan counted, its deleted files and\n"
    "bytes added to the all-time totals.\n"
    "\n"
    "With \"Automatycznie odznaczaj atrybuty pliku na \"normalny\"\" on in the\n"
    "settings (the default), a read-only file found is made writable before the\n"
    "backup, as the window's scan does, so that it can be deleted. On Linux no\n"
    "attribute stops a deletion, and no permission is changed.\n"
    "\n"
    "Ctrl+C or SIGTERM during the backup cancels it and removes the unfinished\n"
    "archive, deleting nothing; during the deletions it stops after the file at\n"
    "hand and still writes the log of what was deleted.\n"
    "\n"
    "Exit code 0 when every file found was backed up and deleted, or was already\n"
    "gone when its turn came (or, for a dry run, listed); 1 when one was not\n"
    "(each named on standard error, a file already gone too), when the\n"
    "backup, the log or the statistics could not be written or a folder could not\n"
    "be read; 2 for a usage error; 130 when stopped by Ctrl+C or SIGTERM.\n";

constexpr ScanCommandUsage kUsage{"clean", kUsageHead, kUsageTail};

struct CleanArguments {
    ScanChoice choice;
    bool yes = false;
    bool backup = true;
    bool sizeLimit = true;  // the auto-ignore rule of the settings
    std::string backupFolder;
    std::string logFolder;
};

// Parses the arguments; nullopt after printing help or an error (exit code in *exitCode).
std::optional<CleanArguments> parseArguments(int argc, char** argv, int* exitCode)
{
    CleanArguments arguments;
    bool dryRun = false;
    auto fail = [exitCode](const std::string& message) {
        *exitCode = usageError(kUsage, message);
        return std::nullopt;
    };
    for (int i = 0; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            printUsage(kUsage, stdout);
            *exitCode = 0;
            return std::nullopt;
        }
        if (const ChoiceArgument taken = takeChoiceArgument(argc, argv, i, arguments.choice); taken.taken) {
            if (!taken.error.empty())
                return fail(taken.error);
        } else if (argument == "--dry-run") {
            dryRun = true;
        } else if (argument == "--yes") {
            arguments.yes = true;
        } else if (argument == "--no-backup") {
            arguments.backup = false;
        } else if (argument == "--no-size-limit") {
            arguments.sizeLimit = false;
        } else if (argument == "--backup-folder" || argument == "--log-folder") {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                return fail(argument + " needs a folder");
            (argument == "--backup-folder" ? arguments.backupFolder : arguments.logFolder) = argv[++i];
        } else {
            return fail("unknown option " + argument);
        }
    }
    if (const std::string error = choiceError(arguments.choice); !error.empty())
        return fail(error);
    if (dryRun && arguments.yes)
        return fail("--dry-run and --yes exclude each other");
    return arguments;
}

// The root as a full path without links, so that every found path is one that
// a deletion, which follows no link, can walk down, and one the path ignore
// list (full paths) can name.
std::string fullRoot(const std::string& root)
{
#ifdef _WIN32
    return archive::expandPath(root);
#else
    std::error_code error;
    const std::filesystem::path real = std::filesystem::canonical(root, error);
    return error ? root : real.string();
#endif
}

// The path ignore list the window keeps beside the filter database, by
// comparison key. An absent list ignores nothing; one that cannot be read
// would clean what the user chose to keep, and is a usage error.
std::optional<std::unordered_set<std::string>> readPathIgnoreList(Platform& platform)
{
    const std::string path = joinPath(filterFolder(platform.systemFolders()), kPathIgnoreFile);
    std::unordered_set<std::string> keys;
    if (!platform.fileSystem().fileExists(path))
        return keys;
    const auto paths = readListFile(path);
    if (!paths) {
        printText(stderr, "zamiatek-cli clean: cannot read the path ignore list '%s'\n", path.c_str());
        return std::nullopt;
    }
    for (const std::string& entry : *paths) {
        if (!entry.empty())
            keys.insert(pathComparisonKey(entry));
    }
    return keys;
}

// A file to clean and what the scan saw of it.
struct FoundFile {
    std::string path;
    SeenFile seen;
    bool readOnly = false;
};

struct ScanResult {
    std::vector<FoundFile> files;
    std::vector<std::string> notRegular;  // links and the like, left alone
    std::int64_t walkFiles = 0;           // all the walk found, ignored files too
    std::int64_t walkBytes = 0;
    std::int64_t ignored = 0;  // on the path ignore list
    bool complete = true;
    std::chrono::steady_clock::duration duration{};
};

ScanResult scanForCleaning(TEasyFileSearch& search, const std::unordered_set<std::string>& ignoreList)
{
    ScanResult result;
    const auto start = std::chrono::steady_clock::now();
    result.complete = runWalk(search, "clean", [&](const TFileInformations& found) {
        ++result.walkFiles;
        result.walkBytes += found.Size;
        std::string path = found.fullPath();
        if (!ignoreList.empty() && ignoreList.contains(pathComparisonKey(path))) {
            ++result.ignored;
            return;
        }
        // As the walk listed it a moment ago: the deletion looks again.
        if (found.IsSymbolicLink || found.isFolder())
            result.notRegular.push_back(std::move(path));
        else
            result.files.push_back({std::move(path), found.Seen, (found.Attr & faReadOnly) != 0});
    });
    result.duration = std::chrono::steady_clock::now() - start;
    return result;
}

// "mm:ss", as the window's scan clock shows it.
std::string clockText(std::chrono::steady_clock::duration duration)
{
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    char text[8];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(seconds / 60 % 60),
                  static_cast<int>(seconds % 60));
    return text;
}

std::int64_t totalSize(const std::vector<FoundFile>& files)
{
    std::int64_t total = 0;
    for (const FoundFile& file : files)
        total += static_cast<std::int64_t>(file.seen.size);
    return total;
}

void printDryRun(const ScanResult& scan)
{
    for (const FoundFile& file : scan.files)
        printText(stdout, "%12lld  %s\n", static_cast<long long>(file.seen.size),
                  escapedForLine(file.path).c_str());
    printText(stdout, "would delete %zu files, %lld bytes\n", scan.files.size(),
              static_cast<long long>(totalSize(scan.files)));
}

// Takes out of the files those the size limit keeps, as the window's scan
// keeps them out of its result list.
std::vector<FoundFile> takeOverSizeFiles(std::vector<FoundFile>& files, const AutoIgnoreRule& rule)
{
    std::vector<FoundFile> overSize;
    if (!rule.threshold)
        return overSize;
    std::vector<FoundFile> kept;
    kept.reserve(files.size());
    for (FoundFile& file : files)
        (rule.ignores(static_cast<std::int64_t>(file.seen.size)) ? overSize : kept)
            .push_back(std::move(file));
    files = std::move(kept);
    return overSize;
}

void reportOverSizeFiles(const std::vector<FoundFile>& files, const AutoIgnoreRule& rule, bool addedToList)
{
    for (const FoundFile& file : files)
        printText(stderr, "zamiatek-cli clean: left alone (larger than the size limit, %lld bytes%s): %s\n",
                  static_cast<long long>(rule.threshold.value_or(0)),
                  addedToList ? "; on the path ignore list now" : "", escapedForLine(file.path).c_str());
}

// The folder given on the command line, or else the stored one; empty after
// saying on standard error why there is none to use.
std::string usableFolder(const std::string& given, const std::string& stored, const char* what,
                         const char* option, FileSystem& files)
{
    const std::string& folder = given.empty() ? stored : given;
    if (folder.empty()) {
        printText(stderr, "zamiatek-cli clean: no %s folder is set: give %s or set one in the settings\n",
                  what, option);
        return {};
    }
    if (!files.folderExists(folder)) {
        printText(stderr, "zamiatek-cli clean: the %s folder does not exist: %s\n", what, folder.c_str());
        return {};
    }
    return folder;
}

struct Backup {
    std::string archive;
    FileStamps stored;  // what it stored whole: what may be deleted
};

// Stores every file into a new archive in the folder, each only while it is
// still the file the scan found. nullopt when the backup failed (said on
// standard error); a file it passed over is named there and stays.
std::optional<Backup> backUp(const std::vector<FoundFile>& found, const std::string& folder,
                             const SettingsModel& settings, Platform& platform)
{
    FileSystem& files = platform.fileSystem();
    const std::string stamp = dateTimeStampNow(platform.locale().localeFormats());
    const std::string archive = freeBackupArchivePath(files, withTrailingSeparator(folder), stamp);
    std::vector<std::string> names;
    names.reserve(found.size());
    FileStamps seen;
    for (const FoundFile& file : found) {
        names.push_back(file.path);  // the engine takes an existing file's path as that file
        seen.add(file.path, file.seen);
    }

    ProgressLine progress;
    ConsoleDialogs dialogs("clean", progress);
    TBackupFile engine(files, dialogs);
    engine.BackupTitle = backupArchiveTitle(stamp);
    engine.CompressionLevel = compressionLevelOfChoice(settings.rgCompressionLevel());
    engine.SaveFileID = true;
    engine.SeenFiles = std::move(seen);
    followOnConsole(engine, progress, "clean", "backing up: ");
    const InterruptAction cancelOnInterrupt([&engine] { engine.Cancel(); });
    bool stored = false;
    try {
        stored = engine.Backup(names, archive);
    } catch (const BackupAbandoned& failure) {
        progress.clear();
        printText(stderr, "zamiatek-cli clean: %s\n", failure.what());
    }
    progress.clear();
    for (const SkippedFile& skipped : engine.Skipped()) {
        printText(stderr, "zamiatek-cli clean: not backed up: %s: %s\n", escapedForLine(skipped.path).c_str(),
                  skipReasonText(skipped.reason));
    }
    if (!stored) {
        printText(stderr, "zamiatek-cli clean: the backup into %s failed: nothing was deleted\n",
                  escapedForLine(archive).c_str());
        removeFailedBackup(archive, files);
        return std::nullopt;
    }
    return Backup{archive, engine.TakeStored()};
}

// As the window's scan resets them: Windows refuses to delete a read-only
// file, which would be backed up and then left. Before the backup, so that
// the backup's record holds each file as it will be when deleted.
void clearReadOnlyAttributes(const std::vector<FoundFile>& found, FileSystem& files)
{
    for (const FoundFile& file : found) {
        if (!file.readOnly)
            continue;
        if (const auto attributes = files.attributes(file.path))
            files.setAttributes(file.path, *attributes & ~static_cast<std::uint32_t>(faReadOnly));
    }
}

struct Deletion {
    explicit Deletion(const std::string& logPath) : logBlocks(logPath) {}

    std::vector<const FoundFile*> deleted;
    std::size_t gone = 0;  // no longer there when their turn came: nothing to delete, nothing deleted
    std::int64_t bytes = 0;
    SpooledList logBlocks;  // of the deleted files, kept beside the log
};

const char* notDeletedReason(CleaningOutcome outcome)
{
    switch (outcome) {
        case CleaningOutcome::NotBackedUp: return " (not in the backup)";
        case CleaningOutcome::Changed: return " (changed since the scan)";
        case CleaningOutcome::InUse: return " (in use by a running program)";
        case CleaningOutcome::Gone: return " (already gone)";
        case CleaningOutcome::Deleted:
        case CleaningOutcome::Failed: break;
    }
    return "";
}

// Deletes the files that may go (SafeDeletion), each described for the log
// just before it goes. The others are named on standard error.
Deletion deleteFound(const std::vector<FoundFile>& found, const FileStamps* backedUp, const ReservedLog& log,
                     Platform& platform)
{
    FileSystem& files = platform.fileSystem();
    SafeDeletion safe(files, backedUp);
    const LocaleFormats formats = platform.locale().localeFormats();
    Deletion deletion(log.path);
    deletion.deleted.reserve(found.size());
    ProgressLine progress;
    for (std::size_t i = 0; i < found.size() && !interruptRequested(); ++i) {
        const FoundFile& file = found[i];
        progress.update([&] {
            return ProgressLine::Text{
                "deleting: " + std::to_string(i) + " of " + std::to_string(found.size()) + " files, ",
                escapedForLine(file.path)};
        });
        const CleaningOutcome outcome = safe.deleteFile(file.path, file.seen);
        if (outcome == CleaningOutcome::Deleted) {
            deletion.deleted.push_back(&file);
            deletion.bytes += static_cast<std::int64_t>(file.seen.size);
            // Deleted only while it was as seen: the scan's look describes it.
            for (const std::string& line :
                 deletedFileLogBlock(deletedFileFactsOf(selectedFileAsSeen(file.path, file.seen, 0, formats))))
                deletion.logBlocks.add(line);
            continue;
        }
        if (outcome == CleaningOutcome::Gone)
            ++deletion.gone;
        progress.clear();
        printText(stderr, "zamiatek-cli clean: not deleted%s: %s\n", notDeletedReason(outcome),
                  escapedForLine(file.path).c_str());
    }
    return deletion;
}

// Fills the reserved log as the window writes it when it closes: the full log,
// or failing that the short one with the paths only. The log's path, or
// nullopt (and no file) when neither could be written.
std::optional<std::string> writeCleaningLog(const ReservedLog& log, const ScanResult& scan,
                                            std::int64_t overSize, Deletion& deletion,
                                            const LifetimeStatistics& lifetime, Platform& platform)
{
    const LocaleFormats formats = platform.locale().localeFormats();
    // Found: what the scan listed, as the window's list holds it after its filter pass.
    const CleaningLogFigures figures{kApplicationTitle,
                                     log.stamp,
                                     std::to_string(scan.walkFiles - scan.ignored - overSize),
                                     kilobyteText(scan.walkBytes, formats),
                                     countText(scan.ignored),
                                     countText(overSize),
                                     countText(static_cast<std::int64_t>(deletion.deleted.size())),
                                     kilobyteText(deletion.bytes, formats),
                                     lifetime.filesDeleted,
                                     lifetime.scans,
                                     lifetime.bytesDeleted,
                                     lifetime.sizeDeleted,
                                     lifetime.lastScan,
                                     clockText(scan.duration)};
    const std::string& path = log.path;
    if (deletion.logBlocks.writeFile(cleaningLogHead(figures), cleaningLogTail()))
        return path;
    std::vector<std::string> deletedPaths;
    deletedPaths.reserve(deletion.deleted.size());
    for (const FoundFile* file : deletion.deleted)
        deletedPaths.push_back(deletedPathLine(file->path));
    if (writeListFile(path, cleaningErrorLog(figures, deletedPaths)))
        return path;
    printText(stderr, "zamiatek-cli clean: cannot write the cleaning log %s\n", escapedForLine(path).c_str());
    platform.fileSystem().deleteFile(path);  // the empty reservation
    return std::nullopt;
}

}  // namespace

int runCleanCommand(int argc, char** argv)
{
    int exitCode = 0;
    auto arguments = parseArguments(argc, argv, &exitCode);
    if (!arguments)
        return exitCode;
    arguments->choice.root = fullRoot(arguments->choice.root);

    auto platform = createNativePlatform();
    FileSystem& files = platform->fileSystem();
    SettingsModel settings(platform->systemFolders().defaultScanRoot());
    loadStoredSettings(settings, *platform);
    auto search = walkerFor(arguments->choice, *platform, settings, "clean");
    if (!search)
        return 2;
    const auto ignoreList = readPathIgnoreList(*platform);
    if (!ignoreList)
        return 2;
    // The folders are checked before the walk: a clean that cannot be done costs nothing.
    std::string backupFolder;
    std::string logFolder;
    if (arguments->yes) {
        if (arguments->backup) {
            backupFolder = usableFolder(arguments->backupFolder, settings.LabelBAK_Katalog, "backup",
                                        "--backup-folder", files);
            if (backupFolder.empty())
                return 1;
        }
        logFolder =
            usableFolder(arguments->logFolder, settings.LabelLOG_Katalog, "log", "--log-folder", files);
        if (logFolder.empty())
            return 1;
    }

    static char buffer[1 << 20];
    std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
    const auto scanStarted = std::chrono::system_clock::now();
    ScanResult scan = scanForCleaning(*search, *ignoreList);
    for (const std::string& path : scan.notRegular)
        printText(stderr, "zamiatek-cli clean: left alone (not a regular file): %s\n",
                  escapedForLine(path).c_str());
    const AutoIgnoreRule sizeLimit = arguments->sizeLimit ? autoIgnoreRuleOf(settings) : AutoIgnoreRule{};
    const std::vector<FoundFile> overSize = takeOverSizeFiles(scan.files, sizeLimit);
    if (!arguments->yes) {
        reportOverSizeFiles(overSize, sizeLimit, false);
        printDryRun(scan);
        std::fflush(stdout);
        return scan.complete ? 0 : 1;
    }

    // From here on Ctrl+C and SIGTERM stop the clean between its steps, never
    // in the middle of one.
    const InterruptWatch interrupts;
    if (!overSize.empty()) {
        std::vector<std::string> paths;
        paths.reserve(overSize.size());
        for (const FoundFile& file : overSize)
            paths.push_back(file.path);
        // The window saves the list at the end of its scan and ignores a refusal; so does this.
        reportOverSizeFiles(overSize, sizeLimit, addToPathIgnoreList(paths, *platform));
    }
    if (scan.files.empty()) {
        printText(stdout, "nothing to clean\n");
        std::fflush(stdout);
        return scan.complete ? 0 : 1;
    }
    if (interruptRequested()) {
        printText(stderr, "zamiatek-cli clean: interrupted: nothing was deleted\n");
        return kInterruptedExitCode;
    }
    // Before anything is backed up or deleted: a log that cannot be written stops the clean here.
    const auto log = reserveCleaningLog(logFolder, *platform);
    if (!log)
        return 1;

    if (settings.checked(OptionBox::CheckBox103))
        clearReadOnlyAttributes(scan.files, files);
    std::optional<Backup> backup;
    if (arguments->backup) {
        backup = backUp(scan.files, backupFolder, settings, *platform);
        if (interruptRequested()) {
            if (backup)  // the stop came as it ended: the archive of a clean that does not happen goes too
                removeFailedBackup(backup->archive, files);
            files.deleteFile(log->path);
            printText(stderr, "zamiatek-cli clean: interrupted during the backup: nothing was deleted\n");
            return kInterruptedExitCode;
        }
        if (!backup) {
            files.deleteFile(log->path);
            return 1;
        }
        printText(stdout, "backup archive: %s\n", escapedForLine(backup->archive).c_str());
        std::fflush(stdout);
    }
    Deletion deletion = deleteFound(scan.files, backup ? &backup->stored : nullptr, *log, *platform);
    const bool interrupted = interruptRequested();
    printText(stdout, "deleted %zu of %zu files, %lld bytes\n", deletion.deleted.size(), scan.files.size(),
              static_cast<long long>(deletion.bytes));
    if (interrupted)
        printText(stderr, "zamiatek-cli clean: interrupted: the files not deleted yet stay\n");
    const LifetimeStatistics lifetime = lifetimeStatistics(
        *platform, scanStarted, static_cast<std::int64_t>(deletion.deleted.size()), deletion.bytes);
    const auto written = writeCleaningLog(*log, scan, static_cast<std::int64_t>(overSize.size()), deletion,
                                          lifetime, *platform);
    if (written)
        printText(stdout, "cleaning log: %s\n", escapedForLine(*written).c_str());
    const bool stored = storeStatistics(lifetime, platform->settingsStore());
    std::fflush(stdout);
    if (interrupted)
        return kInterruptedExitCode;
    // A file that went away by itself is no failure of the clean: it is not on the disk.
    const bool allDeleted = deletion.deleted.size() + deletion.gone == scan.files.size();
    return scan.complete && allDeleted && written && stored ? 0 : 1;
}

}  // namespace zmk::cli
