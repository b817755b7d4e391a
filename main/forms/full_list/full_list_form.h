#pragma once

#include <span>
#include <string>

#include "main/forms/controls.h"
#include "main/forms/full_list/full_list_texts.h"

namespace zmk {

class PathList;
class Platform;
class UserDialogs;

// The controls of the full-list window TForm1.
struct TForm1State {
    // The found paths in a list of their own, which later deletions from the
    // result list do not touch; kept in collation order once sorted.
    ListBox ListBox2;
};

// The controls of TForm1 by object name.
std::span<const ControlBinding<TForm1State>> form1Controls();

// The logic of the full-list window TForm1.
class TForm1 {
  public:
    TForm1(PathList& results, Platform& platform, UserDialogs& dialogs);

    TForm1State& state() { return m_state; }

    // Replaces the list by a copy of the result list, in order when the list
    // was sorted. The main window copies when a scan ends, and when the
    // window is opened while a scan runs.
    void copyResultList();

    // The menu `PelnaLista`. Both open commands do nothing without a current entry.
    void UruchomZaznaczonyPlikClick();  // "Uruchom zaznaczony plik"
    void IdzDoLokalizacjiPlikuClick();  // "Idź do lokalizacji pliku": the folder, without the panel
    void SortujAlfabetycznieClick();    // "Sortuj alfabetycznie listę "

  private:
    const std::string* currentPath() const;

    PathList& m_results;  // not changed here; its collation order is cached
    Platform& m_platform;
    UserDialogs& m_dialogs;
    TForm1State m_state;
};

}  // namespace zmk
