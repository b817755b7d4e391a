#include "main/forms/search_form/update_panel.h"

#include <array>

namespace zmk {
namespace {

using S = UpdatePanelState;

const auto kControls = std::to_array<ControlBinding<S>>({
    {"PanelUpdate", &S::PanelUpdate},
    {"LabelAktualizacjaInfo", &S::LabelAktualizacjaInfo},
    {"Label_Postep", &S::Label_Postep},
    {"ProgressBar", &S::ProgressBar},
    {"Label_News", &S::Label_News},
    {"Image_Update4", &S::Image_Update4},
    {"Image_Update5", &S::Image_Update5},
    {"Image_Update6", &S::Image_Update6},
    {"Image_Update7", &S::Image_Update7},
    {"Sprawdz_Nowosci", &S::Sprawdz_Nowosci},
    {"Button7", &S::Button7},
});

}  // namespace

std::span<const ControlBinding<UpdatePanelState>> updatePanelControls()
{
    return kControls;
}

void UpdatePanel::open()
{
    m_state.PanelUpdate.visible = true;
    m_state.Sprawdz_Nowosci.enabled = true;
    for (Image* mark : {&m_state.Image_Update4, &m_state.Image_Update5, &m_state.Image_Update6, &m_state.Image_Update7})
        mark->visible = false;
    m_state.LabelAktualizacjaInfo.text = kOpenedText;
    m_state.Label_Postep.text.clear();
    m_state.Label_News.text.clear();
}

}  // namespace zmk
