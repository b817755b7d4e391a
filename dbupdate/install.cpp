#include "dbupdate/install.h"

#include <algorithm>
#include <filesystem>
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

struct PlacedFile {
    std::string name;
    bool hadOld = false;
};

// Puts back what the failed installation changed, the last change first.
std::vector<std::string> undo(const std::vector<PlacedFile>& placed, const fs::path& folder,
                              const StagingFolder& staging)
{
    std::vector<std::string> notRestored;
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const fs::path target = folder / filesystemPath(it->name);
        std::error_code error;
        const bool restored = it->hadOld ? renameOver(staging.oldFolder() / filesystemPath(it->name), target)
                                         : fs::remove(target, error) && !error;
        if (!restored)
            notRestored.push_back(it->name);
    }
    return notRestored;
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

InstallOutcome installDatabase(const std::string& filterFolder, const std::vector<PayloadFile>& files)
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

    std::vector<PlacedFile> placed;
    for (const PayloadFile* file : toInstall) {
        const fs::path target = folder / filesystemPath(file->name);
        const fs::file_status status = fs::status(target, error);
        PlacedFile current{file->name, fs::exists(status)};
        if (current.hadOld && !fs::is_regular_file(status)) {
            outcome.error = "W miejscu pliku " + file->name + " jest folder lub coś innego niż plik.";
        } else if (current.hadOld) {
            const auto old = readWholeFile(utf8Path(target));
            if (!old) {
                outcome.error = "Nie można odczytać pliku " + file->name + ".";
            } else if (!writeFileAtomically(utf8Path(staging.oldFolder() / filesystemPath(file->name)),
                                            *old)) {
                outcome.error = "Nie można zachować kopii pliku " + file->name + ".";
            }
        }
        if (outcome.error.empty() && !renameOver(staging.newFolder() / filesystemPath(file->name), target))
            outcome.error = "Nie można " + std::string(current.hadOld ? "zastąpić" : "dodać") + " pliku " +
                            file->name + ".";
        if (!outcome.error.empty())
            break;
        placed.push_back(current);
    }

    if (outcome.error.empty()) {
        outcome.installed = true;
        for (const PlacedFile& file : placed)
            (file.hadOld ? outcome.replaced : outcome.added).push_back(file.name);
        if (!staging.remove())
            outcome.leftoverStagingFolder = utf8Path(staging.path());
        return outcome;
    }

    outcome.notRestored = undo(placed, folder, staging);
    if (!outcome.notRestored.empty()) {
        outcome.keptStagingFolder = utf8Path(staging.path());
        outcome.error += " Nie udało się przywrócić plików: " + joined(outcome.notRestored) +
                         "; ich poprzednie wersje są w folderze " + utf8Path(staging.oldFolder()) + ".";
    } else if (!staging.remove()) {
        outcome.leftoverStagingFolder = utf8Path(staging.path());
    }
    return outcome;
}

}  // namespace zmk::dbupdate
