#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace zmk {

// The codes an operation of TBackupFile ends with (ErrorCode). No operation
// sets code 2.
enum class BackupError : std::int32_t {
    None = 0,
    FileData = 1,      // a stored file cannot be read, or a restored one written
    ArchiveOpen = 3,   // ReadInfo cannot open the archive
    ArchiveWrite = 4,  // the archive cannot be created or written
    NotAnArchive = 5,  // ReadInfo: header or ID list unreadable, wrong magic
    Compression = 6,   // deflate or inflate failed
    IdListFile = 7,    // the temporary ID list file cannot be made
};

// The text reported with an error code; empty for 0 and unknown codes.
std::string backupErrorText(std::int32_t code);

// The texts of failures that end an operation without an error code.
inline constexpr const char* kCannotReadBackupText = "Nie można odczytać pliku kopii zapasowej !";
inline constexpr const char* kNotABackupText = "To nie jest plik kopii zapasowej programu Zamiatek !";
// A restore to the stored paths of an archive made on the other system.
extern const char* const kForeignArchiveText;
// The failure to open a file, naming it.
std::string openFailureText(const std::string& path);

// A failure that abandons the operation and the command that called it: the
// caller shows what() in an error box and runs none of its remaining steps.
// The engine has closed its files and is no longer busy when it is thrown.
class BackupAbandoned : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace zmk
