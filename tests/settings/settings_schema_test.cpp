/*
 * Checks the settings schema table against the code that uses it: the load order of flags, the
 * link from each value to a model control, the write orders of the main save and the wizard, the
 * values each program reads and writes, the model's initial states, case-insensitive value lookup
 * and the stored-number parser. The helpers filter settingsSchema() by key, keeping the schema's
 * order in a vector or dropping it in a set when only membership matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "settings/settings_access.h"
#include "settings/settings_model.h"
#include "settings/settings_schema.h"

namespace zmk {
namespace {

// Keeps schema order, so a comparison with a fixed list also checks the order.
std::vector<std::string> namesOf(StoreKey key, ValueKind kind)
{
    std::vector<std::string> names;
    for (const ValueSpec& spec : settingsSchema())
        if (spec.key == key && spec.kind == kind)
            names.emplace_back(spec.name);
    return names;
}

// Ignores order, so it can be compared with a write order that lists the same names in another
// sequence.
std::set<std::string> namesWhere(StoreKey key, auto predicate)
{
    std::set<std::string> names;
    for (const ValueSpec& spec : settingsSchema())
        if (spec.key == key && predicate(spec))
            names.emplace(spec.name);
    return names;
}

// Duplicates collapse in the set; the size check further down catches a name listed twice.
std::set<std::string> asSet(std::span<const std::string_view> names)
{
    return {names.begin(), names.end()};
}

// The load walks the schema in order, so the schema's order is the load order.
TEST(SettingsSchema, OptionAndModeFlagsAreInLoadOrder)
{
    // Sixteen flags and nine mode flags, in the order the load reads them.
    EXPECT_EQ(namesOf(StoreKey::Ustawienia, ValueKind::Flag),
              (std::vector<std::string>{"IntegrujMenu", "AutoLog", "Podpowiedzi", "Podfoldery", "AutoHTML",
                                        "AutoAtrybut", "AutoKopia", "Ignorowanie", "SpeedUp", "UpdateInfo",
                                        "TylkoOdczyt", "Ukryty", "Systemowy", "Archiwalny", "BezAtrybutu",
                                        "Dzwieki"}));
    EXPECT_EQ(namesOf(StoreKey::Ustawienia, ValueKind::ModeFlag),
              (std::vector<std::string>{"Mniej_bezp", "TrybUsera", "Zaawansowany", "Bezpieczny",
                                        "Antyspyware", "Antypornware", "Bezpieczny_Expres",
                                        "Mniej_bezp_Expres", "Zaawansowany_Expres"}));
    // SpeedUp must load after the three options it switches off.
    const auto flags = namesOf(StoreKey::Ustawienia, ValueKind::Flag);
    // A name missing from flags gives flags.end(), so each position is an iterator into the same
    // vector and can be compared.
    const auto position = [&](const char* name) { return std::find(flags.begin(), flags.end(), name); };
    for (const char* reporting : {"AutoLog", "AutoHTML", "AutoAtrybut"})
        EXPECT_LT(position(reporting), position("SpeedUp")) << reporting;
}

TEST(SettingsSchema, EveryFlagNamesAControlOfTheModel)
{
    for (const ValueSpec& spec : settingsSchema()) {
        // A flag's control must be an option box, and a mode flag's control must map to a scan
        // mode whose flag name is the value's own name.
        if (spec.kind == ValueKind::Flag) {
            EXPECT_TRUE(optionBoxNamed(spec.control).has_value()) << spec.name;
        }
        if (spec.kind == ValueKind::ModeFlag) {
            const auto mode = scanModeOfControl(spec.control);
            ASSERT_TRUE(mode.has_value()) << spec.name;
            EXPECT_EQ(modeFlagName(*mode), spec.name);
        }
        // Text and statistic values need both the control loaded into and the control saved from,
        // which may differ, as BAKKatalog does with LabelBAK_Katalog and Edit4.
        if (spec.kind == ValueKind::Text || spec.kind == ValueKind::Statistic) {
            const SettingsModel model("/");
            EXPECT_NE(model.textField(spec.control), nullptr) << spec.name;
            EXPECT_NE(model.textField(spec.saveControl()), nullptr) << spec.name;
        }
    }
}

// The save and the wizard write exactly the values whose "written by" names them.
TEST(SettingsSchema, WriteOrdersCoverTheValuesTheProgramsWrite)
{
    for (StoreKey key : {StoreKey::Ustawienia, StoreKey::Skanowan, StoreKey::Usunieto, StoreKey::Monitor}) {
        SCOPED_TRACE(std::string(keyName(key)));
        EXPECT_EQ(asSet(mainSaveOrder(key)),
                  namesWhere(key, [](const ValueSpec& spec) { return (spec.writtenBy & kMainSave) != 0; }));
        EXPECT_EQ(asSet(wizardFinishOrder(key)),
                  namesWhere(key, [](const ValueSpec& spec) { return spec.isWrittenBy(Program::zmk_wiz); }));
        // Equal sizes mean the main save order lists no value twice.
        EXPECT_EQ(asSet(mainSaveOrder(key)).size(), mainSaveOrder(key).size()) << "a value saved twice";
    }
    for (const char* untouched : {"Font_Rozmiar", "SpeedUp", "UpdateInfo", "Zamykanie"})
        EXPECT_FALSE(findValue(StoreKey::Ustawienia, untouched)->isWrittenBy(Program::zmk_wiz)) << untouched;
}

TEST(SettingsSchema, TheMonitorAndTheWizardTouchOnlyTheirValues)
{
    // Monitor reads are keyed as "key\name" to pin them to Monitor, while the other sets hold bare
    // names.
    std::set<std::string> monitorReads, monitorWrites, wizardReads;
    for (const ValueSpec& spec : settingsSchema()) {
        if (spec.isReadBy(Program::zmk_mon))
            monitorReads.emplace(std::string(keyName(spec.key)) + "\\" + std::string(spec.name));
        if (spec.isWrittenBy(Program::zmk_mon))
            monitorWrites.emplace(spec.name);
        if (spec.isReadBy(Program::zmk_wiz))
            wizardReads.emplace(spec.name);
    }
    EXPECT_EQ(monitorReads, (std::set<std::string>{"Monitor\\Dysk", "Monitor\\Temporary", "Monitor\\Interval",
                                                   "Monitor\\Load"}));
    EXPECT_EQ(monitorWrites, std::set<std::string>{"Load"});
    EXPECT_EQ(wizardReads,
              (std::set<std::string>{"RozmiarIgnoral", "BAKKatalog", "LOGKatalog", "Kompresja", "Skin",
                                     "Antywirus", "WiekBazy", "Dysk", "Temporary", "Interval"}));
}

// The model's controls start where the schema's "initial" column says.
TEST(SettingsSchema, ModelStartsInTheInitialStates)
{
    const SettingsModel model("/home/user/");
    for (const ValueSpec& spec : settingsSchema()) {
        SCOPED_TRACE(std::string(spec.name));
        // DefaultScanRoot resolves to the constructor's argument, "/home/user/" here; values with
        // no initial state are not checked.
        switch (spec.initial.kind) {
            case InitialState::Kind::Text: EXPECT_EQ(storedText(model, spec), spec.initial.text); break;
            case InitialState::Kind::DefaultScanRoot:
                EXPECT_EQ(storedText(model, spec), "/home/user/");
                break;
            case InitialState::Kind::None: break;
        }
    }
    EXPECT_TRUE(model.checked(OptionBox::CheckBox2));
}

TEST(SettingsSchema, ValueNamesMatchWithoutCase)
{
    // Lookup ignores the case of the value name but stays within the key, so the same name under
    // Skanowan gives nullptr.
    EXPECT_EQ(findValue(StoreKey::Usunieto, "Listbox"), findValue(StoreKey::Usunieto, "ListBox"));
    EXPECT_NE(findValue(StoreKey::Usunieto, "LISTBOX"), nullptr);
    EXPECT_EQ(findValue(StoreKey::Skanowan, "ListBox"), nullptr);
    EXPECT_EQ(keyPath(StoreKey::Monitor), "SOFTWARE\\Tarvisoft\\Zamiatek\\Monitor");
}

TEST(SettingsSchema, StoredNumbersAreDecimalTextOnly)
{
    // The parser accepts an optional sign and leading zeros; it rejects empty text, surrounding
    // spaces, trailing letters, a lone sign, hex and decimals; an overflowing value clamps to the
    // largest long long.
    const struct {
        const char* text;
        std::optional<long long> value;
    } cases[] = {
        {"0", 0},    {"17", 17},
        {"+3", 3},   {"-1", -1},
        {"007", 7},  {"", {}},
        {"abc", {}}, {"12a", {}},
        {" 2", {}},  {"2 ", {}},
        {"-", {}},   {"0x10", {}},
        {"1.5", {}}, {"99999999999999999999999", std::numeric_limits<long long>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseStoredNumber(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zmk
