#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The texts of the main window TSearchForm, by the part of the window that
// shows them. A text built around a value is a function here.
namespace zmk::texts {

// The status line Label12.
inline constexpr const char* kReady = "Gotowe...";  // once a started program had time to come up
inline constexpr const char* kScanning = "Skanuję. Proszę zaczekaj...";
inline constexpr const char* kScanErrors = "Wystąpiły błędy !";
inline constexpr const char* kScanDone = "Wyszukiwanie gotowe !";
inline constexpr const char* kScanPaused = "Pauza skanowania";  // also the pause box's title
inline constexpr const char* kSelectingFiles = "Zaznaczanie plików";
inline constexpr const char* kAllFilesSelected = "Zaznaczono wszystkie pliki";
inline constexpr const char* kOpeningFile = "Otwieranie pliku...";
inline constexpr const char* kGoingToLocation = "Przejście do lokalizacji";
inline constexpr const char* kFilesThrownOut = "Wyrzucono pliki z listy";
inline constexpr const char* kListCleared = "Wyczyszczono listę";
inline constexpr const char* kOpeningAntivirus = "Otwieranie antywirusa...";
inline constexpr const char* kNormalAttributeSet = "Ustawiono normalny atrybut...";

// Saved result lists (".zff").
inline constexpr const char* kListFileFilter = "Zamiatek Find Files - *.ZFF|*.zff";
inline constexpr const char* kSaveListTitle = "Zapisz listę";
inline constexpr const char* kLoadListTitle = "Wczytaj listę wyszukanych plików";
inline constexpr const char* kListSaved = "Zapisano listę plików";   // Label12
inline constexpr const char* kListLoaded = "Wczytano listę plików";  // Label12
inline constexpr const char* kLoaded = "Wczytanych: ";               // Label11
// Before the path of a file that could not be written or read.
inline constexpr const char* kCannotWriteFile = "Nie można zapisać pliku: ";
inline constexpr const char* kCannotReadFile = "Nie można odczytać pliku: ";

// The ignore lists of the "Ignorowania" tab.
inline constexpr const char* kNoPathGiven = "Nie podano ścieżki do żadnego pliku !";
inline constexpr const char* kNoPathGivenTitle = "Brak ścieżki";
inline constexpr const char* kNoSuchFile = "We wskazanej ścieżce nie istnieje taki plik !";
inline constexpr const char* kIgnoredFileFilter = "Dowolny plik do Ignorowania|*.*";
inline constexpr const char* kAddedToIgnoreList = "Dodano plik(i) do listy ignorowań";  // Label12
inline constexpr const char* kConfirmClearPaths = "Czy napewno chcesz usunąć całą listę ignorowanych plików ?";
inline constexpr const char* kConfirmClearPathsTitle = "Usuwanie listy ignorowań";
inline constexpr const char* kConfirmClearMasks =
    "Czy napewno chcesz usunąć całą listę ignorowanych filtrów ?\nMożesz doprowadzić do destabilizacji systemu "
    "i aplikacji !";
inline constexpr const char* kConfirmClearMasksTitle = "Usuwanie listy filtrów";
inline constexpr const char* kNothingToRepair = "Nie ma żadnych ścieżek plików wymagających naprawienia !";
inline constexpr const char* kRepairing = "Trwa naprawa wpisów...";  // Label12
inline constexpr const char* kFoundAfterRepair = "Znalazłem: ";        // Label11, with its blank

inline std::string repairReport(std::size_t removed, std::size_t left)
{
    return "Usunięto błędnych odwołań do plików:  " + std::to_string(removed) + "\n" +
           "Pozostało dobrych wpisów:                    " + std::to_string(left);
}

// The folder choosers of the "Ustawienia" tab.
inline constexpr const char* kBackupFolderTitle = "Wybierz folder dla plików Kopii zapasowej - BACKUP";
inline constexpr const char* kLogFolderTitle = "Wybierz folder dla plików raportu - ZMK";
inline constexpr const char* kCacheFolderTitle = "Wskaż folder Temporary Internet Files.";

// "Zamknij program" while a scan runs.
inline constexpr const char* kCloseDuringScan =
    "Trwa skanowanie dysku !\nZamknięcie teraz może spowodować błąd w programie.\nZaleca się dokończenie "
    "skanowania.\n\nCzy napewno anulować skanowanie i zamknąć program ?";
inline constexpr const char* kCloseDuringScanTitle = "Ostrzeżenie o niestabilności";

// The statistics reset of the settings tab.
inline constexpr const char* kResetStatistics =
    "Wszystkie statystyki programu o przeprowadzonych skanowaniach,\nliczbie usuniętych plików i ich rozmiar, "
    "zostaną wykasowane !\n\nCzy chcesz kontynuować i wykasować statystyki ?";

// The HTML report's export.
inline constexpr const char* kReportSaveTitle = "Zapisz raport";
inline constexpr const char* kReportFileFilter = "Strona HTML|*.htm";
inline constexpr const char* kReportExported = "Wyeksportowano raport";  // Label12

// The caption Label11 before the count of files on the result list.
inline constexpr const char* kFound = "Znalazłem:";
inline constexpr const char* kLeft = "Zostało: ";  // after marked files were thrown off the list

// The folder line StatusSkanowania; the scan-error panel names its folder the same way.
inline constexpr const char* kSearchingIn = "Szukam w:  ";

// The pause box (titled kScanPaused).
inline constexpr const char* kPauseMessage = "Naciśnij \"OK\", aby kontynuować skanowanie.";

// The main window's title, widened with blanks as the design has it.
inline constexpr const char* kMainWindowTitle = " Zamiatek 9.1 Professional                    ";

// The hint of the notification-area icon.
inline constexpr const char* kTrayHint = "Zamiatek 9";

// The hint while a scan runs: how far the gauge is and how many files were found.
inline std::string trayProgressHint(int percent, const std::string& found)
{
    return std::string(kTrayHint) + " - [Wykonano: " + std::to_string(percent) + "%, Znaleziono: " + found +
           "]";
}

// The scan-error panel PanelError.
inline constexpr const char* kScanErrorTitle = "Wystąpił błąd podczas skanowania folderu !!";
inline constexpr const char* kScanErrorExplanation =
    "Ten błąd mógł wystąpić ponieważ używasz systemu plików NTFS, który jest chroniony przez "
    "Windows.\r\nCzęsto jest to folder: System Volume Information.";
inline constexpr const char* kScanErrorStoppedAt = "Zatrzymanie nastąpiło podczas skanowania folderu:";
inline constexpr const char* kScanErrorReadArticle =
    "Wejdź na stronę Microsoft, aby przeczytać jak rozwiązać ten problem i postępuj zgodnie z "
    "zamieszczonymi instrukcjami:";
inline constexpr const char* kScanErrorAlsoOnWebPage = "Informacje te są dostępne także na stronie Zamiatka";
inline constexpr const char* kScanErrorClose = "Zamknij";
// Before the number of folders that could not be read (LabelErrorCount).
inline constexpr const char* kUnreadableCount = "Liczba folderów, których nie udało się odczytać: ";

// The details line StatusGotowe of the selected file.
inline std::string fileDetailsLine(const std::string& name, const std::string& kilobytes,
                                   const std::string& bytes, const std::string& date, const std::string& time,
                                   const std::string& alert)
{
    return "Plik: " + name + "    Rozmiar: " + kilobytes + " (" + bytes + " b)" +
           "    Dane modyfikacji: " + date + ",  " + time + ",  Alert: " + alert;
}

// Between the size in bytes and the same in kilobytes, as the details window shows it.

// The result list's commands.
inline constexpr const char* kNoFilesOnList = "Brak plików na liście !";
inline constexpr const char* kCannotOpen = "Nie można otworzyć: ";  // before what the shell could not open
inline constexpr const char* kCannotOpenInEditor = "Nie można otworzyć w edytorze tekstu: ";  // before the file
inline constexpr const char* kCannotStartEditor = "Nie można uruchomić edytora tekstu !";
inline constexpr const char* kCannotStart = "Nie można uruchomić: ";  // before the program
inline constexpr const char* kNoLocation = "Nie podano żadnej lokalizacji !";

// The database age label RoznicaDat.
inline constexpr const char* kDatabaseFromToday = ">> Aktualna:             opublikowana dzisiaj";
inline constexpr const char* kDatabaseFromYesterday = ">> Aktualna:             opublikowana wczoraj";

inline std::string databaseFreshAge(long long days)
{
    return ">> Aktualna:             opublikowana " + std::to_string(days) + " dni temu";
}

inline std::string databaseOutdatedAge(long long days)
{
    return ">> Nieaktualna !:       opublikowana " + std::to_string(days) + " dni temu";
}

// The box that asks for a database update.
inline std::string updatePrompt(long long days)
{
    return "Wykorzystywane sygnatury opublikowano " + std::to_string(days) + " dni temu !" + "\n" +
           "Wymagana jest nowsza wersja bazy !";
}

// The filter editor's boxes.
inline constexpr const char* kWarningTitle = "Ostrzeżenie";
inline constexpr const char* kFilterEditorWarning =
    "Przechodzisz do edytora bazy filtrów Zamiatka.\nJeśli wprowadzisz zmiany bezmyślnie, możesz "
    "doprowadzić\n"
    "do znalezienia plików niebędących tymczasowymi śmieciami.\n\n"
    "Dla bezpieczeństwa zostanie utworzona kopia zapasowa baz filtrów.";
inline constexpr const char* kFilterEditorClosingTitle = "Zamykanie edytora";
inline constexpr const char* kFilterEditorClosing =
    "Edytor baz filtrów zostanie zamknięty. Wprowadzisz zmiany ręcznie nadpisując edytowany plik.";
inline constexpr const char* kNoFilterToAdd = "Nie podano żadnego typu filtra !";
inline constexpr const char* kNoFilterSelected = "Nie zaznaczono żadnego typu filtra do usunięcia !";
inline constexpr const char* kNoFilterToRenameTo = "Nie podałeś żadnego filtra !";

// The filter editor's message line LabelKomunikat.
inline constexpr const char* kFilterAdded = "Dodano nowy filtr do bazy: ";
inline constexpr const char* kFilterRenamed = "Zmieniono nazwę filtra na: ";
inline constexpr const char* kFiltersSorted = "Posortowano wpisy filtrów w bazie";
inline constexpr const char* kFilterNotFound = "Nie znaleziono dla: ";
inline constexpr const char* kFilterFound = "Znaleziono wynik dla pozycji: ";

// Adding tells of a filter already there with two blanks after its name, renaming with one.
inline std::string filterExistsOnAdd(const std::string& filter)
{
    return "Filtr: " + filter + "  już istnieje w bazie. Nie będzie dodany !";
}

inline std::string filterExistsOnRename(const std::string& filter)
{
    return "Filtr: " + filter + " już istnieje w bazie. Nie będzie dodany !";
}

inline std::string filterRemoved(const std::string& filter)
{
    return "Usunięto filtr: " + filter + " z bazy !";
}

// Program start.
inline constexpr const char* kLogFolderMissing =
    "Katalog na pliki kopii zapasowej lub raportów nie istnieje !\nProszę go ustawić w programie.";

// The file dialogs of the settings: the filter's caption, then its masks.
#ifdef _WIN32
inline constexpr const char* kProgramFileFilter = "Pliki wykonalne (EXE)|*.exe;*.bat";
#else
// Programs here have no extension to filter by.
inline constexpr const char* kProgramFileFilter = "Pliki wykonalne|*";
#endif
inline constexpr const char* kSkinFileFilter = "Plik Skórki   (SKN)|*.skn";

// The window's error boxes.
inline std::string wizardMissing(const std::string& file)
{
    return "Nie można uruchomić Kreatora Ustawień, ponieważ brakuje pliku \"" + file + "\"";
}

inline std::string installMonitorMissing(const std::string& file)
{
    return "Nie można uruchomić Monitora Instalacji Oprogramowania, ponieważ brakuje pliku \"" + file + "\"";
}

inline constexpr const char* kNoAntivirusSet =
    "Nie ustawiono, który program antywirusowy ma przeskanować ten plik !";
inline constexpr const char* kHelpMissing = "Nie można otworzyć Pomocy, ponieważ brakuje pliku \"pomoc.htm\"";

// The mail links of the information tab.
inline constexpr const char* kQuestionSubject = "Pytanie_do_Zamiatka_[ZMK9.1]";
inline constexpr const char* kFriendAddress = "podaj_adres_znajomego";  // for the user to replace
inline constexpr const char* kRecommendSubject = "Polecam_Programik";
// Followed by the product's web page and a closing quote.
inline constexpr const char* kRecommendBody =
    "Polecam_Tobie_fajny_programik_\"Zamiatek_9_Pro\"___Możesz_go_pobrać_z_tej_strony:\"";

// Cleaning.
inline constexpr const char* kNoFilesToDelete = "Brak plików na liście przeznaczonych do usunięcia !";
inline constexpr const char* kCounterOff = "wyłączone !";  // the counters in speed mode
inline constexpr const char* kSelectedFilesDeleted = "Usunięto zaznaczone pliki";
inline constexpr const char* kDeletingFiles = "Trwa usuwanie plików...";
inline constexpr const char* kDeletionDone = "Usuwanie zakończone !";
inline constexpr const char* kDoneYouMayClose = "Gotowe ! - możesz zamknąć Zamiatek.";
// When the backup asked for before deleting did not come about.
inline constexpr const char* kNothingDeletedWithoutBackup = "Nie usunięto plików - brak kopii zapasowej !";
// How many paths the warning after a cleaning names.
inline constexpr std::size_t kNotDeletedPathsShown = 5;
// Files that stay on the list (count, the first paths), then files that
// were gone before their turn and left the list (count, the first paths);
// a part with no file is left out.
inline std::string filesNotDeleted(std::size_t count, const std::vector<std::string>& firstPaths,
                                   std::size_t goneCount, const std::vector<std::string>& firstGonePaths)
{
    const auto paths = [](std::size_t all, const std::vector<std::string>& first) {
        std::string listed;
        for (const std::string& path : first)
            listed += "\n" + path;
        if (all > first.size())
            listed += "\n...";
        return listed;
    };
    std::string text;
    if (count > 0) {
        text = "Nie usunięto plików: " + std::to_string(count) +
               "\nZostały na liście, ponieważ zmieniły się od skanowania, są używane przez inny "
               "program albo system nie pozwolił ich usunąć.\n" +
               paths(count, firstPaths);
    }
    if (goneCount > 0) {
        if (!text.empty())
            text += "\n\n";
        text += std::to_string(goneCount) + " plików zniknęło z dysku przed usunięciem - wyrzucono je z listy.\n" +
                paths(goneCount, firstGonePaths);
    }
    return text;
}

// Backups: the result list's commands and the backup panel.
inline constexpr const char* kNoFilesToBackUp = "Brak plików do utworzenia kopii zapasowej !";
inline constexpr const char* kNoFileToBackUp = "Brak pliku do utworzenia kopii zapasowej !";
inline constexpr const char* kNoFileTitle = "Brak pliku";
inline constexpr std::size_t kNoFilesToBackUpTitleWidth = 42;
inline constexpr std::size_t kNoFileToBackUpTitleWidth = 48;
inline constexpr const char* kMakingBackup = "CZEKAJ - TWORZĘ KOPIĘ !";
inline constexpr const char* kNoBackupFolder =
    "Katalog na kopie zapasowe plików nie jest ustawiony !\nWskaż folder w ustawieniach i spróbuj ponownie.";
inline constexpr const char* kNoFolderTitle = "Brak folderu";
inline constexpr std::size_t kNoBackupFolderTitleWidth = 49;
inline constexpr std::size_t kNoBackupFolderOneFileTitleWidth = 51;
inline constexpr const char* kPreparingBackup = "Przygotowanie plików do skopiowania...";
inline constexpr const char* kWritingBackup = "Tworzenie kopii bezpieczeństwa plików...";
inline constexpr const char* kBackupMade = "Kopia zapasowa została utworzona";
inline constexpr const char* kBackupReady = "Kopia zapasowa gotowa...";  // Label12
inline constexpr const char* kBackupFailed = "Nie udało się utworzyć kopii zapasowej !";
inline constexpr const char* kBackupFailedStatus = "Błąd tworzenia kopii zapasowej !";  // Label12
inline constexpr const char* kFilesWord = "plików";
inline constexpr const char* kFileWord = "pliku";
inline std::string backupFileCaption(const std::string& archiveName)
{
    return "Plik kopii: " + archiveName;
}
inline std::string backupLocationCaption(const std::string& folder)
{
    return "Lokalizacja: " + folder;
}

// The "Odzyskiwanie" tab.
inline std::string restoredFromSelected(int filesDone, int fileCount)
{
    return "Odzyskanie plików z kopii zapasowej zakończone sukcesem.\nOdzyskano: " + std::to_string(filesDone) +
           "pliki (plików)  z: " + std::to_string(fileCount) + " dostępnych w kopii.";
}
inline constexpr const char* kRestoreFromSelectedFailed =
    "Nieznany błąd odzyskiwania z kopii zapasowej !\nByć może używane pliki nie mogą być nadpisane.\nSkorzystaj "
    "z odzyskiwania zaawansowanego.";
inline constexpr const char* kRestoreCancelledTitle = "Przywracanie anulowane";
inline constexpr std::size_t kRestoreCancelledTitleWidth = 54;
inline constexpr const char* kDeleteBackupsQuestion =
    "Usuwanie kopii zapasowych usuniętych plików nie jest zalecane !\nJeśli kopia była dawno utworzona i od tego "
    "czasu nie wystąpiły\nproblemy z aplikacjami - można ją usunąć.\n\nCzy chcesz usunąć kopię zapasową ?";
inline constexpr std::size_t kDeleteBackupsTitleWidth = 16;

}  // namespace zmk::texts
