/*
 * Describes the scan modes and loads the mask list of the chosen mode. modeTable holds one
 * ScanModeInfo per mode: caption, mask file, label, time and description texts, and an optional
 * warning; scanModeInfo finds a mode in it. scanModeClicked shows the mode's warning and, when the
 * mode is being checked, clears the list and calls loadModeMasks. loadModeMasks reads the mask
 * file, resets the selection, sorts when the list is kept sorted, and sets the count and progress
 * text. MaskList::add keeps a sorted list sorted by inserting each entry at its collation place.
 */
#include "main/filters/scan_modes.h"

#include <algorithm>

#include "common/collation.h"
#include "common/list_file.h"
#include "common/paths.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"

namespace zmk {
namespace {

// The three express modes share this caption.
constexpr const char* kExpressCaption = "Express";

constexpr const char* kAdvancedWarningTail =
    "\n\nLiczba plików tymczasowych w tym trybie, jak i podejrzenie typu pliku znacząco wzrośnie.\n"
    "Przed usunięciem proszę sprawdzić: lokalizację, rozmiar i opis pliku\n"
    "Jeśli podejrzewasz plik - dodaj go do listy ignorowań lub zrób kopię zapasową";

// Kept as strings at namespace scope so the table can point into them with c_str(); the two
// warnings differ only in their first sentence.
const std::string kAdvancedWarning =
    std::string("Zaznaczyłeś opcję bardzo dokładnego szukania.") + kAdvancedWarningTail;
const std::string kAdvancedExpressWarning =
    std::string("Zaznaczyłeś opcję bardzo dokładnego szukania (Expres).") + kAdvancedWarningTail;

constexpr const char* kSpywareWarning =
    "Zaznaczyłeś tryb wyszukiwania plików utworzonych przez trojany i spyware.\n\n"
    "Proszę nie usuwać bezmyślnie znalezionych plików, lecz sprawdzić je programem\n"
    "antywirusowym i antyspyware. Pliki znalezione w tym trybie są charakterystyczne dla \n"
    "najczęściej występujących aplikacji spyware, adware i trojanów.";

constexpr const char* kPornwareWarning =
    "Zaznaczyłeś tryb wyszukiwania plików utworzonych przez strony pornograficzne.\n\n"
    "Pliki znalezione w tym trybie są charakterystyczne dla nazw zdjęć, animacji,\n"
    "filmów, banerów i innych plików pochodzących z tych stron w folderze cache IE.";

constexpr const char* kUnreadableMaskFile = "Nie można odczytać pliku bazy filtrów:\n";

// A function-local static, built on the first call and shared by every later lookup.
const std::vector<ScanModeInfo>& modeTable()
{
    // A warning with title length 0 shows its title as written; any other length is passed to
    // padTitle.
    static const std::vector<ScanModeInfo> table{
        {ScanMode::Bezpieczny, "Bezpieczny", "filtr_a1.dat", "Bezpieczny",
         "Skanowanie potrwa około 2 minut (w zależności od ilości plików na dysku)",
         "Domyślny wybór filtra dla początkujących użytkowników. Zapewnia 99% bezpieczeństwa stabilności po "
         "usunięciu.\r\nTryb Expres znajdzie tylko pliki \"powracające\" i często występ.",
         std::nullopt},
        {ScanMode::Bezpieczny_Expres, kExpressCaption, "filtr_exp-a1.dat", "Bezpieczny (Expresowy)", "", "",
         std::nullopt},
        {ScanMode::Mniej_bezp, "Pośredni", "filtr_a2.dat", "Pośredni",
         "Skanowanie potrwa około 5 minut (w zależności od ilości plików na dysku)",
         "Wyszukanie bezpiecznych typów dla większości użytkowników z podejrzeniem 2% plików o niewielkim "
         "zagrożeniu.\r\nTryb Expres znajdzie tylko pliki \"powracające\" i często wystep.",
         std::nullopt},
        {ScanMode::Mniej_bezp_Expres, kExpressCaption, "filtr_exp-a2.dat", "Pośredni (Expresowy)", "", "",
         std::nullopt},
        {ScanMode::Zaawansowany, "Zaawansowany", "filtr_a3.dat", "Zaawansowany",
         "Skanowanie potrwa około 8 minut (w zależności od ilości plików na dysku)",
         "Wszystkie typy z bazy będą wyszukane. Dla doświadczonych użytkowników, ze szczególnym zwróceniem "
         "uwagi "
         "na wynik skanowania (około 5% podejrzeń).\r\nTryb Expres znajdzie tylko pliki \"powracające\" i "
         "czesto "
         "występ.",
         ModeWarning{kAdvancedWarning.c_str(), "Uwaga !! ", 0}},
        {ScanMode::Zaawansowany_Expres, kExpressCaption, "filtr_exp-a3.dat", "Zaawansowany (Expresowy)", "",
         "", ModeWarning{kAdvancedExpressWarning.c_str(), "Uwaga ! ", 0}},
        {ScanMode::TrybUsera, "Ustawienia użytkownika", "filtr_user.dat", "Użytkownika",
         "W tym trybie możesz sam zadecydować jakie typy plików mają być usuwane",
         "Użytkownik sam decyduje jakie typy plików chce wyszukać.", std::nullopt},
        {ScanMode::Antyspyware, "Tryb wyszukiwania szpiegów i trojanów", "filtr_spyware.dat",
         "wyszukiwania trojanów i spyware",
         "Skanowanie potrwa około 16 minut (w zależności od ilości plików na dysku)",
         "W tym trybie wyszukane będą pliki, które są programami szpiegującymi i trojanami. Znalezionych "
         "plików "
         "nie należy usuwać bezmyślnie, lecz sprawdzić programem antyspyware i antywirusowym. Pliki "
         "znalezione w "
         "tym trybie są charakterystyczne dla najczęściej występujących aplikacji spyware, adware i "
         "trojanów. ",
         ModeWarning{kSpywareWarning, "Uwaga !", 76}},
        {ScanMode::Antypornware, "Tryb wyszukiwania plików o treści porno", "filtr_pornware.dat",
         "wyszukiwania plików pochodzących ze stron porno",
         "Skanowanie potrwa około 4 minut (w zależności od ilości plików na dysku)",
         "Tryb ten wyszuka pliki, które pojawiły się po przeglądaniu stron porno.\r\nPliki znalezione w tym "
         "trybie "
         "są charakterystyczne dla nazw zdjęć z tych stron.",
         ModeWarning{kPornwareWarning, "Uwaga !", 77}},
    };
    return table;
}

}  // namespace

const ScanModeInfo& scanModeInfo(ScanMode mode)
{
    const auto& table = modeTable();
    // A linear search over the nine entries by their mode field, so the order of the entries does
    // not matter.
    return *std::find_if(table.begin(), table.end(),
                         [mode](const ScanModeInfo& info) { return info.mode == mode; });
}

void MaskList::add(std::string entry)
{
    // upper_bound puts an entry after any equal ones, so equal entries keep the order they were
    // added in; an unsorted list just appends.
    auto place = Sorted ? std::upper_bound(
                              ListBoxFiltry.begin(), ListBoxFiltry.end(), entry,
                              [](const std::string& a, const std::string& b) { return collatesBefore(a, b); })
                        : ListBoxFiltry.end();
    ListBoxFiltry.insert(place, std::move(entry));
}

void MaskList::sortEntries()
{
    // The flag is set first, so later add calls keep the new order.
    Sorted = true;
    std::stable_sort(ListBoxFiltry.begin(), ListBoxFiltry.end(),
                     [](const std::string& a, const std::string& b) { return collatesBefore(a, b); });
}

std::string progressStepText(std::size_t maskCount)
{
    // Digits appended to the count: 42 masks give "42000" and 250 give "25000".
    return std::to_string(maskCount) + (maskCount < 100 ? "000" : "00");
}

bool loadModeMasks(MaskList& list, ScanMode mode, const std::string& filterFolder, UserDialogs& dialogs)
{
    // The mask file name comes from the mode's table entry.
    const std::string path = joinPath(filterFolder, scanModeInfo(mode).maskFile);
    auto entries = readListFile(path);
    // On a failed read the list keeps what it held; after scanModeClicked that is nothing, since
    // it cleared the list.
    if (!entries) {
        dialogs.messageBox(kUnreadableMaskFile + path, padTitle(kErrorTitle, 31), MessageIcon::Error,
                           MessageButtons::Ok);
        return false;
    }
    list.ListBoxFiltry = std::move(*entries);
    // -1 selects no entry; an old index would point into the new entries.
    list.ItemIndex = -1;
    // File order is not collation order, so a list kept sorted is sorted again after loading.
    if (list.Sorted)
        list.sortEntries();
    list.showCount();
    // The progress text follows the count of masks just loaded.
    list.LabelProgres = progressStepText(list.ListBoxFiltry.size());
    return true;
}

void scanModeClicked(MaskList& list, ScanMode mode, bool checked, const std::string& filterFolder,
                     UserDialogs& dialogs)
{
    const ScanModeInfo& info = scanModeInfo(mode);
    // The warning shows on every click, whether the click checks the mode or not.
    if (info.warning) {
        const std::string title = info.warning->titleLength == 0
                                      ? std::string(info.warning->title)
                                      : padTitle(info.warning->title, info.warning->titleLength);
        dialogs.messageBox(info.warning->text, title, MessageIcon::Warning, MessageButtons::Ok);
    }
    // Only a click that checks the mode reloads the list.
    if (!checked)
        return;
    // Clearing before loading leaves the list empty, not holding the previous mode's masks, when
    // the read fails.
    list.ListBoxFiltry.clear();
    list.ItemIndex = -1;
    // The mode label is set before loading, so it changes even when the file cannot be read.
    list.Label_EdytowanyTryb = info.modeLabel;
    loadModeMasks(list, mode, filterFolder, dialogs);
}

}  // namespace zmk
