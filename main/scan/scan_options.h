#pragma once

#include "main/scan/file_search_types.h"
#include "settings/settings_controls.h"

namespace zmk {

class SettingsModel;

// The walker's options from the settings' check boxes: sub-folders, read-only,
// hidden, system, archive and "without attributes" (any file). Folders are never
// looked for by name.
TOptions walkerOptionsFrom(const SettingsModel& settings);

// Does the attribute option mean anything on this system? A Linux file is
// read-only (its owner may not write it) or hidden (its name starts with a
// dot) or has no attribute; it carries no system attribute, and nothing marks
// it as changed since its last backup (the archive attribute), so those two
// options do nothing there and the window shows them disabled.
bool attributeOptionApplies(OptionBox box);

}  // namespace zmk
