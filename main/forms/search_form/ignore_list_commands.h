#pragma once

#include <string>

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class FileDialogs;
class Platform;
class SearchFormView;
class TForm8;
class UserDialogs;

// Puts a mask on the type ignore list: at the end, or at its place once the
// list is kept sorted.
void addTypeIgnoreMask(ListBox& list, std::string mask);

// The commands of the two ignore lists of the "Ignorowania" tab and the
// result list's commands that feed them. Every change of a list is saved to
// its file at once; a write that fails is reported and the change stays.
class IgnoreListCommands {
  public:
    IgnoreListCommands(SearchFormState& state, Platform& platform, UserDialogs& dialogs, FileDialogs& fileDialogs,
                       SearchFormView& view, TForm8& detailsWindow);

    // The "Ignorowania" tab's fields.
    void Button5Click();   // "Dodaj ścieżkę": Edit6 onto the path ignore list
    void Button31Click();  // "Wczytaj": a file's path into Edit6
    void Button16Click();  // "Dodaj rozszerzenie": Edit7 onto the type ignore list

    // The path ignore list.
    void ListaIgnorowaniaClick();     // the current entry's details, attributes always normal
    void ListaIgnorowaniaDblClick();  // the details window without position and stepping
    void SzczegolyObiektu2Click() { ListaIgnorowaniaDblClick(); }
    void UsunZaznaczonePlikiZDyskuClick();     // "Usuń zaznaczone pliki z dysku"
    void NaprawBledneWpisySciezekClick();      // "Napraw błędne wpisy ścieżek"
    void UsunZaznZListyIgnorowaniaClick();     // "Usuń zazn. z listy ignorowania"
    void PosortujListeIgnorowaniaClick();      // "Posortuj listę"
    void UsunListeIgnorowaniaClick();          // "Usuń listę"

    // The type ignore list.
    void UsunFiltrZListyClick();     // "Usuń filtr z listy": the current entry only
    void PosortujListeTypowClick();  // "Posortuj listę"
    void UsunListeTypowClick();      // "Usuń listę"

    // The result list's menu.
    void DodajPlikiDoListyIgnorowanClick();     // "Dodaj pliki do listy Ignorowań"
    void ZaznaczPlikiJakoIgnorowaneClick();     // "Zaznacz pliki jako \"Ignorowane\""
    void OdznaczPlikiJakoIgnorowaneClick();     // "Odznacz pliki jako \"Ignorowane\""
    void NaprawBledneWpisyListyClick();         // "Napraw błędne wpisy listy"

  private:
    void markSelectedResults(bool ignored);
    // Removes the entries whose file is gone; false (after the message) when the list is empty.
    bool repair(PathList& list, std::size_t& removed);
    void reportRepair(std::size_t removed, std::size_t left);
    void countPaths();
    void countMasks();
    void savePaths();
    void saveMasks();
    void save(const char* fileName, const std::vector<std::string>& entries);

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    FileDialogs& m_fileDialogs;
    SearchFormView& m_view;
    TForm8& m_detailsWindow;
};

}  // namespace zmk
