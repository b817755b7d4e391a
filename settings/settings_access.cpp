/*
 * Reads and writes store values under the current user's root, turns model state into stored text
 * through the schema, and sets the autostart and folder menu entry from two check boxes. Writes
 * either go one by one to an opened key, or are collected as StoreWrite entries for a single
 * writeValues call.
 */
#include "settings/settings_access.h"

#include <vector>

#include "settings/program_files.h"
#include "settings/settings_model.h"
#include "platform/platform.h"

namespace zmk {

std::string readStoreValue(SettingsStore& store, StoreKey key, std::string_view name)
{
    // Opened with false, so a read never creates the key.
    auto opened = store.openKey(StoreRoot::CurrentUser, keyPath(key), false);
    return opened ? opened->read(std::string(name)) : std::string();
}

bool writeStoreValues(SettingsStore& store, StoreKey key, std::span<const StoreValue> values, bool create)
{
    // With create set, the values go to writeValues as one batch, and the key is not opened first.
    if (create) {
        std::vector<StoreWrite> writes;
        writes.reserve(values.size());
        for (const StoreValue& value : values)
            writes.push_back({StoreRoot::CurrentUser, keyPath(key), std::string(value.name), value.text});
        return store.writeValues(writes);
    }
    // Without create, a missing key fails the whole call before any value is written.
    auto opened = store.openKey(StoreRoot::CurrentUser, keyPath(key), false);
    if (!opened)
        return false;
    for (const StoreValue& value : values) {
        if (!opened->write(std::string(value.name), value.text))
            return false;
    }
    return true;
}

std::string storedText(const SettingsModel& model, const ValueSpec& spec)
{
    switch (spec.kind) {
        case ValueKind::Flag:
            // A Flag whose control names no check box falls through to empty text.
            if (const auto box = optionBoxNamed(spec.control); box)
                return flagText(model.checked(*box));
            break;
        case ValueKind::ModeFlag:
            // True only when a mode is selected and it is this row's radio button; a control
            // naming no mode gives nullopt, which never equals a held mode.
            return flagText(model.scanMode().has_value() &&
                            scanModeOfControl(spec.control) == model.scanMode());
        // Written as the enum's number, e.g. AutoZamykanie_Zmk gives "2".
        case ValueKind::ClosingChoice: return std::to_string(static_cast<int>(model.closingChoice));
        case ValueKind::Text:
        case ValueKind::Number:
        case ValueKind::Statistic:
            // The save reads the control named by saveControl(), while the load fills
            // spec.control, so one row can save from a different control than it loads into.
            if (const std::string* field = model.textField(spec.saveControl()))
                return *field;
            // Rows without a text field fall back to the two numeric controls, e.g. compression
            // level 2 is saved as "2".
            if (spec.control == "rgCompressionLevel")
                return std::to_string(model.rgCompressionLevel());
            if (spec.control == "TrackBar_Czcionka")
                return std::to_string(model.TrackBar_Czcionka());
            if (spec.key == StoreKey::Monitor && spec.name == "Load")
                return "0";  // the monitor analyses at its next start
            break;
        case ValueKind::Constant: break;
    }
    return {};
}

void appendModelWrites(std::vector<StoreWrite>& writes, StoreKey key, const SettingsModel& model,
                       std::span<const std::string_view> names)
{
    for (std::string_view name : names) {
        // The name is matched through findValue, but the write keeps the spelling given here; an
        // unknown name still writes empty text.
        const ValueSpec* spec = findValue(key, name);
        writes.push_back({StoreRoot::CurrentUser, keyPath(key), std::string(name),
                          spec != nullptr ? storedText(model, *spec) : std::string()});
    }
}

bool writeModelValues(SettingsStore& store, StoreKey key, const SettingsModel& model,
                      std::span<const std::string_view> names)
{
    std::vector<StoreWrite> writes;
    appendModelWrites(writes, key, model, names);
    return store.writeValues(writes);
}

bool applyDesktopIntegration(const SettingsModel& model, Platform& platform)
{
    DesktopIntegration& desktop = platform.desktopIntegration();
    SystemFolders& folders = platform.systemFolders();
    // A refused autostart returns at once and leaves the menu entry untouched; the result of
    // disableAutostart is not checked.
    if (model.checked(OptionBox::CheckBox2)) {
        if (!desktop.enableAutostart(programPath(folders, kMonitorProgram)))
            return false;
    } else {
        desktop.disableAutostart();
    }
    // With CheckBox1 the result is the menu install's own; without it the removal always counts as
    // success.
    if (model.checked(OptionBox::CheckBox1))
        return desktop.installFolderVerb(programPath(folders, kMainProgram));
    desktop.removeFolderVerb();
    return true;
}

}  // namespace zmk
