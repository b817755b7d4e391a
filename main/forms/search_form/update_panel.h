#pragma once

#include <span>

#include "main/forms/controls.h"

namespace zmk {

// The controls of the database update panel PanelUpdate, which lies over the
// tab area of the main window.
struct UpdatePanelState {
    Panel PanelUpdate;
    Label LabelAktualizacjaInfo;  // the database line
    Label Label_Postep;           // the download's progress text
    zmk::ProgressBar ProgressBar{0, 100, false};  // the download in kB
    Label Label_News;
    Image Image_Update4;  // success beside the database line
    Image Image_Update5;  // success beside the news
    Image Image_Update6;  // failure beside the database line
    Image Image_Update7;  // failure beside the news
    Button Sprawdz_Nowosci;  // "Sprawdź uaktualnienia"
    Button Button7;          // "Zamknij", "Gotowe" once a check has a result
};

std::span<const ControlBinding<UpdatePanelState>> updatePanelControls();

// The update panel: opening it readies one check, closing hides it and
// resets nothing.
class UpdatePanel {
  public:
    static constexpr const char* kOpenedText = "Kliknij \"Sprawdź uaktualnienia\", aby kontynuować";

    UpdatePanelState& state() { return m_state; }

    // "Sprawdź uaktualnienia..." and the update prompt of the show sequence.
    void open();
    void Button7Click() { m_state.PanelUpdate.visible = false; }

  private:
    UpdatePanelState m_state;
};

}  // namespace zmk
