/*
 * Maps an operation's numeric error code to the text reported with it, and defines the fixed
 * failure texts that have no code. An unknown code gives empty text, just as 0 does.
 */
#include "main/archive/backup_errors.h"

namespace zmk {

std::string backupErrorText(std::int32_t code)
{
    // Code 2 and any value outside the enumerators match no case and fall through to the empty
    // string below.
    switch (static_cast<BackupError>(code)) {
        case BackupError::FileData: return "Nie można odczytać danych z pliku kopii zapasowej !";
        case BackupError::ArchiveOpen: return kCannotReadBackupText;
        case BackupError::ArchiveWrite: return "Nie można utworzyć kopii zapasowej pliku !";
        case BackupError::NotAnArchive: return kNotABackupText;
        case BackupError::Compression: return "Błąd przy kompresji pliku kopii zapasowej !";
        case BackupError::IdListFile: return "Nie można utworzyć tymczasowego pliku, aby zapisać dane ID !";
        case BackupError::None: break;
    }
    return {};
}

// Which text is compiled in depends on the build's system: a Windows build names an archive made
// on Linux, and any other build names one made on Windows.
const char* const kForeignArchiveText =
#ifdef _WIN32
    "Ta kopia zapasowa została utworzona w systemie Linux: zapisane w niej ścieżki nic nie znaczą w systemie "
    "Windows. Wybierz folder, do którego mają zostać odzyskane pliki.";
#else
    "Ta kopia zapasowa została utworzona w systemie Windows: zapisane w niej ścieżki nic nie znaczą w "
    "systemie "
    "Linux. Wybierz folder, do którego mają zostać odzyskane pliki.";
#endif

std::string openFailureText(const std::string& path)
{
    return "Nie można otworzyć pliku \"" + path + "\".";
}

}  // namespace zmk
