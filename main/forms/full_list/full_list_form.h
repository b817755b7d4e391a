#pragma once

#include <string>

#include "main/forms/search_form/search_form_state.h"

namespace zmk {

class Platform;
class UserDialogs;

// The logic of the full-list window `TForm1`: the found paths in a list of
// their own (the state's ListBox2), which later deletions do not touch.
class FullListForm {
  public:
    static constexpr const char* kCaption = "Wszystkie znalezione pliki";

    FullListForm(SearchFormState& state, Platform& platform, UserDialogs& dialogs);

    // The menu `PelnaLista`. Both open commands do nothing without a current entry.
    void UruchomZaznaczonyPlikClick();  // "Uruchom zaznaczony plik"
    void IdzDoLokalizacjiPlikuClick();  // "Idź do lokalizacji pliku": the folder, without the panel
    void SortujAlfabetycznieClick();    // "Sortuj alfabetycznie listę "

  private:
    const std::string* currentPath() const;

    SearchFormState& m_state;
    Platform& m_platform;
    UserDialogs& m_dialogs;
};

// Replaces the full list by a copy of the result list, in order when the full
// list was sorted. The scan calls it.
void copyResultListToFullList(SearchFormState& state);

}  // namespace zmk
