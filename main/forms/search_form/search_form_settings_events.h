#pragma once

#include <optional>
#include <string>

#include "settings/settings_model.h"

namespace zmk {

struct SearchFormState;
class UserDialogs;

// What the settings controls do to the rest of the main window, alike for the
// settings load at start-up and for the user's clicks: a newly selected scan
// mode runs its selection, a stored mode loads its mask list, and the hints,
// the ignore-size field and the result list's font follow their controls.
class SearchFormSettingsEvents : public SettingsEvents {
  public:
    SearchFormSettingsEvents(SearchFormState& state, std::string filterFolder, UserDialogs& dialogs);

    void scanModeSelected(ScanMode mode) override;
    void storedScanModeLoaded(ScanMode mode) override;
    void hintsSwitched(bool on) override;
    void ignoringSwitched(bool on) override;
    void fontSizeChanged(int points) override;

  private:
    SearchFormState& m_state;
    std::string m_filterFolder;
    UserDialogs& m_dialogs;
    std::optional<ScanMode> m_selectedJustNow;
};

}  // namespace zmk
