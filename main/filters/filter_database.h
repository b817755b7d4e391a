#pragma once

#include <array>
#include <optional>
#include <string>

#include "main/results/risk_level.h"

namespace zmk {

class FileSystem;
class SettingsStore;
class SystemFolders;
class UserDialogs;

// The fourteen database files, in the order the start-up check tests them.
inline constexpr std::array<const char*, 14> kDatabaseFiles{
    "sygn.dll",           "filtr_user.dat",     "filtr_a1.dat",          "filtr_a2.dat",
    "filtr_a3.dat",       "filtr_exp-a1.dat",   "filtr_exp-a2.dat",      "filtr_exp-a3.dat",
    "filtr_pornware.dat", "filtr_spyware.dat",  "filtr_ignoralplik.dat", "filtr_ignoraltyp.dat",
    "filtr_opisy.dat",    "filtr_descript.dat",
};

inline constexpr const char* kSignatureFile = "sygn.dll";
inline constexpr const char* kPathIgnoreFile = "filtr_ignoralplik.dat";
inline constexpr const char* kTypeIgnoreFile = "filtr_ignoraltyp.dat";
inline constexpr const char* kDescriptionFile = "filtr_descript.dat";
inline constexpr const char* kDescriptionTableFile = "filtr_opisy.dat";

// The value the signature file's key must hold. It can be replaced through the
// settings value `KluczBazy` of `Ustawienia` (a database signed with another key).
inline constexpr const char* kBuiltInDatabaseKey = "ZMKKabDB7lfvFh75LwQtjKDQgqwXPQzzbVRMORh2Lrd1gO9SFa";
inline constexpr const char* kDatabaseKeySetting = "KluczBazy";

// Program folder + "Filtry" + separator.
std::string filterFolder(SystemFolders& folders);

// The first database file that does not exist, in check order; nullopt when all do.
std::optional<std::string> firstMissingDatabaseFile(FileSystem& files, const std::string& filterFolder);

// The content of the signature file; absent keys read as empty text.
struct SignatureFile {
    std::string code;
    std::string mode;
    std::string date;
    std::string key;
    std::string filtersInUse;
    std::string allFilters;
    std::string spywareFilters;
    std::string pornwareFilters;
};
SignatureFile readSignatureFile(const std::string& path);

std::string expectedDatabaseKey(SettingsStore& store);
// Character for character, with case.
bool isAuthentic(const std::string& key, const std::string& expectedKey);

// The group "Wersja bazy i modułów" and what depends on the database state.
struct DatabaseStatus {
    static constexpr const char* kUnknown = "( ! )";
    static constexpr const char* kDamagedText = "Bazy są uszkodzone !";
    static constexpr const char* kLoadedText = "Bazy załadowane - OK";

    std::string Sygnatura_Status = kDamagedText;
    bool statusOk = false;  // green when true, red otherwise
    std::string Sygnatura_WersjaCODE = kUnknown;
    std::string Sygnatura_WersjaMODE;
    std::string Sygnatura_Data = kUnknown;
    std::string Sygnatura_Uzywane = kUnknown;
    std::string Sygnatura_Wszystkie = kUnknown;
    std::string Sygnatura_Spyware = kUnknown;
    std::string Sygnatura_Pornware = kUnknown;
    std::string KeyID;  // never shown

    bool scanningEnabled = true;  // the scan button is visible
    std::string Label12;          // the status line, set only when scanning is disabled

    // The status is green once loaded and red otherwise; a value is red while it is unknown.
    TextColour statusColour() const { return statusOk ? TextColour::Green : TextColour::Red; }
    static TextColour valueColour(const std::string& value)
    {
        return value == kUnknown ? TextColour::Red : TextColour::Default;
    }
};

enum class DatabaseDamage {
    MissingFile,  // a database file is missing: nothing was loaded
    FailedTest,   // the signature's key is wrong: what was loaded stays
};

// Sets the labels from the signature file and runs the authenticity test;
// on failure enters the damaged state (FailedTest). Returns whether the key passed.
bool showSignature(DatabaseStatus& status, const SignatureFile& signature, const std::string& expectedKey,
                   UserDialogs& dialogs);

// The damaged-database state: labels, scanning disabled for the run, and the message box.
void enterDamagedState(DatabaseStatus& status, DatabaseDamage damage, UserDialogs& dialogs);

}  // namespace zmk
