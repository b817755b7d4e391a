#include "main/archive/backup_errors.h"

namespace zmk {

std::string backupErrorText(std::int32_t code)
{
    switch (code) {
        case beFileData: return "Nie można odczytać danych z pliku kopii zapasowej !";
        case beArchiveOpen: return kCannotReadBackupText;
        case beArchiveWrite: return "Nie można utworzyć kopii zapasowej pliku !";
        case beNotAnArchive: return kNotABackupText;
        case beCompression: return "Błąd przy kompresji pliku kopii zapasowej !";
        case beIdListFile: return "Nie można utworzyć tymczasowego pliku, aby zapisać dane ID !";
        default: return {};
    }
}

std::string openFailureText(const std::string& path)
{
    return "Nie można otworzyć pliku \"" + path + "\".";
}

}  // namespace zmk
