/*
 * Describes every store value the programs share. Each row gives the key, name and kind, the model
 * control the value loads into and the one it is saved from, its initial state, and masks of the
 * program events that read and write it. Loading walks the table in order, while saves write by
 * the name lists below, looked up through findValue. The file also builds key paths and parses
 * stored flags and numbers, returning nullopt for text the parsers do not accept.
 */
#include "settings/settings_schema.h"

#include <array>
#include <limits>

#include "common/case_fold.h"

namespace zmk {
namespace {

using enum StoreKey;
using enum ValueKind;
using Init = InitialState;

// A row with kMainAndWizardRead is read at both the main program's start and the wizard's start,
// so a load that filters on kMainStart takes it.
constexpr unsigned kMainAndWizardRead = kMainStart | kWizardStart;
// Written by both the main save and the wizard's finish; every row carrying this mask appears in
// both save orders below.
constexpr unsigned kMainAndWizardWrite = kMainSave | kWizardFinish;
// Statistics are written at main exit and on a statistics reset; Data is also written at each scan
// start, and Liczba is read there.
constexpr unsigned kStatisticsWrite = kMainExit | kMainStatisticsReset;
// The monitor's own fields, read at the start of all three programs.
constexpr unsigned kMonitorFieldRead = kMainStart | kWizardStart | kMonitorStart;

// clang-format off
constexpr std::array kSchema{
    //        key         value           kind           control                  saved from, initial      read by             written by
    ValueSpec{Ustawienia, "Kompresja",    Number,        "rgCompressionLevel",    "", Init::of("0"),       kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Skin",         Text,          "EditSkin",              "", Init::of(""),        kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Antywirus",    Text,          "EditAntywirus",         "", Init::of(""),        kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Ustawienia, "WiekBazy",     Number,        "EditWiekBazy",          "", Init::of("30"),      kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Font_Rozmiar", Number,        "TrackBar_Czcionka",     "", Init::of("8"),       kMainStart,         kMainSave},
    ValueSpec{Ustawienia, "IntegrujMenu", Flag,          "CheckBox1",             "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "AutoLog",      Flag,          "CheckBox100",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Podpowiedzi",  Flag,          "CheckBox99",            "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Podfoldery",   Flag,          "cbRecursive",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "AutoHTML",     Flag,          "CheckBox102",           "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "AutoAtrybut",  Flag,          "CheckBox103",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "AutoKopia",    Flag,          "CheckBox122",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Ignorowanie",  Flag,          "CheckBox141",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "SpeedUp",      Flag,          "CheckBoxSpeed",         "", Init::of("0"),       kMainStart,         kMainSave},
    ValueSpec{Ustawienia, "UpdateInfo",   Flag,          "CheckBoxUpdate",        "", Init::of("1"),       kMainStart,         kMainSave},
    ValueSpec{Ustawienia, "TylkoOdczyt",  Flag,          "CheckBox144",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Ukryty",       Flag,          "CheckBox145",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Systemowy",    Flag,          "CheckBox146",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Archiwalny",   Flag,          "CheckBox148",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "BezAtrybutu",  Flag,          "CheckBox149",           "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Dzwieki",      Flag,          "CheckBoxDzwieki",       "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Mniej_bezp",   ModeFlag,      "RadioButton1",          "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "TrybUsera",    ModeFlag,      "RadioButton2",          "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Zaawansowany", ModeFlag,      "RadioButton3",          "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Bezpieczny",   ModeFlag,      "RadioButton4",          "", Init::of("1"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Antyspyware",  ModeFlag,      "RadioButton5",          "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Antypornware", ModeFlag,      "RadioButton6",          "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Bezpieczny_Expres",   ModeFlag, "RadioButton7",        "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Mniej_bezp_Expres",   ModeFlag, "RadioButton8",        "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Zaawansowany_Expres", ModeFlag, "RadioButton9",        "", Init::of("0"),       kMainStart,         kMainAndWizardWrite},
    ValueSpec{Ustawienia, "Zamykanie",    ClosingChoice, "AutoZamykanie_Nie|AutoZamykanie_Zmk|AutoZamykanie_Win",
                                                                                  "", Init::of("1"),       kMainStart,         kMainSave},

    ValueSpec{Skanowan,   "BAKKatalog",   Text,          "LabelBAK_Katalog",      "Edit4", Init::none(),   kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Skanowan,   "LOGKatalog",   Text,          "LabelLOG_Katalog",      "Edit5", Init::none(),   kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Skanowan,   "RozmiarIgnoral", Number,      "EditRozmiarIgnorowania", "", Init::of("2570000"), kMainAndWizardRead, kMainAndWizardWrite},
    ValueSpec{Skanowan,   "Liczba",       Statistic,     "Label16",               "", Init::none(),        kMainStart | kMainScanStart, kStatisticsWrite},
    ValueSpec{Skanowan,   "Skasowano",    Statistic,     "Label20",               "", Init::none(),        kMainStart,         kStatisticsWrite},
    ValueSpec{Skanowan,   "Data",         Statistic,     "Label22",               "", Init::none(),        kMainStart,         kStatisticsWrite | kMainScanStart},
    ValueSpec{Skanowan,   "SkasowanoMB",  Statistic,     "Label26",               "", Init::none(),        kMainStart,         kStatisticsWrite},
    ValueSpec{Skanowan,   "email",        Constant,      "",                      "", Init::none(),        0,                  kMainExit},
    ValueSpec{Skanowan,   "www",          Constant,      "",                      "", Init::none(),        0,                  kMainExit},
    ValueSpec{Skanowan,   "producent",    Constant,      "",                      "", Init::none(),        0,                  kMainExit},

    ValueSpec{Usunieto,   "ListBox",      Statistic,     "Label15",               "", Init::of("0"),       kMainStart,         kStatisticsWrite},

    ValueSpec{Monitor,    "Dysk",         Text,          "EditDysk",              "", Init::scanRoot(),    kMonitorFieldRead,  kMainAndWizardWrite | kMainAnalyseNow},
    ValueSpec{Monitor,    "Temporary",    Text,          "EditTemporary",         "", Init::of(""),        kMonitorFieldRead,  kMainAndWizardWrite | kMainAnalyseNow},
    ValueSpec{Monitor,    "Interval",     Number,        "EditInterval",          "", Init::of("22000"),   kMonitorFieldRead,  kMainAndWizardWrite},
    ValueSpec{Monitor,    "Load",         Number,        "",                      "", Init::none(),        kMonitorStart,      kMonitorExit | kMainSave | kMainAnalyseNow},
};

// The main save's order for Ustawienia holds all 31 rows of that key, each once, but not in table
// order. Dzwieki follows SpeedUp and Ignorowanie follows UpdateInfo; the table order stays the
// load order.
constexpr std::array<std::string_view, 31> kMainSaveUstawienia{
    "Kompresja", "Skin", "Antywirus", "WiekBazy", "Font_Rozmiar",
    "IntegrujMenu", "AutoLog", "Podpowiedzi", "Podfoldery", "AutoHTML", "AutoAtrybut", "AutoKopia", "SpeedUp",
    "Dzwieki", "UpdateInfo", "Ignorowanie", "TylkoOdczyt", "Ukryty", "Systemowy", "Archiwalny", "BezAtrybutu",
    "Mniej_bezp", "TrybUsera", "Zaawansowany", "Bezpieczny", "Antyspyware", "Antypornware", "Bezpieczny_Expres",
    "Mniej_bezp_Expres", "Zaawansowany_Expres",
    "Zamykanie",
};
// Both orders write these three Skanowan values. BAKKatalog and LOGKatalog are saved from Edit4
// and Edit5, while they load into the labels.
constexpr std::array<std::string_view, 3> kSavedFolders{"BAKKatalog", "LOGKatalog", "RozmiarIgnoral"};
// Load comes last and is written as "0", since no control backs it.
constexpr std::array<std::string_view, 4> kMainSaveMonitor{"Dysk", "Temporary", "Interval", "Load"};
// Without Load, the wizard's finish leaves the monitor's counter as stored.
constexpr std::array<std::string_view, 3> kWizardMonitor{"Dysk", "Temporary", "Interval"};

// The wizard offers eight of the nine modes but writes "0" for the user's own
// too: a stored "1" there would otherwise be read after the wizard's choice and win.
constexpr std::array<std::string_view, 27> kWizardUstawienia{
    "Kompresja", "Skin", "Antywirus", "WiekBazy",
    "Bezpieczny", "Bezpieczny_Expres", "Mniej_bezp", "Mniej_bezp_Expres", "Zaawansowany", "Zaawansowany_Expres",
    "Antyspyware", "Antypornware", "TrybUsera",
    "AutoKopia", "Ignorowanie", "AutoHTML", "IntegrujMenu", "Podpowiedzi", "AutoLog", "Podfoldery", "TylkoOdczyt",
    "Ukryty", "Systemowy", "Archiwalny", "BezAtrybutu", "AutoAtrybut", "Dzwieki",
};
// clang-format on

}  // namespace

// Each key's name is also the last part of its path.
std::string_view keyName(StoreKey key)
{
    switch (key) {
        case Ustawienia: return "Ustawienia";
        case Skanowan: return "Skanowan";
        case Usunieto: return "Usunieto";
        case Monitor: return "Monitor";
    }
    // Reached only for a value outside the enum, giving empty text.
    return {};
}

std::string keyPath(StoreKey key)
{
    // The base path, a backslash and the key name: for Monitor, kStoreBasePath followed by
    // "\Monitor".
    std::string path(kStoreBasePath);
    path += '\\';
    path += keyName(key);
    return path;
}

unsigned accessesOf(Program program)
{
    // ANDed with a row's mask, these bits tell whether that program reads or writes the value;
    // e.g. Load's read mask kMonitorStart meets only zmk_mon's bits.
    switch (program) {
        case Program::zamiatek:
            return kMainStart | kMainSave | kMainAnalyseNow | kMainScanStart | kMainExit |
                   kMainStatisticsReset;
        case Program::zmk_wiz: return kWizardStart | kWizardFinish;
        case Program::zmk_mon: return kMonitorStart | kMonitorExit;
    }
    // 0 for a value outside the enum, so no row matches it.
    return 0;
}

std::span<const ValueSpec> settingsSchema()
{
    // Rows come in table order, which is the order the load applies them in.
    return kSchema;
}

const ValueSpec* findValue(StoreKey key, std::string_view name)
{
    // The first match wins; the key must be equal, but the name goes through equalsIgnoreCase, so
    // "dysk" under Monitor finds the Dysk row. The pointer addresses the static table and stays
    // valid for the whole run; nullptr when no row matches.
    for (const ValueSpec& spec : kSchema)
        if (spec.key == key && equalsIgnoreCase(spec.name, name))
            return &spec;
    return nullptr;
}

std::span<const std::string_view> mainSaveOrder(StoreKey key)
{
    // Usunieto has no saved values, so its empty span adds no writes.
    switch (key) {
        case Ustawienia: return kMainSaveUstawienia;
        case Skanowan: return kSavedFolders;
        case Monitor: return kMainSaveMonitor;
        case Usunieto: break;
    }
    return {};
}

std::span<const std::string_view> wizardFinishOrder(StoreKey key)
{
    // The same keys as the main order, but Ustawienia and Monitor lack Font_Rozmiar, SpeedUp,
    // UpdateInfo, Zamykanie and Load, whose rows carry kMainSave only.
    switch (key) {
        case Ustawienia: return kWizardUstawienia;
        case Skanowan: return kSavedFolders;
        case Monitor: return kWizardMonitor;
        case Usunieto: break;
    }
    return {};
}

std::optional<bool> parseFlag(std::string_view text)
{
    // Only the exact texts "1" and "0" count; " 1", "true" or empty text give nullopt, so a load
    // leaves the control as it is.
    if (text == "1")
        return true;
    if (text == "0")
        return false;
    return std::nullopt;
}

std::optional<long long> parseStoredNumber(std::string_view text)
{
    // One leading '+' or '-' is allowed; a lone sign or empty text is rejected below.
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    constexpr long long kLimit = std::numeric_limits<long long>::max();
    long long value = 0;
    for (char c : text) {
        // Any non-digit, including a space or a second sign, rejects the whole text, so "12a"
        // gives nullopt.
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        // Saturates instead of overflowing: value*10+digit fits exactly when value <=
        // (kLimit-digit)/10. So "9223372036854775807" parses exactly, while a larger or longer
        // digit string stays at kLimit.
        value = value > (kLimit - digit) / 10 ? kLimit : value * 10 + digit;
    }
    // Negating a value of at most kLimit cannot overflow, so the lowest result is -kLimit; "-0012"
    // gives -12.
    return negative ? -value : value;
}

}  // namespace zmk
