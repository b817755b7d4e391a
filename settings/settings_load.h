#pragma once

namespace zmk {

class Platform;
class SettingsModel;

// The main program's settings load at start-up. Keys are opened without being
// created and the platform reports nothing: an absent key or value leaves or
// empties the controls as the schema says. Stored numbers that are absent or
// not decimal keep the control's state; out-of-range numbers are clamped.
// The controls change through the model's setters, so their rules and events
// act as for the user's clicks.
void loadSettings(SettingsModel& model, Platform& platform);

}  // namespace zmk
