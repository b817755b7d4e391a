#pragma once

#include <optional>
#include <string>

namespace zmk {

class SettingsModel;
class SettingsStore;

// The usage statistics as stored; a value left empty is not written.
struct StoredStatistics {
    // Key Skanowan.
    std::optional<std::string> Liczba;       // scans
    std::optional<std::string> Skasowano;    // bytes deleted, all time
    std::optional<std::string> Data;         // last scan
    std::optional<std::string> SkasowanoMB;  // size deleted, all time
    bool makerConstants = false;             // email, www and producent
    // Key Usunieto.
    std::optional<std::string> ListBox;  // files deleted, all time
};

// Writes Skanowan, then Usunieto, each created when missing (a fresh store
// would otherwise lose a run's statistics). Stops at the first refused write
// and returns false.
bool writeStatistics(SettingsStore& store, const StoredStatistics& statistics);

// At exit: the statistics labels and the maker's constants.
StoredStatistics exitStatistics(const SettingsModel& model);
// The statistics reset: every stored statistic "0".
StoredStatistics resetStatistics();
// At scan start: the time of the scan ("date time").
StoredStatistics scanStartStatistics(std::string dateTime);

}  // namespace zmk
