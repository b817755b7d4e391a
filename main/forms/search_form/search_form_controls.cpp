/*
 * Builds one fixed table that pairs each control's object name with a pointer to the matching
 * SearchFormState member, and hands it out as a read-only span. The window layer uses these pairs
 * to bind its widgets to the state. Entries are grouped by the part of the window they belong to.
 * Members left out of the table, such as settings, maskList, ListBoxRozmiar and work, get no
 * binding.
 */
#include <array>

#include "main/forms/search_form/search_form_state.h"

namespace zmk {
namespace {

using S = SearchFormState;

// std::to_array deduces the array's length from the entries, so adding a binding needs only one
// more line here. In every entry the name string is spelled exactly like the member it points to.
// Keep it that way when adding a control, so a widget's object name still leads to the right
// field.
const auto kControls = std::to_array<ControlBinding<S>>({
    // The left column.
    {"RozpocznijSkanowanie", &S::RozpocznijSkanowanie},
    {"btnStop", &S::btnStop},
    {"Praca_W_Tle", &S::Praca_W_Tle},
    {"SkanujDysk", &S::SkanujDysk},
    {"Label11", &S::Label11},
    {"Label12", &S::Label12},
    {"Label48", &S::Label48},
    {"Label50", &S::Label50},
    {"Label53", &S::Label53},
    {"Label57", &S::Label57},
    {"Label24", &S::Label24},
    {"Label18", &S::Label18},
    {"LabelIloscZnalez", &S::LabelIloscZnalez},
    {"Zamknij_Zmk", &S::Zamknij_Zmk},
    {"LabelAlerty", &S::LabelAlerty},
    {"Label27", &S::Label27},
    {"ProgressBar_ListaWynikow", &S::ProgressBar_ListaWynikow},
    {"StatusSkanowania", &S::StatusSkanowania},
    {"StatusGotowe", &S::StatusGotowe},
    // The lists and their counters.
    {"ListBox_ListaWynikow", &S::ListBox_ListaWynikow},
    {"ListaIgnorowania", &S::ListaIgnorowania},
    {"ListBoxIgnorujTypy", &S::ListBoxIgnorujTypy},
    {"Label_Ignorowan", &S::Label_Ignorowan},
    {"Label_IgnorowanTypy", &S::Label_IgnorowanTypy},
    {"Edit6", &S::Edit6},
    {"Edit7", &S::Edit7},
    {"RoznicaDat", &S::RoznicaDat},
    // The panels shown on demand.
    {"PanelError", &S::PanelError},
    {"LabelErrorPath", &S::LabelErrorPath},
    {"LabelErrorCount", &S::LabelErrorCount},
    {"PanelWskazTemporary", &S::PanelWskazTemporary},
    {"cacheFolderTimer", &S::cacheFolderTimer},
    {"PanelLokalizacja", &S::PanelLokalizacja},
    {"EditLokalizacja", &S::EditLokalizacja},
    // Hidden controls that hold working values.
    {"ListBoxLiczbaZnalez", &S::ListBoxLiczbaZnalez},
    {"EditKBznalezion", &S::EditKBznalezion},
    {"Edit1", &S::Edit1},
    {"Edit3", &S::Edit3},
    {"ListBox2", &S::ListBox2},
    // Timers, with the follow-up steps of handlers that must not wait.
    {"Timer1", &S::Timer1},
    {"Timer2", &S::Timer2},
    {"Timer4", &S::Timer4},
    {"commandLineTimer", &S::commandLineTimer},
    {"statusDoneTimer", &S::statusDoneTimer},
    // Cleaning.
    {"Edit2", &S::Edit2},
    {"cleaningTimer", &S::cleaningTimer},
    {"closeAfterCleaningTimer", &S::closeAfterCleaningTimer},
    // The backup panel.
    {"Panel_Backup", &S::Panel_Backup},
    {"Label_Info_Backup", &S::Label_Info_Backup},
    {"LabelBackup_Plik", &S::LabelBackup_Plik},
    {"LabelBackup_Lokalizacja", &S::LabelBackup_Lokalizacja},
    {"LabelBackup_PlikowKompresow", &S::LabelBackup_PlikowKompresow},
    {"LabelBackup_Plik_Plikow", &S::LabelBackup_Plik_Plikow},
    {"ProgressBackup", &S::ProgressBackup},
    {"TimerBackup", &S::TimerBackup},
    {"backupPanelHideTimer", &S::backupPanelHideTimer},
    {"DataSystemowa", &S::DataSystemowa},
    {"Zaznaczone", &S::Zaznaczone},
    {"Kopiuj_Do", &S::Kopiuj_Do},
    // The "Odzyskiwanie" tab.
    {"FileListBox1", &S::FileListBox1},
    {"FileListBox2", &S::FileListBox2},
    {"Label62", &S::Label62},
    {"Label63", &S::Label63},
    {"ProgressBar2", &S::ProgressBar2},
});

}  // namespace

// The span views an array with static storage duration, so it stays valid for the whole run.
// Callers can read the bindings and follow their member pointers, but cannot change the table.
std::span<const ControlBinding<SearchFormState>> searchFormControls()
{
    return kControls;
}

}  // namespace zmk
