/*
 * Fixed captions, each stored as UTF-8 and converted with QString::fromUtf8 where a widget is
 * built. Most are single texts. The arrays are used in one of two ways: read by position, where
 * index order fixes tab order, button ids or row order, or searched by control name, where order
 * does not matter.
 */
#pragma once

#include <array>

// The fixed captions of the tabs "Wybór trybu", "Opisy filtrów", "Ustawienia"
// and "Info i Pomoc" and of the update panel: texts the logic never changes.
namespace zmk::captions {

// The caption of the ZapiszUstawienia button below the settings pages.
inline constexpr const char* kApplyChanges = "Zastosuj wprowadzone zmiany";
// Shared by Button18, Button19 and Button28, so a change here alters all three buttons.
inline constexpr const char* kChangeFolder = "Zmień katalog";

// "Wybór trybu".
inline constexpr const char* kModesGroup = "Wybór trybu skanowania dysku";
inline constexpr const char* kModeOffers = "Ten tryb udostępnia:";
inline constexpr const char* kFilterEditor = "Edytor baz filtrów";

// The filter editor's panel.
inline constexpr const char* kEditorExplanation =
    "Możesz dodać nowy typ filtra do wybranego trybu, jak również usunąć i edytować istniejące. Możesz wprowadzać "
    "filtry ze znaków wieloznacznych np: zam??tek*.jp?\r\n(? - zastępuje jednen dowolny znak, * - wiele dowolnych "
    "znaków)";
inline constexpr const char* kEditorSavesItself =
    "Nie musisz zastosowywać wprowadzonych zmian. Edytor zapisuje je automatycznie. Aby wyjść z edytora, naciśnij "
    "ponownie \"Edytuj filtry\"";
inline constexpr const char* kEditedMode = "Edytujesz tryb:";
inline constexpr const char* kSearchFilter = "Szukaj filtra";
inline constexpr const char* kSelectFilter = "Zaznacz filtr z listy, aby zmienić sygnaturę lub usunąć";
inline constexpr const char* kAddFilter = "Dodaj filtr";
inline constexpr const char* kRenameFilter = "Zamień nazwę filtra";
inline constexpr const char* kDeleteFilter = "Usuń filtr";
inline constexpr const char* kSortFilters = "Sortuj listę filtrów";
inline constexpr const char* kEditDatabaseFile = "Edytuj plik bazy";
inline constexpr const char* kMessages = "Komunikaty:";

// "Opisy filtrów".
inline constexpr const char* kTypeColumn = "Typ pliku";
inline constexpr const char* kDescriptionColumn = "Opis rozszerzenia używanego przez aplikację";
inline constexpr const char* kLegendGroup = "Opisy ikonek, sortowanie listy i wyszukiwanie rozszerzenia";
inline constexpr const char* kSortDescriptions =
    "Sortuj listę opisów plików tymczasowych według kolejności alfabetycznej";
inline constexpr const char* kTypeNameOrExtension = "Wpisz rozszerzenie lub nazwę";
inline constexpr const char* kFindFile = "Szukaj pliku";

// "Ustawienia": the inner pages.
inline constexpr std::array<const char*, 3> kSettingsPages{
    "Ustawienia podstawowe", "Ustawienia kopii zapasowej i zamykania", "Ustawienia modułów i dodatków"};
// Sits after EditRozmiarIgnorowania. Its width is whatever remains up to x 672 after the check box
// fitted to its caption, so a longer word here has less room.
inline constexpr const char* kBytes = "bajtów";
// A 120-pixel caption after the 40-pixel EditWiekBazy field.
inline constexpr const char* kDaysAgo = "dni temu";
// The spaces belong to the text SpeedButton1 shows.
inline constexpr const char* kResetStatistics = "      Odśwież statystyki       ";
// Placed as a wrapped caption in a 44-pixel area that allows up to three lines.
inline constexpr const char* kFontSizeTitle = "Ustawienie wielkości czcionki dla wyników szukania";
// Shown in a 64-pixel caption at the slider's left end.
inline constexpr const char* kSmaller = "Pomniejsz";
// Shown in a 64-pixel caption at the right end, aligned right.
inline constexpr const char* kLarger = "Powiększ";
// Shown in the centred 80-pixel Label_RozmiarDomyslny under the slider, which has a pointing-hand
// cursor.
inline constexpr const char* kDefaultFont = "^ Domyślne";
// The title above the read-only SkanujDysk field.
inline constexpr const char* kScanRootTitle = "Ten folder / dysk jest aktualnie zaznaczony do skanowania";

// The check boxes of the settings tab, by control name.
struct CheckBoxCaption {
    // Compared as a string with the name option() is given. The first entry that matches supplies
    // the caption.
    const char* control;
    // Given to the check box as its text.
    const char* text;
};
// Lookup is by name, so entry order is free. A control without an entry gets a check box with no
// text. CheckBox144 to CheckBox149 are reached through controlName of the attribute options rather
// than by literal name.
inline constexpr std::array<CheckBoxCaption, 17> kCheckBoxCaptions{{
    {"CheckBox141", "Automatycznie dodawaj pliki o podwyższonym ryzyku do listy Ignorowań większe od:"},
    {"CheckBox122", "Automatycznie twórz kopię bezpieczeństwa usuwanych plików (zalecane)"},
    {"CheckBox100", "Zapisuj logi ze skanowania i usuwania plików z systemu"},
    {"CheckBox102", "Włącz możliwość tworzenia raportów HTML"},
    {"CheckBox1", "Integruj skanowanie folderów poprzez wybór z menu systemowego Windows"},
    {"CheckBoxSpeed", "Przyśpiesz szukanie i usuwanie plików - wyłącz monitorowanie pracy (nie zalecane)"},
    {"CheckBoxDzwieki", "Odtwarzaj dźwięki dla alertów, skanowania i tworzenia kopii (zalecane)"},
    {"CheckBoxUpdate",
     "Poinformuj i dokonaj automatycznej aktualizacji, jeśli zainstalowane bazy zostały opublikowane ponad"},
    {"cbRecursive", "Przeszukuj podfoldery dysku"},
    {"CheckBox144", "Szukaj w plikach z atrybutem tylko do odczytu"},
    {"CheckBox145", "Szukaj w plikach z atrybutem ukryty"},
    {"CheckBox146", "Szukaj w plikach z atrybutem systemowy"},
    {"CheckBox148", "Szukaj w plikach z atrybutem archiwalny"},
    {"CheckBox149", "Szukaj w plikach bez atrybutów"},
    {"CheckBox103", "Automatycznie odznaczaj atrybuty pliku na \"normalny\""},
    {"CheckBox99", "Pokaż podpowiedzi do przycisków"},
    {"CheckBox2", "Uruchamiaj monitor co 4 start systemu, a po przeanalizowaniu wyłącz monitor"},
}};

// "Ustawienia kopii zapasowej i zamykania".
inline constexpr const char* kFoldersGroup = "Ustawienie folderów";
// Shown in a 640-pixel caption above Edit4.
inline constexpr const char* kBackupFolder =
    "Aktualny folder na utworzone kopie bezpieczeństwa usuwanych plików z systemu (zmb)";
// Shown in a 640-pixel caption above Edit5.
inline constexpr const char* kLogFolder = "Aktualny folder na utworzone pliki raportów (zmk)";
inline constexpr const char* kCompressionGroup = "Ustawienia metody kompresji dla kopii zapasowej";
// Index i becomes the button's id in the compressionChoice group and the suffix of its name,
// rgCompressionLevel0 to rgCompressionLevel3. Reordering therefore changes the id each choice
// reports. Each button is at least 120 pixels wide.
inline constexpr std::array<const char*, 4> kCompressionChoices{
    "Szybka (wydajna)", "Normalna (zalecane)", "Najlepsza (ekonomiczna)", "Bez kompresji (szybka)"};
inline constexpr const char* kClosingGroup = "Ustawienia zamykania po skończonym usunięciu plików";
// Position sets the row inside GroupBoxZamykanie, 20 pixels apart from the top down. The control
// string becomes the radio button's object name.
inline constexpr std::array<CheckBoxCaption, 3> kClosingChoices{{
    {"AutoZamykanie_Nie", "Nie wykonuj żadnego zamykania"},
    {"AutoZamykanie_Zmk", "Zamknij Zamiatka, kiedy wszystkie znalezione pliki zostaną usunięte z dysku"},
    {"AutoZamykanie_Win", "Zamknij system Windows, kiedy wszystkie znalezione pliki zostaną usunięte z dysku"},
}};

// "Ustawienia modułów i dodatków".
inline constexpr const char* kMonitorGroup = "Ustawienia - Monitor Czystości Dysku";
inline constexpr const char* kAnalyseNow = "Przeprowadź teraz analizę dysku";
// Long enough to take its own 570-pixel row, with EditInterval after it.
inline constexpr const char* kMonitorInterval =
    "Określ jak długo okienko informacyjne analizy dysku ma być widoczne. Czas w milisekundach:";
inline constexpr const char* kMonitoredDrive = "Analizowany dysk";
inline constexpr const char* kMonitoredCache = "Analizowany folder Temporary Internet Files";
inline constexpr const char* kLookGroup = "Ustawienia - Interfejs i antywirus";
// The caption above EditSkin.
inline constexpr const char* kSkinField = "Zmień wygląd wybraną skórką. Puste pole - skórka domyślna.";
inline constexpr const char* kChangeSkin = "Zmień skórkę";
// The caption above EditAntywirus.
inline constexpr const char* kAntivirusField = "Plik modułu skanowania od programu antywirusowego";
inline constexpr const char* kChangeAntivirus = "Zmień antywirusa";
inline constexpr const char* kListGroup = "Lista znalezionych plików";
inline constexpr const char* kSaveList = "Zapisz listę plików";
inline constexpr const char* kLoadList = "Wczytaj listę plików";
inline constexpr const char* kAddOnsGroup = "Uruchom dodatki";
inline constexpr const char* kSettingsWizard = "Kreator ustawień";
inline constexpr const char* kInstallMonitor = "Monitor Instalacji Programów";

// The browser-cache panel.
inline constexpr const char* kCacheTitle = "Wskaż folder cache IE - Temporary Internet Files";
inline constexpr const char* kCacheText =
    "Kliknij \"Autoustawienie\", aby automatycznie ustawić ścieżkę do folderu Temporary Internet Files lub ręcznie "
    "ustaw lokalizację klikając \"Sam wskażę folder\".";
inline constexpr const char* kCacheReminder = "Pamiętaj, aby zastosować wprowadzone zmiany !";

// "Info i Pomoc".
inline constexpr std::array<const char*, 7> kInfoLines{
    "Zamiatek rozpoznaje najróżniejesze typy plików tymczasowych pojawiających się po zainstalowaniu, "
    "odinstalowaniu programów, przeglądaniu stron, codziennej pracy z systemem i aplikacjami oraz potencjalnie "
    "niebezpiecznych skryptów i przemianowanych plików z wirusami.",
    "Rozpoznaje także pliki (exe i dll) tworzone przez niektóre - trojany, programy spyware i adware oraz pliki ze "
    "stron pornograficznych.",
    "Dołożyłem wszelkich starań, aby żadne problemy ze strony systemu Windows lub aplikacji w Trybie Bezpiecznym i "
    "Pośrednim po usunięciu plików NIE WYSTĄPIŁY.",
    "Pamiętaj ! Jeśli nie jesteś doświadczonym użytkownikiem wybieraj zawsze Tryb Bezpieczny. Zapewnia on 99% "
    "bezpieczeństwo stabilności systemu po usunięciu znalezionych plików.",
    "Jeśli nie jesteś pewny usunięcia nieznanego pliku, zrób jego kopię bezpieczeństwa - możesz wtedy odzyskać "
    "usunięte pliki do oryginalnej lub innej, własnej lokalizacji.",
    "Korzystaj z linku \"Sprawdź uaktualnienia...\", aby uzyskać informacje o nowej bazie filtrów i nowościach na "
    "stronie Tarvisoft.",
    "Zareklamuj aplikację Zamiatek znajomym, dzięki czemu zdobędzie większą popularność i będzie dalej rozwijany !",
};
// Three lines split by "\r\n". Line k here pairs with line k of kVersionValues, so both must keep
// the same count.
inline constexpr const char* kVersionCaptions = "Wersja:\r\nWersja kodowa:\r\nModuły:";
inline constexpr const char* kVersionValues = "9.1 Pro\r\n9.1.04.05.363 build 4\r\n(zmk_mon 1.27), (zmk_inst 1.1)";
inline constexpr const char* kDatabaseGroup = "Wersja bazy i modułów";
inline constexpr const char* kDatabaseStatus = "Status bazy:";
inline constexpr const char* kDatabaseVersion = "Wersja bazy:";
inline constexpr const char* kDatabaseDate = "Data używanej bazy:";
inline constexpr const char* kFiltersInUse = "Używanych filtrów:";
inline constexpr const char* kFiltersAll = "Wszystkich filtrów:";
inline constexpr const char* kFiltersSpyware = "Spyware i trojanów:";
inline constexpr const char* kFiltersPornware = "Pornware:";
inline constexpr const char* kHomePageHeading = "Zapraszam na Oficjalną Stronę Programu:";
inline constexpr const char* kContactHeading = "Pytania do programu - Kontakt:";
inline constexpr const char* kHelpHeading = "Pomoc w obsłudze Zamiatka:";
inline constexpr const char* kUpdateHeading = "Uaktualnienie bazy i nowości Tarvisoft:";
inline constexpr const char* kThanks = "Podziękowania dla:";
inline constexpr const char* kCreditLine = "Zamiatek powstaje dzięki uwagom i pomocy jego użytkowników.";

// The update panel.
inline constexpr const char* kUpdateTitle = "Uaktualnienie bazy i nowości na stronie...";
inline constexpr const char* kCheckForUpdates = "Sprawdź uaktualnienia";
inline constexpr const char* kUpdateClose = "Zamknij";

}  // namespace zmk::captions
