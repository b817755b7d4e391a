// zmk_update: the filter-database installer. The update client of zamiatek
// downloads it, checks its signature and starts it without arguments in the
// filter folder; it puts the database it carries there, all or none, and
// writes what it did to zmk_update.log, as it runs without a console.
// "--pack" makes such an installer from a database folder (tools/make-db-update).
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/command_line.h"
#include "common/console_text.h"
#include "common/date_time.h"
#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/text_encoding.h"
#include "dbupdate/database_files.h"
#include "dbupdate/database_folder.h"
#include "dbupdate/install.h"
#include "dbupdate/payload.h"

#ifdef _WIN32
#include <windows.h>

#include <shellapi.h>  // after windows.h, which it needs

#include "common/wide_text.h"
#endif

namespace {

using namespace zmk;
using namespace zmk::dbupdate;

// Exit codes: 0 on success, kFailed when the work could not be done, kBadUsage for a wrong command
// line.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

void printUsage(std::FILE* out)
{
    writeText(out,
        "użycie: zmk_update\n"
        "          instaluje niesioną bazę filtrów w bieżącym folderze (folderze Filtry)\n"
        "        zmk_update --pack FOLDER_BAZY INSTALATOR [--stub PROGRAM]\n"
        "          zapisuje INSTALATOR: PROGRAM (domyślnie ten) z bazą z FOLDERU_BAZY\n");
}

std::string nowText()
{
    const auto local = localTimeOf(std::chrono::system_clock::now());
    // localTimeOf can give nothing, and strftime returns 0 when the text does not fit; both cases
    // put "?" in the log.
    if (!local)
        return "?";
    char text[64];
    return std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &*local) > 0 ? text : "?";
}

// "2026.12 z dnia 2026-12-13", from the version file among the files.
std::string versionOf(const std::vector<PayloadFile>& files)
{
    // Returns at the first file that sameDatabaseName matches with kSignatureFile, whose bytes are
    // decoded from the ANSI code page before parsing; with no such file the answer is "?".
    for (const PayloadFile& file : files) {
        if (sameDatabaseName(file.name, kSignatureFile)) {
            const IniFile signature = IniFile::parse(decodeAnsiText(file.bytes));
            return signature.value("vers", "code") + " z dnia " + signature.value("sygn", "data");
        }
    }
    return "?";
}

// Holds every line in memory so that the whole log is written once, at the end, through install's
// finish.
class InstallLog {
  public:
    void add(const std::string& line) { m_lines.push_back(line); }
    void addEach(const std::string& lead, const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            add(lead + name);
    }
    // The log goes into the filter folder in the system's text code page.
    void write(const std::string& folder) const
    {
        std::string text;
        for (const std::string& line : m_lines) {
            // In the file each line ends in CRLF, and each line is also printed to stdout.
            text += line + "\r\n";
            printText(stdout, "%s\n", line.c_str());
        }
        writeFileAtomically(joinedPath(folder, std::string(kLogFile)),
                            encodeAnsiText(text, nativeTextPolicy()));
    }

  private:
    static std::string joinedPath(const std::string& folder, const std::string& name)
    {
        return utf8Path(filesystemPath(folder) / filesystemPath(name));
    }
    std::vector<std::string> m_lines;
};

