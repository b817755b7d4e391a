/*
 * Writes the monitor's Dysk and Temporary from the model, and Load as storedText gives it, in one
 * store change. It then starts the monitor program from the program folder, whatever the write
 * returned.
 */
#include "settings/analyse_now.h"

#include <array>
#include <string_view>

#include "settings/program_files.h"
#include "settings/settings_access.h"
#include "settings/settings_schema.h"
#include "platform/platform.h"

namespace zmk {

void analyseNow(const SettingsModel& model, Platform& platform)
{
    static constexpr std::array<std::string_view, 3> kWritten{"Dysk", "Temporary", "Load"};
    writeModelValues(platform.settingsStore(), StoreKey::Monitor, model, kWritten);
    platform.shell().startProgram(programPath(platform.systemFolders(), kMonitorProgram), {});
}

}  // namespace zmk
