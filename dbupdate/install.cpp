#include "dbupdate/install.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>
#include <system_error>

#include "common/file_io.h"
#include "common/ini_file.h"
#include "common/text_encoding.h"
#include "common/version_order.h"
#include "dbupdate/database_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdio>
#endif

namespace zmk::dbupdate {

namespace {

namespace fs = std::filesystem;

// Renames the file over the target in one step: the target holds its old or
// its new content at every moment. Fails when the target is a folder.
bool renameOver(const fs::path& from, const fs::path& target)
{
#ifdef _WIN32
    return MoveFileExW(from.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), target.c_str()) == 0;
#endif
}

// The staging folder: "new" holds the files to install, "old" the copies of
// the files they replace.
class StagingFolder {
  public:
    bool create(const fs::path& filterFolder)
    {
        constexpr int kAttempts = 1000;
        for (int n = 1; n <= kAttempts; ++n) {
            const fs::path candidate = filterFolder / filesystemPath(kStagingPrefix + std::to_string(n));
            std::error_code error;
            if (fs::create_directory(candidate, error)) {
                m_path = candidate;
                return fs::create_directory(newFolder(), error) && fs::create_directory(oldFolder(), error);
            }
            // A folder of that name, perhaps left by an installation cut short,
            // may hold old copies: never reuse it.
            if (error && !fs::exists(candidate, error))
                return false;
        }
        return false;
    }
    // False when some of it stayed.
    bool remove()
    {
        if (m_path.empty())
            return true;
        std::error_code error;
        fs::remove_all(m_path, error);
        return !error && !fs::exists(m_path, error);
    }

    const fs::path& path() const { return m_path; }
    fs::path newFolder() const { return m_path / "new"; }
    fs::path oldFolder() const { return m_path / "old"; }

  private:
    fs::path m_path;
};

// The journal of an installation, in its staging folder: which files it
// replaces and adds, and which way it goes. Written once every new file and
// every old copy is on the disk; from then on a run cut short is finished by
// the next start (forward), or undone (back) when a step failed.
//
//   zmk_update journal 1\n
//   forward|back\n
//   replace NAME\n | add NAME\n   (one a file, in the order of the swap)
constexpr std::string_view kJournalHeading = "zmk_update journal 1";
constexpr const char* kJournalName = "journal";

struct JournalEntry {
    std::string name;
    bool hadOld = false;
};
struct Journal {
    bool forward = true;
    std::vector<JournalEntry> entries;
};

bool writeJournal(const fs::path& staging, const Journal& journal)
{
    std::string text = std::string(kJournalHeading) + "\n" + (journal.forward ? "forward" : "back") + "\n";
    for (const JournalEntry& entry : journal.entries)
        text += (entry.hadOld ? "replace " : "add ") + entry.name + "\n";
    return writeFileAtomically(utf8Path(staging / kJournalName), text);
}

std::optional<Journal> readJournal(const fs::path& staging)
{
    const auto text = readWholeFile(utf8Path(staging / kJournalName));
    if (!text)
        return std::nullopt;
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text->size();) {
        const std::size_t end = text->find('\n', at);
        if (end == std::string::npos)
            return std::nullopt;  // cut off: never written whole, so never put in place
        lines.push_back(text->substr(at, end - at));
        at = end + 1;
    }
    if (lines.size() < 2 || lines[0] != kJournalHeading || (lines[1] != "forward" && lines[1] != "back"))
        return std::nullopt;
    Journal journal{lines[1] == "forward", {}};
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const bool hadOld = lines[i].starts_with("replace ");
        const std::string name = lines[i].substr(lines[i].find(' ') + 1);
        if ((!hadOld && !lines[i].starts_with("add ")) || !isPlainFileName(name))
            return std::nullopt;
        journal.entries.push_back({name, hadOld});
    }
    return journal;
}

