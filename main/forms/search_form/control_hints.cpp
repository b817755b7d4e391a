/*
 * Gives the hint text a main-window control shows on hovering, looked up by the control's name. On
 * non-Windows builds a small table of attribute hints is searched first. Then a scan mode's radio
 * button takes its mode's hint, and then the general table is searched. Names found nowhere give
 * an empty view. The tables hold string literals in constexpr arrays, so views returned from them
 * stay valid for the whole run.
 */
#include "main/forms/search_form/control_hints.h"

#include <array>
#include <optional>
#include <utility>

#include "main/filters/scan_modes.h"

namespace zmk {
namespace {

// Shared by the four alert controls, so they always show the same text; "\r\n" breaks the hint
// into lines.
constexpr const char* kAlertHint =
    "Pokazuje alert możliwej niestabilności po usunięciu pliku.\r\nZielony - Niski, Żółty - Średni, Czerwony - Wysoki";
// Shared by the two save buttons.
constexpr const char* kSaveSettingsHint =
    "Zapisz ustawienia programu. Będą one zawsze automatycznie ustawiane po uruchomieniu programu";

// The declared size must be at least the number of entries or the build fails; it is exactly 35
// here, so no slot is left as an empty pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 35> kHints{{
    {"RozpocznijSkanowanie",
     "Rozpocznij wyszukiwanie.\r\n\r\nUpewnij się, czy wybrałeś\r\nodpowiedni tryb szukania.\r\n(domyślnie: "
     "\"bezpieczny\")."},
    {"DhCheckFolder1",
     "Zaznacz folder lub dysk.\r\n\r\nObiekt musi być podświetlony.\r\nMożesz wybrać dowolny\r\nfolder podrzędny."},
    {"SpeedButton4",
     "Szybkie usunięcie plików.\r\nAutomatycznie zaznacza i\r\nusuwa wszystkie pliki z listy.\r\n(Kopia tworzona "
     "domyślnie)"},
    {"SkanujDysk",
     "Ta opcja nie podlega modyfikacjom przez użytkownika. Pokazuje tylko ścieżkę przeznaczoną do skanowania."},
    {"btnStop", "Wstrzymuje skanowanie na żądanie użytkownika"},
    {"Button4", "Pokaż ścieżki do znalezionych plików na pełnym ekranie"},
    {"Praca_W_Tle", "Zminimalizuj do zasobnika jeśli chcesz pracować w tle..."},
    {"Zamknij_Zmk", "Zamknij aplikację. \r\nJeśli jeszcze skanuje - powinieneś cierpliwie poczekać."},
    {"LabelAlerty", kAlertHint},
    {"Alert_Niski", kAlertHint},
    {"Alert_Sredni", kAlertHint},
    {"Alert_Wysoki", kAlertHint},
    {"Button5", "Dodaj własny plik łącznie ze ścieżką, aby przy kolejnym skanowaniu był ignorowany"},
    {"Button31", "Wczytaj ścieżkę automatycznie, wybierając plik do ignorowania z dysku"},
    {"Button16", "Dodaj własny typ filtra do ignorowania składający się ze znaków wieloznacznych np: r?port.*"},
    {"Button35", "Kreator ustawień pomoże Ci w zarządzaniu opcjami Zamiatka i jego modułami."},
    {"Button6",
     "Monitor instalacji oprogramowania pozwoli dokładnie usunąć pozostałości po odinstalowanym programie..."},
    {"Button10", "Dodaj własny typ filtra do wyszukiwania"},
    {"Button27", "Zmień nazwę (sygnaturę) edytowanego filtra"},
    {"Button14", "Zaznacz wybrany filtr i usuń"},
    {"Button20", "Posortuj listę filtrów według kolejności alfabetycznej"},
    {"Button29", "Edytuj plik ręcznie za pomocą notatnika systemowego"},
    {"ZapiszUstawienia", kSaveSettingsHint},
    {"ZapiszWyborTrybu", kSaveSettingsHint},
    {"EditRozmiarIgnorowania", "Liczba musi być podana w bajtach (domyślnie około 2570000 bajtów ~ 2,5 MB)"},
    {"CheckBoxSpeed",
     "Włączenie tej opcji spowoduje wyłączenie wszystkich statystyk, tworzenia logów i raportów, rozmiarów plików "
     "i kasowania atrybutów ! (nie zalecane)"},
    {"SpeedButton1", "Usuwanie wszystkich statystyk ze skanowania"},
    {"Button17", "Wybierz plik raportu i naciśnij w celu przejrzenia jego zawartości"},
    {"Button3",
     "Wybierz kopię zapasową i naciśnij, aby odzyskać wszystkie pliki z tej kopii do pierwotnej lokalizacji"},
    {"Button2", "Wybierz zaawansowane odzyskiwanie plików z wybranej kopii"},
    {"FileListBox1",
     "Porada: Jeśli chcesz  usunąć wszystkie kopie zaznacz je najeżdżając myszką na pierwszą pozycję i "
     "przeciągając kursorem na ostatnią. Teraz naciśnij \"Usuń wybrane kopie\"."},
    {"FileListBox2",
     "Porada: Jeśli chcesz  usunąć wszystkie raporty zaznacz je najeżdżając myszką na pierwszą pozycję i "
     "przeciągając kursorem na ostatnią. Teraz naciśnij \"Usuń wybrane raporty\"."},
    // Our own words where the window's texts give none.
    {"Button23", "Usuń zaznaczone kopie zapasowe z dysku"},
    {"Button24", "Usuń zaznaczone raporty z dysku"},
    {"EditWyszukaj", "Wpisz rozszerzenie lub nazwę pliku i naciśnij \"Szukaj pliku\""},
}};

#ifndef _WIN32
// What the attribute options mean on Linux, where files carry fewer attributes.
constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kLinuxAttributeHints{{
    {"CheckBox144", "W systemie Linux: pliki, których właściciel nie może zmieniać"},
    {"CheckBox145", "W systemie Linux: pliki, których nazwa zaczyna się od kropki"},
    {"CheckBox146", "Niedostępne w systemie Linux: pliki nie mają tu atrybutu systemowego"},
    {"CheckBox148",
     "Niedostępne w systemie Linux: nic nie oznacza tu plików zmienionych od ostatniej kopii (atrybut archiwalny)"},
    {"CheckBox149", "W systemie Linux: każdy plik, który nie jest tylko do odczytu ani ukryty"},
    {"CheckBox103",
     "W systemie Linux nic nie zmienia: żaden atrybut nie chroni tu pliku przed usunięciem, a uprawnienia plików "
     "zostają bez zmian"},
}};
#endif

}  // namespace

// Matching is exact and case-sensitive; e.g. "button10" finds nothing, while "Button10" finds its
// entry.
std::string_view controlHint(std::string_view control)
{
#ifndef _WIN32
    // This table is searched before the others, so a name found here never reaches the scan-mode
    // or general lookups.
    for (const auto& [name, hint] : kLinuxAttributeHints) {
        if (name == control) return hint;
    }
#endif
    // The scan modes' radio buttons carry their mode's hint.
    if (const std::optional<ScanMode> mode = scanModeOfControl(control))
        return scanModeInfo(*mode).hint;
    // A linear scan; the first entry with the same name wins.
    for (const auto& [name, hint] : kHints) {
        if (name == control) return hint;
    }
    // Unknown names, and the empty name, yield an empty view, which callers take as "no hint".
    return {};
}

}  // namespace zmk
