#pragma once

#include "main/scan/file_search_types.h"

namespace zmk {

class SettingsModel;

// The walker's options from the settings' check boxes: sub-folders, read-only,
// hidden, system, archive and "without attributes" (any file). Folders are never
// looked for by name.
TOptions walkerOptionsFrom(const SettingsModel& settings);

}  // namespace zmk