// Takes the journal's way to its end. Each step can be taken again: a file
// renamed into place is no longer in the staging folder. The names that could
// not be put in place.
std::vector<std::string> completeJournal(const fs::path& folder, const fs::path& staging, const Journal& journal,
                                         const InstallStep& beforeStep)
{
    std::vector<std::string> failed;
    std::error_code error;
    if (journal.forward) {
        for (const JournalEntry& entry : journal.entries) {
            const fs::path staged = staging / "new" / filesystemPath(entry.name);
            if (!fs::exists(staged, error))
                continue;
            beforeStep("rename " + entry.name);
            if (!renameOver(staged, folder / filesystemPath(entry.name)))
                failed.push_back(entry.name);
        }
        return failed;
    }
    for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
        const fs::path target = folder / filesystemPath(it->name);
        const fs::path old = staging / "old" / filesystemPath(it->name);
        // A file whose new content is still staged was never replaced (a rename moves it whole).
        const bool replaced = !fs::exists(staging / "new" / filesystemPath(it->name), error);
        if (it->hadOld && replaced && fs::exists(old, error)) {
            beforeStep("restore " + it->name);
            if (!renameOver(old, target))
                failed.push_back(it->name);
        } else if (!it->hadOld && replaced) {
            beforeStep("remove " + it->name);
            fs::remove(target, error);
            if (error)
                failed.push_back(it->name);
        }
    }
    return failed;
}

std::string joined(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string versionIn(std::string_view signatureFile)
{
    return IniFile::parse(decodeAnsiText(signatureFile)).value("vers", "mode");
}

}  // namespace

std::string notNewerReason(const std::string& filterFolder, const std::vector<PayloadFile>& files)
{
    const auto carried = std::find_if(files.begin(), files.end(),
                                      [](const PayloadFile& file) { return sameDatabaseName(file.name, kSignatureFile); });
    if (carried == files.end())
        return "Baza w instalatorze nie zawiera pliku " + std::string(kSignatureFile) + ".";
    const std::string installed =
        versionIn(readWholeFile(utf8Path(filesystemPath(filterFolder) / filesystemPath(kSignatureFile))).value_or(""));
    const std::string offered = versionIn(carried->bytes);
    if (compareVersions(offered, installed) == VersionOrder::Newer)
        return {};
    return "Baza w instalatorze (wersja \"" + offered + "\") nie jest nowsza od zainstalowanej (wersja \"" + installed +
           "\"); starszej ani tej samej bazy nie instaluje się.";
}

