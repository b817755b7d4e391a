#pragma once

namespace zmk {

class Platform;

// First start: when none of the four keys exists yet, the store is filled so
// that the programs start without errors and the first scan works: zero
// statistics, backup and log folders under the user's data folder (created on
// disk), the default compression, font size, database age and ignore size, the
// "Bezpieczny" mode, and the monitor's drive, browser cache, interval and
// counter. An existing store is never touched. Returns true when it seeded and
// every write succeeded; nothing is reported to the user.
bool seedStoreIfAbsent(Platform& platform);

}  // namespace zmk
