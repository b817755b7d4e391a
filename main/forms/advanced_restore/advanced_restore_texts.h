/*
 * Holds the Polish captions, messages and questions of TForm9, plus the English texts of its
 * wildcard input box. The width constants are the lengths passed to padTitle together with a
 * title.
 */
#pragma once

#include <cstddef>

// The texts of the advanced-restore window TForm9.
namespace zmk::texts {

inline constexpr const char* kAdvancedRestoreTitle = "Zaawansowanego odzyskiwania plików z kopii bezpieczeństwa";
// The width that goes with the window's title text.
inline constexpr std::size_t kAdvancedRestoreTitleWidth = 91;

inline constexpr const char* kRestoreInstruction =
    "Wybierz plik kopii zapasowej i naciśnij \"Odzyskaj pliki...\". Czekaj na komunikat ukończenia !";
inline constexpr const char* kNoBackupInformation = "Brak informacji o tej kopii zapasowej";

inline constexpr const char* kAdvancedRestoreFailed =
    "Błąd odzyskiwania z kopii zapasowej lub anulowano !\nByć może pliki nie moga być nadpisane. Wybierz inny "
    "tryb odzyskiwania !";
// Button3Click pads kErrorTitle to this width for the failed-restore box.
inline constexpr std::size_t kAdvancedRestoreFailedTitleWidth = 63;

inline constexpr const char* kCancelRestoreQuestion = "Czy chcesz przerwać odzyskiwanie plików z kopii zapasowej ";
inline constexpr const char* kConfirmTitle = "Potwierdzenie";

inline constexpr const char* kChooseAnyFolder = "Wskaż dowolny folder";
// These two are used by DodajWszystkoClick's input box, with the program folder's "*.*" as its
// preset.
inline constexpr const char* kAddWithWildcardsTitle = "Add files with wildcards";
inline constexpr const char* kAddWithWildcardsPrompt = "Enter path + file mask";

}  // namespace zmk::texts
