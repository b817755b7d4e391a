#pragma once

#include <string>
#include <vector>

#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/search_form_view.h"
#include "platform/shell.h"

namespace zmk {

class TForm8;
class Platform;
class UserDialogs;

// The result list of the main window: the selection handler and the list's
// own commands, over the window's shared state.
class ResultListCommands {
  public:
    static constexpr int kOpenWaitMs = 2000;
    static constexpr int kScanTab = 0;    // "Skanowanie..."
    static constexpr int kIgnoreTab = 4;  // "Ignorowania"

    // detailsWindow: the window whose file fields the selection handler fills.
    // It takes this list as its navigator, so it may be made after this object.
    ResultListCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs, SearchFormView& view,
                       TForm8& detailsWindow);

    // Click on an entry (and every caller that moved the current entry): the
    // details of the current entry. A file that is gone changes nothing.
    void ListBox_ListaWynikowClick();
    // Double click, or the menu's "Szczegóły obiektu": the details window with
    // its position and step buttons.
    void ListBox_ListaWynikowDblClick();
    void SzczegolyObiektuClick() { ListBox_ListaWynikowDblClick(); }
    // The reopen timer: the details window's step buttons switch it on.
    void Timer4Timer();
    // "Pełna lista".
    void Button4Click();

    void ZaznaczWszystkiePlikiClick();   // "Zaznacz wszystkie pliki"
    void SortujAlfabetycznieClick();     // "Sortuj alfabetycznie listę "
    void UruchomZaznaczonyPlikClick();   // "Uruchom zaznaczony plik"
    void IdzDoLokalizacjiPlikuClick();   // "Idź do lokalizacji pliku..."
    void Button32Click();                // the location panel's "Idź do lokalizacji pliku"
    void Button33Click();                // the location panel's "Anuluj"
    void WyrzucPlikiZListyClick();       // "Wyrzuć pliki z listy (nie usuwaj)"
    void CzyscListeZnalezionychClick();  // "Czyść listę znalez. plików"
    // "Ustaw normalny atrybut": the file whose details were shown last.
    void UstawNormalnyAtrybutClick();

    // For the details window's step buttons: makes the entry current, shows its
    // details and has the window reopened by Timer4.
    void stepTo(std::size_t index);

  private:
    // The list that "Uruchom" and "Idź do lokalizacji" act on for the active tab; nullptr for other tabs.
    const PathList* listOfActiveTab() const;
    bool open(const std::string& target);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    SearchFormView& m_view;
    TForm8& m_detailsWindow;
};

// The folder part of a path, up to and including its last separator; empty
// when the path has none.
std::string folderWithSeparator(const std::string& path);

// Opens a document, folder, web page or new mail with the shell; a failure is
// told to the user. True when it opened.
bool openWithShell(const std::string& target, Platform& platform, UserDialogs& dialogs,
                   WindowShow show = WindowShow::Normal);
// Opens a file in the system's text editor (empty: the editor alone); a
// failure is told to the user. True when it opened.
bool openInEditor(const std::string& file, Platform& platform, UserDialogs& dialogs);
// Starts a program; a failure is told to the user. True when it started.
bool startWithShell(const std::string& program, const std::vector<std::string>& arguments, Platform& platform,
                    UserDialogs& dialogs);

}  // namespace zmk
