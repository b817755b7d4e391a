#pragma once

namespace zmk {

class Platform;
class SettingsModel;

// "Przeprowadź teraz analizę dysku": Dysk and Temporary from their fields and
// Load = "0" into Monitor (created when missing), then the monitor program of
// the program folder is started without arguments. Nothing is reported, not a
// refused write nor a monitor that cannot be started.
void analyseNow(const SettingsModel& model, Platform& platform);

}  // namespace zmk
