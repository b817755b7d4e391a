/*
 * Holds every text the installation monitor shows as constants. The form fills their %1, %2 and %3
 * through fill(), in the order it passes the values, and it builds the captions, progress lines
 * and message boxes from them.
 */
#pragma once

// Every text the installation monitor shows, in one place.
namespace zmk::texts::install_monitor {

inline constexpr const char* kVersion = "1.1";
inline constexpr const char* kTitle = "Monitor Instalacji Programów 1.1";
inline constexpr const char* kHowTo =
    "1. Zapisz stan przed instalacją  →  zainstaluj lub odinstaluj program  →  2. Porównaj po instalacji  →  "
    "zapisz dodane pliki jako listę i wczytaj ją w Zamiatku (\"Wczytaj listę plików\" na zakładce "
    "\"Ustawienia\"), "
    "aby zrobić kopię zapasową i usunąć pozostałości.";

// The folders.
inline constexpr const char* kFoldersCaption =
    "Obserwowane foldery (zmiany obowiązują od następnego zapisu stanu):";
inline constexpr const char* kAddFolder = "Dodaj folder...";
inline constexpr const char* kRemoveFolder = "Usuń folder";
inline constexpr const char* kDefaultFolders = "Przywróć domyślne";
inline constexpr const char* kChooseFolderTitle = "Wybierz folder do obserwowania";
// Appended to each listed folder that does not exist when showFolders runs.
inline constexpr const char* kMissingSuffix = "   (nie istnieje - zostanie pominięty)";
inline constexpr const char* kFolderAlreadyListed = "Ten folder jest już na liście obserwowanych.";

// The commands.
inline constexpr const char* kTakeSnapshot = "1. Zapisz stan przed instalacją";
inline constexpr const char* kCompare = "2. Porównaj po instalacji";
inline constexpr const char* kCancel = "Przerwij";
inline constexpr const char* kSaveAdded = "Zapisz dodane pliki jako listę...";
inline constexpr const char* kOpenFolder = "Otwórz folder";
inline constexpr const char* kClose = "Zamknij";

// The stored snapshot.
inline constexpr const char* kNoSnapshot =
    "Brak zapisanego stanu. Przed instalacją programu kliknij \"1. Zapisz stan przed instalacją\".";
// Filled with the time the snapshot was taken, its file count and its folder count.
inline constexpr const char* kSnapshotInfo = "Zapisany stan z %1: %2 plików w %3 folderach.";
// %1 is the path of the store file.
inline constexpr const char* kSnapshotDamagedInfo = "Plik zapisanego stanu jest uszkodzony: %1";

// The work.
inline constexpr const char* kSnapshotProgress = "Zapisywanie stanu: %1 plików - %2";
// %1 is the number of files walked so far and %2 the current folder; the form starts it with "0"
// and an empty folder.
inline constexpr const char* kCompareProgress = "Porównywanie: %1 plików - %2";
inline constexpr const char* kSnapshotDone = "Zapisano stan: %1 plików w %2 folderach.";
inline constexpr const char* kCompareDone = "Porównano z zapisanym stanem z %1.";
inline constexpr const char* kCancelled = "Przerwano. Zapisany stan pozostał bez zmian.";
inline constexpr const char* kCompareCancelled = "Przerwano porównywanie.";
inline constexpr const char* kSkippedFolders = "Pominięte (nie istnieją): %1";
// %1 is the number of unreadable folders and %2 the first of them, for the notes label.
inline constexpr const char* kUnreadableFolders =
    "Nie udało się odczytać %1 folderów; ich zawartość pominięto: %2";

// The result lists.
inline constexpr const char* kAdded = "Dodane (%1)";
// %1 is the count of changed files; its two sibling captions take the added and removed counts.
inline constexpr const char* kChanged = "Zmienione (%1)";
inline constexpr const char* kRemoved = "Usunięte (%1)";

// Boxes.
inline constexpr const char* kNoFolders =
    "Lista obserwowanych folderów jest pusta. Dodaj folder lub przywróć domyślne.";
// %1 is the stored snapshot's time, formatted by takenText.
inline constexpr const char* kReplaceSnapshot =
    "Istnieje już stan zapisany %1.\nCzy zastąpić go nowym? Zrób to tylko przed kolejną instalacją.";
// %1 is the store path, set on its own line by the line breaks around it.
inline constexpr const char* kReplaceDamaged =
    "Plik zapisanego stanu jest uszkodzony i nie da się go odczytać:\n%1\n\nCzy zapisać w jego miejsce nowy "
    "stan?";
// Shown by FormCreate; answering Yes starts a new snapshot at once.
inline constexpr const char* kDamagedAtStart =
    "Plik zapisanego stanu jest uszkodzony i nie da się go odczytać:\n%1\n\nPorównanie nie będzie możliwe. "
    "Czy "
    "zapisać teraz nowy stan? (Zrób to tylko przed instalacją programu.)";
inline constexpr const char* kCannotCompareDamaged =
    "Zapisany stan jest uszkodzony, więc nie ma z czym porównać.\nZapisz nowy stan przyciskiem \"1. Zapisz "
    "stan "
    "przed instalacją\" przed kolejną instalacją.";
inline constexpr const char* kSnapshotFirst =
    "Nie ma zapisanego stanu do porównania.\nNajpierw, przed instalacją lub odinstalowaniem programu, "
    "kliknij \"1. "
    "Zapisz stan przed instalacją\", a dopiero potem \"2. Porównaj po instalacji\".";
inline constexpr const char* kCannotWriteSnapshot =
    "Nie można zapisać stanu do pliku:\n%1\n\nSprawdź, czy jest miejsce na dysku i prawo zapisu do folderu. "
    "Poprzedni zapisany stan pozostał bez zmian.";
inline constexpr const char* kCannotCreateFolder =
    "Nie można utworzyć folderu na zapisany stan:\n%1\n\nPoprzedni zapisany stan pozostał bez zmian.";
// %2 is the block built by unreadableNote, where each folder already starts with its own line
// break.
inline constexpr const char* kUnreadableWarning =
    "Nie udało się odczytać %1 folderów (brak uprawnień lub błąd dysku). Ich zawartość pominięto:\n%2";
inline constexpr const char* kNothingAdded = "Nie ma dodanych plików do zapisania.";
inline constexpr const char* kSaveListTitle = "Zapisz dodane pliki jako listę";
// The filter is a description and a pattern separated by '|', as passed to the save dialog.
inline constexpr const char* kListFilter = "Zamiatek Find Files - *.ZFF|*.zff";
// The suggested name already carries the extension that the save adds when it is missing.
inline constexpr const char* kListFileName = "dodane_pliki.zff";
inline constexpr const char* kCannotWriteList = "Nie można zapisać listy do pliku:\n%1";
// %1 is the number of paths written and %2 the list file.
inline constexpr const char* kListSaved =
    "Zapisano listę %1 plików:\n%2\n\nWczytaj ją w Zamiatku przyciskiem \"Wczytaj listę plików\" na zakładce "
    "\"Ustawienia\". Stamtąd możesz zrobić kopię zapasową tych plików i je usunąć.";
// Appended to the kListSaved text when paths were left out; %1 is their count, and the leading
// line breaks separate it from the text before.
inline constexpr const char* kListLeftOut =
    "\n\nPominięto %1 plików, których nazwy zawierają znak nowej linii - lista plików nie może ich zapisać.";
inline constexpr const char* kChooseEntry = "Zaznacz najpierw plik na jednej z list.";
// %1 is the parent folder of the chosen entry.
inline constexpr const char* kCannotOpenFolder = "Nie można otworzyć folderu:\n%1";

}  // namespace zmk::texts::install_monitor
