#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_schema.h"

namespace zmk {

class Platform;
class SettingsModel;
class SettingsStore;
struct StoreWrite;

// The value's text in the key, opened without being created; empty text when
// the key or the value does not exist.
std::string readStoreValue(SettingsStore& store, StoreKey key, std::string_view name);

struct StoreValue {
    std::string_view name;
    std::string text;
};

// Opens the key (created when create is set) and writes the values in order.
// False when the key cannot be opened or a write is refused; the writes stop there.
bool writeStoreValues(SettingsStore& store, StoreKey key, std::span<const StoreValue> values,
                      bool create = true);

// The text that a save writes for the value from the model's controls. The
// monitor's start counter Load is always written as "0".
std::string storedText(const SettingsModel& model, const ValueSpec& spec);

// Writes the named values of the key from the model, creating the key; stops
// at the first refused write and returns false.
bool writeModelValues(SettingsStore& store, StoreKey key, const SettingsModel& model,
                      std::span<const std::string_view> names);
// The same writes, appended to writes, for one change of the store with others.
void appendModelWrites(std::vector<StoreWrite>& writes, StoreKey key, const SettingsModel& model,
                       std::span<const std::string_view> names);

// The monitor's autostart from CheckBox2 and the folder menu entry from
// CheckBox1: entries are written with the program paths in the program folder,
// or removed (removal never fails visibly). False when a write is refused; the
// menu entry is not touched after a refused autostart.
bool applyDesktopIntegration(const SettingsModel& model, Platform& platform);

}  // namespace zmk
