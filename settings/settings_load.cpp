/*
 * Fills the settings model from the store at the main program's start, passing each value that the
 * main start reads to the setter for its kind. Keys load in the order Skanowan, Usunieto, Monitor,
 * Ustawienia, and each key loads in schema order. So a stored SpeedUp "1" comes after Kompresja
 * and AutoLog, unchecks AutoLog and resets compression to 0.
 */
#include "settings/settings_load.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

#include "settings/settings_model.h"
#include "settings/settings_schema.h"
#include "platform/platform.h"

namespace zmk {
namespace {

int clampToInt(long long value)
{
    // Keeps a huge stored number from wrapping in the cast, e.g. 5000000000 becomes 2147483647;
    // the setters then clamp to their own ranges.
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void loadNumberPosition(SettingsModel& model, const ValueSpec& spec, const std::string& text)
{
    const auto number = parseStoredNumber(text);
    if (!number)
        return;
    // Only these two controls take numbers here; a stored "40" for TrackBar_Czcionka ends as 28.
    if (spec.control == "rgCompressionLevel")
        model.setRgCompressionLevel(clampToInt(*number));
    else if (spec.control == "TrackBar_Czcionka")
        model.setTrackBar_Czcionka(clampToInt(*number));
}

void loadModeFlag(SettingsModel& model, const ValueSpec& spec, const std::string& text)
{
    const auto mode = scanModeOfControl(spec.control);
    const auto on = parseFlag(text);
    if (!mode || !on)
        return;
    // A "1" always goes through loadStoredScanMode, so with several "1" flags the last in schema
    // order stays selected; a "0" clears the mode only when it is the selected one.
    if (*on)
        model.loadStoredScanMode(*mode);
    else
        model.uncheckScanMode(*mode);
}

void loadClosingChoice(SettingsModel& model, const std::string& text)
{
    // Only "1", "2" or "3" change the choice; empty or other text keeps the current one.
    for (ClosingChoice choice : kClosingChoices)
        if (text == std::to_string(static_cast<int>(choice)))
            model.closingChoice = choice;
}

void loadValue(SettingsModel& model, const ValueSpec& spec, const std::string& text)
{
    switch (spec.kind) {
        case ValueKind::Flag:
            if (const auto box = optionBoxNamed(spec.control); box) {
                if (const auto on = parseFlag(text); on)
                    model.setChecked(*box, *on);
            }
            return;
        case ValueKind::ModeFlag: loadModeFlag(model, spec, text); return;
        case ValueKind::ClosingChoice: loadClosingChoice(model, text); return;
        case ValueKind::Text:
        case ValueKind::Number:
        case ValueKind::Statistic:
            // A missing value reads as empty text and empties a text field, while flags and
            // numbers ignore empty text.
            if (std::string* field = model.textField(spec.control))
                *field = text;
            else
                loadNumberPosition(model, spec, text);
            return;
        case ValueKind::Constant: return;
    }
}

// Loads every value of the key that the main program reads at start, in schema
// order. Returns whether the key exists; a missing key loads only when
// readWithoutKey is set, and then every value reads as empty text.
bool loadKey(SettingsModel& model, SettingsStore& store, StoreKey key, bool readWithoutKey = false)
{
    auto opened = store.openKey(StoreRoot::CurrentUser, keyPath(key), false);
    if (!opened && !readWithoutKey)
        return false;
    for (const ValueSpec& spec : settingsSchema()) {
        if (spec.key == key && (spec.readBy & kMainStart) != 0)
            loadValue(model, spec, opened ? opened->read(std::string(spec.name)) : std::string());
    }
    return opened != nullptr;
}

}  // namespace

void loadSettings(SettingsModel& model, Platform& platform)
{
    SettingsStore& store = platform.settingsStore();
    // Only Skanowan loads when its key is missing, so its labels, e.g. Label16, then become empty.
    loadKey(model, store, StoreKey::Skanowan, /*readWithoutKey=*/true);
    loadKey(model, store, StoreKey::Usunieto);
    loadKey(model, store, StoreKey::Monitor);
    // CheckBox2 is not a store value; it takes the platform's autostart state, and only when
    // Ustawienia exists.
    if (loadKey(model, store, StoreKey::Ustawienia))
        model.setChecked(OptionBox::CheckBox2, platform.desktopIntegration().isAutostartOn());
}

}  // namespace zmk