InstallOutcome installDatabase(const std::string& filterFolder, const std::vector<PayloadFile>& files,
                               const InstallStep& beforeStep)
{
    InstallOutcome outcome;
    std::vector<const PayloadFile*> toInstall;
    bool hasSignatureFile = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string& name = files[i].name;
        if (!isPlainFileName(name)) {
            outcome.error = "Niedozwolona nazwa pliku w bazie: \"" + name + "\".";
            return outcome;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (sameDatabaseName(name, files[j].name)) {
                outcome.error = "Plik " + name + " występuje w bazie dwa razy.";
                return outcome;
            }
        }
        hasSignatureFile = hasSignatureFile || sameDatabaseName(name, kSignatureFile);
        if (isUserFile(name))
            outcome.keptUserFiles.push_back(name);
        else
            toInstall.push_back(&files[i]);
    }
    if (!hasSignatureFile) {
        outcome.error = "Baza w instalatorze nie zawiera pliku " + std::string(kSignatureFile) + ".";
        return outcome;
    }
    std::stable_sort(toInstall.begin(), toInstall.end(), [](const PayloadFile* a, const PayloadFile* b) {
        const bool aLast = sameDatabaseName(a->name, kSignatureFile);
        const bool bLast = sameDatabaseName(b->name, kSignatureFile);
        return aLast != bLast ? bLast : a->name < b->name;
    });

    const fs::path folder = filesystemPath(filterFolder);
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        outcome.error = "Folder bazy filtrów " + filterFolder + " nie istnieje.";
        return outcome;
    }
    StagingFolder staging;
    if (!staging.create(folder)) {
        staging.remove();
        outcome.error = "Nie można utworzyć folderu tymczasowego w folderze bazy filtrów.";
        return outcome;
    }

    // The new files first: until all of them are written, nothing has changed.
    for (const PayloadFile* file : toInstall) {
        if (!writeFileAtomically(utf8Path(staging.newFolder() / filesystemPath(file->name)), file->bytes)) {
            staging.remove();
            outcome.error = "Nie można zapisać nowego pliku " + file->name + " w folderze tymczasowym.";
            return outcome;
        }
    }

    // Every old file copied aside, so that the swap can be undone.
    Journal journal;
    for (const PayloadFile* file : toInstall) {
        const fs::path target = folder / filesystemPath(file->name);
        const fs::file_status status = fs::status(target, error);
        JournalEntry entry{file->name, fs::exists(status)};
        if (entry.hadOld && !fs::is_regular_file(status)) {
            outcome.error = "W miejscu pliku " + file->name + " jest folder lub coś innego niż plik.";
        } else if (entry.hadOld) {
            const auto old = readWholeFile(utf8Path(target));
            if (!old)
                outcome.error = "Nie można odczytać pliku " + file->name + ".";
            else if (!writeFileAtomically(utf8Path(staging.oldFolder() / filesystemPath(file->name)), *old))
                outcome.error = "Nie można zachować kopii pliku " + file->name + ".";
        }
        if (!outcome.error.empty()) {
            staging.remove();
            return outcome;
        }
        journal.entries.push_back(entry);
    }

    // From the journal on, the installation is finished even by a crash: by the next start.
    beforeStep("journal");
    if (!writeJournal(staging.path(), journal)) {
        staging.remove();
        outcome.error = "Nie można zapisać dziennika instalacji w folderze tymczasowym.";
        return outcome;
    }
    const std::vector<std::string> notPlaced = completeJournal(folder, staging.path(), journal, beforeStep);
    if (notPlaced.empty()) {
        outcome.installed = true;
        for (const JournalEntry& entry : journal.entries)
            (entry.hadOld ? outcome.replaced : outcome.added).push_back(entry.name);
        beforeStep("remove staging");
        if (!staging.remove())
            outcome.leftoverStagingFolder = utf8Path(staging.path());
        return outcome;
    }

    outcome.error = "Nie można umieścić pliku " + notPlaced.front() + " w folderze bazy filtrów.";
    journal.forward = false;
    outcome.notRestored = writeJournal(staging.path(), journal)
                              ? completeJournal(folder, staging.path(), journal, beforeStep)
                              : std::vector<std::string>{notPlaced};
    if (!outcome.notRestored.empty()) {
        outcome.keptStagingFolder = utf8Path(staging.path());
        outcome.error += " Nie udało się przywrócić plików: " + joined(outcome.notRestored) +
                         "; ich poprzednie wersje są w folderze " + utf8Path(staging.oldFolder()) + ".";
    } else if (!staging.remove()) {
        outcome.leftoverStagingFolder = utf8Path(staging.path());
    }
    return outcome;
}

RecoveryOutcome recoverInterruptedInstall(const std::string& filterFolder, const InstallStep& beforeStep)
{
    RecoveryOutcome outcome;
    const fs::path folder = filesystemPath(filterFolder);
    std::error_code error;
    std::vector<fs::path> stagings;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (utf8Path(it->path().filename()).starts_with(kStagingPrefix) && it->is_directory(error))
            stagings.push_back(it->path());
    }
    for (const fs::path& staging : stagings) {
        if (const std::optional<Journal> journal = readJournal(staging)) {
            const std::vector<std::string> failed = completeJournal(folder, staging, *journal, beforeStep);
            if (!failed.empty()) {
                outcome.notCompleted.push_back(utf8Path(staging));
                continue;  // its copies stay for another try
            }
            (journal->forward ? outcome.finished : outcome.undone).push_back(utf8Path(staging));
        }
        // Without a journal nothing in the folder was touched yet: the staging folder alone goes.
        beforeStep("remove staging");
        fs::remove_all(staging, error);
        if (!error)
            outcome.removed.push_back(utf8Path(staging));
    }
    return outcome;
}

}  // namespace zmk::dbupdate
