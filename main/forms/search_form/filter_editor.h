#pragma once

#include <optional>
#include <span>
#include <string>

#include "settings/settings_controls.h"
#include "main/forms/controls.h"
#include "main/filters/scan_modes.h"

namespace zmk {

class Platform;
class UserDialogs;

// The controls of the filter editor panel; its mask list is the main
// window's ListBoxFiltry (MaskList).
struct FilterEditorState {
    Panel PanelEdytorFiltrow;
    Edit EditDodajFiltr;
    Edit EditSzukajFiltra;
    Label LabelKomunikat{"-"};
    // The date-time stamp of the last opening. Hidden, and not bound: the
    // window's one hidden DataSystemowa field shows the backups' stamp.
    Label DataSystemowa;
};

std::span<const ControlBinding<FilterEditorState>> filterEditorControls();

// The filter editor panel of the "Wybór trybu" tab. It edits the mask list of
// the current mode in memory; opening backs up the nine mask files, closing
// writes the list back to the mode's file.
class FilterEditor {
  public:
    // The nine mask files in the order their backups are made.
    static constexpr const char* kBackedUpFiles[] = {
        "filtr_a1.dat",     "filtr_exp-a1.dat", "filtr_a2.dat",      "filtr_exp-a2.dat",   "filtr_a3.dat",
        "filtr_exp-a3.dat", "filtr_user.dat",   "filtr_spyware.dat", "filtr_pornware.dat",
    };

    FilterEditor(MaskList& list, Platform& platform, UserDialogs& dialogs, std::string filterFolder);

    // The mode whose file the editor saves to; nullopt when no mode is selected.
    void setSelectedMode(std::optional<ScanMode> mode) { m_mode = mode; }

    FilterEditorState& state() { return m_state; }

    void Button25Click();  // "Edytor baz filtrów": open or close
    void Button10Click();  // "Dodaj filtr"
    void Button27Click();  // "Zamień nazwę filtra"
    void Button14Click();  // "Usuń filtr"
    void Button20Click();  // "Sortuj listę filtrów"
    void Button29Click();  // "Edytuj plik bazy"
    void EditSzukajFiltraChange();
    void ListBoxFiltryClick();  // copies the selected entry into EditDodajFiltr

    // The path of the selected mode's mask file; empty when no mode is selected.
    std::string selectedModeFile() const;

  private:
    void open();
    void close();
    bool contains(const std::string& text) const;
    void addAndSelectLast(const std::string& text);
    void warn(const char* text, std::size_t titleLength);

    MaskList& m_list;
    Platform& m_platform;
    UserDialogs& m_dialogs;
    std::string m_filterFolder;
    std::optional<ScanMode> m_mode = ScanMode::Bezpieczny;
    FilterEditorState m_state;
};

}  // namespace zmk
