/*
 * Gathers, as UTF-8 string constants, the fixed Polish captions of the main window's controls,
 * grouped by where they are shown. The widget builders pass them through QString::fromUtf8 or
 * through placeCaption and placeWrappedCaption. Because the variables are inline constexpr, there
 * is one definition however many files include the header.
 */
#pragma once

// The fixed captions of the main window's widgets: texts the logic never changes.
namespace zmk::captions {

inline constexpr const char* kStartScan = ">> Rozpocznij skanowanie";
inline constexpr const char* kPause = "Pauza";
inline constexpr const char* kFullList = "Pełna lista";
inline constexpr const char* kBackground = "W tle";
inline constexpr const char* kCloseProgram = "Zamknij program";
inline constexpr const char* kSize = "Rozmiar:";
// These counter captions, from kSize to kLastScan, are measured in the left column to size its
// caption column, so a longer text here moves every counter value to the right.
inline constexpr const char* kIgnored = "Zignorowano:";
inline constexpr const char* kSuspicious = "Podejrzanych:";
inline constexpr const char* kDeletedNow = "Usunięto teraz:";
inline constexpr const char* kDeletedFiles = "Usunięto plików:";
inline constexpr const char* kScans = "Ilość skanowań:";
inline constexpr const char* kDeletedBytes = "Usunięto bajtów:";
inline constexpr const char* kTotalSize = "Rozmiar całości:";
inline constexpr const char* kLastScan = "Ostatnio skanow.:";
// Unlike the counter captions, this one is placed with a fixed width of 126 pixels.
inline constexpr const char* kFileTypeAlert = "Alert o typie pliku:";

// Indexed by tab position: tabPage captions page i with kTabs[i] and names it TabSheet i + 1.
// Entry 0 is therefore the scan tab and entry 6 the info tab, and reordering this array relabels
// the tabs.
inline constexpr const char* kTabs[] = {"Skanowanie...", "Wybór trybu", "Opisy filtrów", "Odzyskiwanie",
                                        "Ignorowania",   "Ustawienia",  "Info i Pomoc"};

// The location panel.
inline constexpr const char* kLocationTitle = "Przejdź do tej lokalizacji lub wskaż inną...";
// Besides the location panel's button, the result list menu has a similar entry, but that one is
// spelled out in its own table.
inline constexpr const char* kGoToLocation = "Idź do lokalizacji pliku";
inline constexpr const char* kCancel = "Anuluj";
inline constexpr const char* kClose = "Zamknij";

// The scan-error panel.
inline constexpr const char* kScanErrorTitle = "Wystąpił błąd podczas skanowania folderu !!";
// The "\r\n" in these long texts marks where a line should break when a wrapped caption shows
// them.
inline constexpr const char* kScanErrorText =
    "Ten błąd mógł wystąpić ponieważ używasz systemu plików NTFS, który jest chroniony przez Windows.\r\nCzęsto "
    "jest to folder: System Volume Information.";
inline constexpr const char* kScanErrorStopped = "Zatrzymanie nastąpiło podczas skanowania folderu:";
inline constexpr const char* kScanErrorAdvice =
    "Wejdź na stronę Microsoft, aby przeczytać jak rozwiązać ten problem i postępuj zgodnie z zamieszczonymi "
    "instrukcjami:";
inline constexpr const char* kScanErrorMore = "Informacje te są dostępne także na stronie Zamiatka";

// The backup panel, before the count of files.
inline constexpr const char* kCompressing = "Kompresowanie";

// The browser-cache panel.
inline constexpr const char* kAutoSet = "Autoustawienie";
inline constexpr const char* kChooseMyself = "Sam wskażę folder";

// The "Ignorowania" tab.
inline constexpr const char* kIgnoreListsIntro =
    "Te dwie listy ignorują poszczególne typy plików przy wyszukiwaniu. Umożliwia to większe bezpieczeństwo przy "
    "natrafieniu na plik o podwyższonym ryzyku niestabilności systemu lub aplikacji.\r\nLista pierwsza blokuje "
    "plik ze wskazanego folderu.\r\nDruga lista blokuje każdy plik według zdefiniowanej nazwy lub/i rozszerzenia "
    "pliku.";
// Together with kFilesPlus and kFilterTypes, this reads as one sentence around the two
// right-aligned counters of the ignore tab. kFilterTypes is also reused under the mode tab's mask
// count.
inline constexpr const char* kIgnoredNow = "Aktualnie ignorowanych na liście jest:";
inline constexpr const char* kFilesPlus = "plików +";
inline constexpr const char* kFilterTypes = "typów filtrów";
// Shown on a button only 66 pixels wide.
inline constexpr const char* kLoadPath = "Wczytaj";
inline constexpr const char* kAddPath = "Dodaj ścieżkę";
inline constexpr const char* kAddMask = "Dodaj rozszerzenie";

// The "Odzyskiwanie" tab.
inline constexpr const char* kArchivesCaption = "Dostępne pliki kopii zapasowych. Liczba kopii:";
// Shown in a 296-pixel caption, with its count label following at x 644.
inline constexpr const char* kLogsCaption = "Utworzone pliki LOG. Liczba logów:";
inline constexpr const char* kRestoreSelected = "Odzyskaj pliki z wybranej kopii";
inline constexpr const char* kAdvancedRestore = "Zaawansowane odzyskiwanie";
inline constexpr const char* kDeleteArchives = "Usuń wybrane kopie";
inline constexpr const char* kViewLog = "Przeglądaj wybrany raport";
inline constexpr const char* kDeleteLogs = "Usuń wybrane raporty";

// The tray icon's menu.
inline constexpr const char* kRestoreWindow = "Przywróć menu \"Skanowanie...\"";

}  // namespace zmk::captions
