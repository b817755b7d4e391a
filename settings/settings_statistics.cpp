/*
 * Turns a StoredStatistics into store writes. Each set optional becomes one value, and the maker's
 * constants are appended when asked for. Skanowan is written first, and Usunieto only after
 * Skanowan succeeds. The three builders fill the struct for exit (every label plus the constants),
 * reset (every statistic "0", no constants) and scan start (only Data).
 */
#include "settings/settings_statistics.h"

#include <utility>
#include <vector>

#include "settings/settings_access.h"
#include "settings/settings_model.h"
#include "settings/settings_schema.h"

namespace zmk {
namespace {

void addIfSet(std::vector<StoreValue>& values, std::string_view name, const std::optional<std::string>& text)
{
    // An unset optional is skipped, so its stored text stays. An optional set to "" is still
    // written.
    if (text)
        values.push_back({name, *text});
}

}  // namespace

bool writeStatistics(SettingsStore& store, const StoredStatistics& statistics)
{
    std::vector<StoreValue> scans;
    addIfSet(scans, "Liczba", statistics.Liczba);
    addIfSet(scans, "Skasowano", statistics.Skasowano);
    addIfSet(scans, "Data", statistics.Data);
    addIfSet(scans, "SkasowanoMB", statistics.SkasowanoMB);
    if (statistics.makerConstants) {
        scans.push_back({"email", std::string(kMakerEmail)});
        scans.push_back({"www", std::string(kProductWebPage)});
        scans.push_back({"producent", std::string(kMakerName)});
    }
    // When nothing is set for Skanowan, that write is skipped entirely. A refused write returns
    // before Usunieto is touched.
    if (!scans.empty() && !writeStoreValues(store, StoreKey::Skanowan, scans))
        return false;

    std::vector<StoreValue> deleted;
    addIfSet(deleted, "ListBox", statistics.ListBox);
    return deleted.empty() || writeStoreValues(store, StoreKey::Usunieto, deleted);
}

StoredStatistics exitStatistics(const SettingsModel& model)
{
    // Positional, in member order: Label16 goes to Liczba, Label20 to Skasowano, Label22 to Data,
    // Label26 to SkasowanoMB, true to makerConstants, and Label15 to ListBox.
    return {model.Label16, model.Label20, model.Label22, model.Label26, true, model.Label15};
}

StoredStatistics resetStatistics()
{
    return {"0", "0", "0", "0", false, "0"};
}

StoredStatistics scanStartStatistics(std::string dateTime)
{
    // Only Data is set, so writeStatistics writes a single Skanowan value and skips Usunieto.
    StoredStatistics statistics;
    statistics.Data = std::move(dateTime);
    return statistics;
}

}  // namespace zmk
