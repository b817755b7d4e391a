#pragma once

#include <cstddef>

namespace zmk {

class Platform;
class SettingsModel;
class UserDialogs;

// "Zastosuj wprowadzone zmiany": writes Ustawienia, Skanowan and Monitor (each
// created when missing, Load reset to "0"), then the monitor's autostart and
// the folder menu entry, and tells the user the outcome. A refused write stops
// the save there with the access error; what was written before stays. True
// when everything was saved.
bool saveSettings(const SettingsModel& model, Platform& platform, UserDialogs& dialogs);

// The same writes without any message.
bool writeSettings(const SettingsModel& model, Platform& platform);

// The wizard's "Gotowe !": the values that the wizard edits, taken from a model
// that the wizard filled from its own controls (its scan mode, CheckBox1 for
// the menu entry, CheckBox2 for the autostart), then the autostart and the menu
// entry as the save does. TrybUsera, SpeedUp, UpdateInfo, Font_Rozmiar,
// Zamykanie and Load keep what they hold. No message: false at the first
// refused write, where the writes stop.
bool commitWizardSettings(const SettingsModel& model, Platform& platform);

// Texts of the save's message boxes.
inline constexpr const char* kSaveAccessErrorText =
    "Błąd dostępu do rejestru. Nie masz uprawnień Administratora ?!";
inline constexpr std::size_t kSaveAccessErrorTitleLength = 36;
inline constexpr const char* kSavedText =
    "Zapisano nowe ustawienia Zamiatka.\nZmiany będą wykonywane od następnego uruchomienia.";
inline constexpr const char* kSavedTitle = "Zapisano";
inline constexpr std::size_t kSavedTitleLength = 47;

}  // namespace zmk
