/*
 * Saves the model's values of Ustawienia, Skanowan and Monitor in one store change, then applies
 * the desktop integration. It uses either the main save order or the wizard's order; only the main
 * save shows the outcome in a message box.
 */
#include "settings/settings_save.h"

#include <span>
#include <string_view>
#include <vector>

#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "common/size_text.h"
#include "common/user_dialogs.h"
#include "platform/platform.h"

namespace zmk {
namespace {

// Usunieto is never written by a save.
constexpr StoreKey kEditedKeys[] = {StoreKey::Ustawienia, StoreKey::Skanowan, StoreKey::Monitor};

// Every value of the edited keys in one change of the store.
bool writeEditedKeys(const SettingsModel& model, Platform& platform,
                     std::span<const std::string_view> (*orderOf)(StoreKey))
{
    std::vector<StoreWrite> writes;
    for (StoreKey key : kEditedKeys)
        appendModelWrites(writes, key, model, orderOf(key));
    // The desktop integration runs only after the store writes succeed.
    return platform.settingsStore().writeValues(writes) && applyDesktopIntegration(model, platform);
}

}  // namespace

bool writeSettings(const SettingsModel& model, Platform& platform)
{
    return writeEditedKeys(model, platform, mainSaveOrder);
}

bool saveSettings(const SettingsModel& model, Platform& platform, UserDialogs& dialogs)
{
    // A refused store write and a refused desktop change show the same access error.
    if (!writeSettings(model, platform)) {
        dialogs.messageBox(kSaveAccessErrorText, padTitle(kErrorTitle, kSaveAccessErrorTitleLength),
                           MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    dialogs.messageBox(kSavedText, padTitle(kSavedTitle, kSavedTitleLength), MessageIcon::Information,
                       MessageButtons::Ok);
    return true;
}

bool commitWizardSettings(const SettingsModel& model, Platform& platform)
{
    return writeEditedKeys(model, platform, wizardFinishOrder);
}

}  // namespace zmk