int install()
{
    std::error_code error;
    // With an error code, a failing current_path gives an empty path instead of throwing.
    const std::string folder = utf8Path(std::filesystem::current_path(error));
    InstallLog log;
    log.add("Instalacja bazy filtrów, " + nowText());
    log.add("Folder bazy: " + folder);
    // Every exit after the folder check goes through finish, which adds the closing line and then
    // writes the log into the folder.
    const auto finish = [&](int status) {
        log.add(status == 0 ? "Baza filtrów została zaktualizowana."
                            : "Baza filtrów nie została zaktualizowana.");
        log.write(folder);
        return status;
    };

    // Started anywhere but in a filter folder (by a double click in the downloads, say) it changes nothing.
    if (!std::filesystem::is_regular_file(filesystemPath(folder) / std::string(kSignatureFile), error)) {
        printText(stderr, "zmk_update: %s nie jest folderem bazy filtrów (brak %s).\n", folder.c_str(),
                     std::string(kSignatureFile).c_str());
        // Returns before any log is written, so nothing is created in a folder that has no
        // kSignatureFile.
        return kFailed;
    }

    // An installation cut short before is finished (or undone) first, whatever this one brings.
    const RecoveryOutcome recovered = recoverInterruptedInstall(folder);
    // Recovery is logged even when this installation fails later.
    log.addEach("Dokończono przerwaną instalację: ", recovered.finished);
    log.addEach("Wycofano przerwaną instalację: ", recovered.undone);
    log.addEach("Nie udało się dokończyć przerwanej instalacji: ", recovered.notCompleted);

    const std::string self = ownProgramFile();
    // An empty own path counts as unreadable; the installer takes its payload from its own file.
    const auto installer = self.empty() ? std::nullopt : readWholeFile(self);
    if (!installer) {
        log.add("Błąd: nie można odczytać pliku instalatora.");
        return finish(kFailed);
    }
    const PayloadReading payload = readPayload(*installer);
    // Missing fails too: an installer with no database has nothing to install.
    if (payload.state != PayloadState::Valid) {
        log.add("Błąd: " + payload.error);
        return finish(kFailed);
    }
    log.add("Wersja bazy w instalatorze: " + versionOf(payload.files));
    // An empty text lets the carried database go ahead; any other text refuses it before
    // installDatabase touches a file.
    if (const std::string refusal = notNewerReason(folder, payload.files); !refusal.empty()) {
        log.add("Błąd: " + refusal);
        log.add("Wszystkie pliki bazy pozostały bez zmian.");
        return finish(kFailed);
    }

    const InstallOutcome outcome = installDatabase(folder, payload.files);
    // Kept user files are logged whether or not the installation succeeded.
    log.addEach("Pominięto listę użytkownika: ", outcome.keptUserFiles);
    if (!outcome.installed) {
        log.add("Błąd: " + outcome.error);
        // The all-unchanged line is written only when no file is listed as not restored.
        if (outcome.notRestored.empty())
            log.add("Wszystkie pliki bazy pozostały bez zmian.");
        return finish(kFailed);
    }
    log.addEach("Zastąpiono plik: ", outcome.replaced);
    log.addEach("Dodano plik: ", outcome.added);
    // A staging folder left behind is only reported and does not turn the result into a failure.
    if (!outcome.leftoverStagingFolder.empty())
        log.add("Nie udało się usunąć folderu tymczasowego " + outcome.leftoverStagingFolder + ".");
    return finish(0);
}

int pack(const std::vector<std::string>& arguments)
{
    // Index 0 still holds "--pack": 3 items are --pack FOLDER INSTALLER, and 5 add --stub PROGRAM
    // at indexes 3 and 4.
    if (arguments.size() != 3 && !(arguments.size() == 5 && arguments[3] == "--stub")) {
        printUsage(stderr);
        return kBadUsage;
    }
    const std::string& databaseFolder = arguments[1];
    const std::string& output = arguments[2];
    // By default the running program is the stub, and packInstaller replaces any payload it
    // already carries.
    const std::string stubFile = arguments.size() == 5 ? arguments[4] : ownProgramFile();

    const auto stub = readWholeFile(stubFile);
    if (!stub) {
        printText(stderr, "zmk_update: nie można odczytać programu %s\n", stubFile.c_str());
        return kFailed;
    }
    const DatabaseFolderReading database = readDatabaseFolder(databaseFolder);
    if (!database.error.empty()) {
        printText(stderr, "zmk_update: %s\n", database.error.c_str());
        return kFailed;
    }
    const PackedInstaller packed = packInstaller(*stub, database.files);
    if (!packed.error.empty()) {
        printText(stderr, "zmk_update: %s\n", packed.error.c_str());
        return kFailed;
    }
    if (!writeFileAtomically(output, packed.bytes)) {
        printText(stderr, "zmk_update: nie można zapisać pliku %s\n", output.c_str());
        return kFailed;
    }
    std::error_code error;
    namespace fs = std::filesystem;
    // Adds execute permission for owner, group and others; an error only sets error, and the
    // installer file is already written.
    fs::permissions(filesystemPath(output),
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    std::string leftOut;
    for (const std::string& name : database.leftOut)
        leftOut += (leftOut.empty() ? "" : ", ") + name;
    if (!leftOut.empty())
        printText(stdout, "pominięto listy użytkownika: %s\n", leftOut.c_str());
    printText(stdout, "zapisano %s: %zu plików bazy w wersji %s, %zu bajtów\n", output.c_str(),
                database.files.size(), versionOf(database.files).c_str(), packed.bytes.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments = commandLineArguments(argc, argv);
    // Drops the program name, so arguments[0] is the first real argument.
    arguments.erase(arguments.begin());
    if (arguments.empty())
        return install();
    // Only arguments[0] is tested, so anything after --help or -h is not checked.
    if (arguments[0] == "--pack")
        return pack(arguments);
    if (arguments[0] == "--help" || arguments[0] == "-h") {
        printUsage(stdout);
        return 0;
    }
    printUsage(stderr);
    return kBadUsage;
}
