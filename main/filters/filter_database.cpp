/*
 * Checks the filter database at start-up and fills the window's status group from it.
 * firstMissingDatabaseFile tests the files in kDatabaseFiles order. readSignatureFile reads the
 * signature file's ini values. showSignature copies them into DatabaseStatus and compares the key
 * with expectedDatabaseKey, entering the damaged state on a mismatch. enterDamagedState resets the
 * version labels to the unknown marker, turns scanning off and shows the error box; it is also
 * called directly when a file is missing.
 */
#include "main/filters/filter_database.h"

#include "common/ini_file.h"
#include "common/paths.h"
#include "settings/settings_schema.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "platform/system_folders.h"

namespace zmk {
namespace {

constexpr const char* kDamagedMessage =
    "Sygnatury są uszkodzone lub brakujące !\nSkanowanie nie może być kontynuowane.\n"
    "Proszę zainstalować ponownie program lub pobrać nowe bazy.";
constexpr const char* kDamagedTitle = "Uszkodzone sygnatury !";
// The missing-file and failed-test boxes pad the same title to different widths.
constexpr std::size_t kDamagedTitleLengthMissingFile = 59;
constexpr std::size_t kDamagedTitleLengthFailedTest = 53;
constexpr const char* kCannotScan = "Nie można skanować !";

}  // namespace

std::string filterFolder(SystemFolders& folders)
{
    return withTrailingSeparator(joinPath(folders.programFolder(), "Filtry"));
}

std::optional<std::string> firstMissingDatabaseFile(FileSystem& files, const std::string& folder)
{
    // Stops at the first absent file, so only one name is reported even when several are missing.
    for (const char* name : kDatabaseFiles) {
        if (!files.fileExists(joinPath(folder, name)))
            return std::string(name);
    }
    return std::nullopt;
}

SignatureFile readSignatureFile(const std::string& path)
{
    // An unreadable file becomes an empty ini, so every field reads as empty text instead of the
    // call failing.
    const IniFile ini = IniFile::load(path).value_or(IniFile::parse(""));
    return SignatureFile{
        ini.value("vers", "code"),    ini.value("vers", "mode"),    ini.value("sygn", "data"),
        ini.value("sygn", "key"),     ini.value("base", "sygn_uz"), ini.value("base", "sygn_ws"),
        ini.value("base", "sygn_sp"), ini.value("base", "sygn_po"),
    };
}

std::string expectedDatabaseKey(SettingsStore& store)
{
    // An empty setting is no key: it would let a signature file without one pass.
    if (auto key = store.openKey(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), false)) {
        if (std::string setting = key->read(kDatabaseKeySetting); !setting.empty())
            return setting;
    }
    return kBuiltInDatabaseKey;
}

bool isAuthentic(const std::string& key, const std::string& expectedKey)
{
    return key == expectedKey;
}

bool showSignature(DatabaseStatus& status, const SignatureFile& signature, const std::string& expectedKey,
                   UserDialogs& dialogs)
{
    // The labels take the file's values before the test; after a failure enterDamagedState
    // overwrites all of them except KeyID.
    status.Sygnatura_Status = DatabaseStatus::kLoadedText;
    status.statusOk = true;
    // The code shows with a trailing dash: code "5" shows "5-".
    status.Sygnatura_WersjaCODE = signature.code + "-";
    status.Sygnatura_WersjaMODE = signature.mode;
    status.Sygnatura_Data = signature.date;
    status.KeyID = signature.key;
    status.Sygnatura_Uzywane = signature.filtersInUse;
    status.Sygnatura_Wszystkie = signature.allFilters;
    status.Sygnatura_Spyware = signature.spywareFilters;
    status.Sygnatura_Pornware = signature.pornwareFilters;
    if (isAuthentic(signature.key, expectedKey))
        return true;
    enterDamagedState(status, DatabaseDamage::FailedTest, dialogs);
    return false;
}

void enterDamagedState(DatabaseStatus& status, DatabaseDamage damage, UserDialogs& dialogs)
{
    // Every version label gets kUnknown, which valueColour shows in red.
    for (std::string* label :
         {&status.Sygnatura_Data, &status.Sygnatura_WersjaCODE, &status.Sygnatura_Uzywane,
          &status.Sygnatura_Wszystkie, &status.Sygnatura_Spyware, &status.Sygnatura_Pornware})
        *label = DatabaseStatus::kUnknown;
    status.Sygnatura_WersjaMODE = "0";
    status.Sygnatura_Status = DatabaseStatus::kDamagedText;
    status.statusOk = false;
    // Nothing in this file sets it back to true.
    status.scanningEnabled = false;
    status.Label12 = kCannotScan;
    const std::size_t titleLength = damage == DatabaseDamage::MissingFile ? kDamagedTitleLengthMissingFile
                                                                          : kDamagedTitleLengthFailedTest;
    // The box comes last, after every label already shows the damaged state.
    dialogs.messageBox(kDamagedMessage, padTitle(kDamagedTitle, titleLength), MessageIcon::Error,
                       MessageButtons::Ok);
}

}  // namespace zmk
