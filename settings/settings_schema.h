#pragma once

#include "common/web_addresses.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zmk {

// The one settings store of zamiatek, zmk_wiz and zmk_mon: four keys of string
// values under the current user's root. Every value, what it holds, the main
// window's control that shows it, and who reads and writes it, is listed here.

inline constexpr std::string_view kStoreBasePath = "SOFTWARE\\Tarvisoft\\Zamiatek";

enum class StoreKey { Ustawienia, Skanowan, Usunieto, Monitor };

std::string_view keyName(StoreKey key);
// kStoreBasePath + "\" + the key's name, for SettingsStore::openKey under StoreRoot::CurrentUser.
std::string keyPath(StoreKey key);

enum class ValueKind {
    Flag,           // "1" on, "0" off; anything else leaves the control as it is
    ModeFlag,       // one of the nine scan-mode flags
    Text,           // free text (paths, file names)
    Number,         // decimal text
    ClosingChoice,  // "1", "2" or "3"
    Statistic,      // display text of the usage statistics
    Constant,       // written at exit, read by nobody
};

enum class Program { zamiatek, zmk_wiz, zmk_mon };

// The moments at which a program touches the store.
enum StoreAccess : unsigned {
    kMainStart = 1u << 0,            // zamiatek start-up (settings load)
    kMainSave = 1u << 1,             // zamiatek "Zastosuj wprowadzone zmiany"
    kMainAnalyseNow = 1u << 2,       // zamiatek "Przeprowadź teraz analizę dysku"
    kMainScanStart = 1u << 3,        // zamiatek scan start
    kMainExit = 1u << 4,             // zamiatek exit (statistics)
    kMainStatisticsReset = 1u << 5,  // zamiatek statistics reset
    kWizardStart = 1u << 6,          // zmk_wiz pre-fill
    kWizardFinish = 1u << 7,         // zmk_wiz "Gotowe !"
    kMonitorStart = 1u << 8,         // zmk_mon start
    kMonitorExit = 1u << 9,          // zmk_mon exit (start counter)
};

unsigned accessesOf(Program program);

// The state of a control before the settings are loaded.
struct InitialState {
    enum class Kind { None, Text, DefaultScanRoot };
    Kind kind = Kind::None;
    std::string_view text;  // for Kind::Text

    static constexpr InitialState none() { return {}; }
    static constexpr InitialState of(std::string_view text) { return {Kind::Text, text}; }
    // The platform's default scan root (SystemFolders::defaultScanRoot).
    static constexpr InitialState scanRoot() { return {Kind::DefaultScanRoot, {}}; }
};

struct ValueSpec {
    StoreKey key;
    std::string_view name;
    ValueKind kind;
    std::string_view control;    // the main window's control loaded from it; empty when none
    std::string_view savedFrom;  // the control Save writes it from; empty when the same as control
    InitialState initial;
    unsigned readBy;     // StoreAccess bits
    unsigned writtenBy;  // StoreAccess bits

    std::string_view saveControl() const { return savedFrom.empty() ? control : savedFrom; }
    bool isReadBy(Program program) const { return (readBy & accessesOf(program)) != 0; }
    bool isWrittenBy(Program program) const { return (writtenBy & accessesOf(program)) != 0; }
};

// Every value of the four keys, key by key (Ustawienia, Skanowan, Usunieto,
// Monitor); within Ustawienia in the main program's load order.
std::span<const ValueSpec> settingsSchema();

// Value names match without case, as in the registry.
const ValueSpec* findValue(StoreKey key, std::string_view name);

// The values that the main program's save writes into the key, in order (the
// option flags go in another order than they load).
std::span<const std::string_view> mainSaveOrder(StoreKey key);
// The values that the wizard's "Gotowe !" writes into the key, in order.
std::span<const std::string_view> wizardFinishOrder(StoreKey key);

// Constant values written at exit.
inline constexpr std::string_view kMakerName = "Tarvisoft";

// Encodings of the store.
inline std::string flagText(bool on)
{
    return on ? "1" : "0";
}
// Exactly "1" or "0"; nullopt for anything else (the control then stays as it is).
std::optional<bool> parseFlag(std::string_view text);
// A decimal integer with an optional sign and nothing else; values beyond the
// range of long long saturate. nullopt for empty or non-numeric text.
std::optional<long long> parseStoredNumber(std::string_view text);

}  // namespace zmk
