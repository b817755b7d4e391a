#include "main/forms/search_form/search_form_settings_events.h"

#include <utility>

#include "main/filters/scan_modes.h"
#include "main/forms/search_form/search_form_state.h"
#include "main/forms/search_form/window_commands.h"

namespace zmk {

SearchFormSettingsEvents::SearchFormSettingsEvents(SearchFormState& state, std::string filterFolder,
                                                   UserDialogs& dialogs)
    : m_state(state), m_filterFolder(std::move(filterFolder)), m_dialogs(dialogs)
{
}

void SearchFormSettingsEvents::scanModeSelected(ScanMode mode)
{
    scanModeClicked(m_state.maskList, mode, true, m_filterFolder, m_dialogs);
    m_selectedJustNow = mode;
}

void SearchFormSettingsEvents::storedScanModeLoaded(ScanMode mode)
{
    // A selection has just loaded it.
    if (std::exchange(m_selectedJustNow, std::nullopt) == mode)
        return;
    // Only the list: the count is shown at the end of start-up, and a mode that
    // was selected already keeps its mode label and progress step.
    MaskList loaded;
    loaded.Sorted = m_state.maskList.Sorted;
    if (!loadModeMasks(loaded, mode, m_filterFolder, m_dialogs))
        return;
    m_state.maskList.ListBoxFiltry = std::move(loaded.ListBoxFiltry);
    m_state.maskList.ItemIndex = -1;
}

void SearchFormSettingsEvents::hintsSwitched(bool on)
{
    switchHints(m_state, on);
}

void SearchFormSettingsEvents::ignoringSwitched(bool on)
{
    m_state.EditRozmiarIgnorowania_enabled = on;
}

void SearchFormSettingsEvents::fontSizeChanged(int points)
{
    applyResultListFont(m_state, points);
}

}  // namespace zmk
