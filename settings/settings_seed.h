#pragma once

namespace zmk {

class Platform;

// Every program, the command line included, calls this first thing at start.
// Each setting the programs need to start without errors and to scan and clean
// at once is written when its value does not exist yet: zero statistics, backup
// and log folders under the user's data folder (created on disk when seeded),
// the default compression, font size, database age and ignore size, the
// "Bezpieczny" mode (only when no mode is chosen), and the monitor's folder,
// browser cache, interval and counter. A value that exists is never changed,
// whatever it holds, so whichever program starts first and whatever an earlier
// version left, the store ends up complete and no choice is overwritten.
// Returns true when every needed write succeeded (also when nothing was
// missing); nothing is reported to the user.
bool seedMissingSettings(Platform& platform);

}  // namespace zmk
