/*
 * Checks loadSettings, which reads stored values from the platform's settings store into a
 * SettingsModel. The fixture supplies the model, a fake platform, recorded events and dialogs, and
 * the put and stored helpers for the store. Tests cover an empty store and keys with no values,
 * which texts change a flag, the order of mode flags and the events they raise, clamping of
 * numbers, the closing choice, the autostart box, and the folder and scan labels. Table tests
 * build a fresh FakePlatform and SettingsModel for each case so that no stored value leaks into
 * the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings_load.h"
#include "settings/settings_statistics.h"
#include "support/settings_fixture.h"

namespace zmk {
namespace {

using Box = OptionBox;

class SettingsLoadTest : public test::SettingsFixture {
  protected:
    // Writes one value under the options key, the key most tests fill.
    void putOption(const std::string& name, const std::string& value)
    {
        put(StoreKey::Ustawienia, name, value);
    }
    void load() { loadSettings(model, platform); }
};

TEST_F(SettingsLoadTest, EmptyStoreEmptiesScanFieldsAndKeepsEverythingElse)
{
    // Built like the fixture's model but never loaded, it gives the checkbox states to compare
    // with.
    const SettingsModel untouched(platform.folders.defaultScanRoot());
    load();

    // With no keys at all these fields come out empty, while the fields checked next keep their
    // starting values.
    for (const std::string* field :
         {&model.Label16, &model.Label20, &model.Label22, &model.Label26, &model.LabelBAK_Katalog,
          &model.LabelLOG_Katalog, &model.EditRozmiarIgnorowania})
        EXPECT_EQ(*field, "");
    EXPECT_EQ(model.Label15, "0");
    EXPECT_EQ(model.EditDysk, "/home/user/");
    EXPECT_EQ(model.EditInterval, "22000");
    EXPECT_EQ(model.EditWiekBazy, "30");
    for (Box box : kOptionBoxes)
        EXPECT_EQ(model.checked(box), untouched.checked(box)) << controlName(box);
    EXPECT_TRUE(model.checked(Box::CheckBox2)) << "stays checked without an autostart entry";
    EXPECT_EQ(model.scanMode(), ScanMode::Bezpieczny);
    EXPECT_EQ(model.TrackBar_Czcionka(), 8);
    EXPECT_TRUE(events.lines.empty());
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_FALSE(keyExists(StoreKey::Skanowan)) << "loading creates nothing";
}

TEST_F(SettingsLoadTest, ExistingKeyWithoutValuesEmptiesItsFields)
{
    // The unrelated values only make each key exist; its missing values then empty their fields,
    // unlike an empty store, where fields keep their starting values.
    put(StoreKey::Monitor, "Dysk", "D:\\");
    put(StoreKey::Usunieto, "Other", "1");
    put(StoreKey::Ustawienia, "Other", "1");
    load();
    EXPECT_EQ(model.EditDysk, "D:\\");
    EXPECT_EQ(model.EditTemporary, "");
    EXPECT_EQ(model.EditInterval, "");
    EXPECT_EQ(model.Label15, "");
    EXPECT_EQ(model.EditWiekBazy, "");
    EXPECT_EQ(model.rgCompressionLevel(), 0);
}

// The deleted-files count is read and written under names that differ in case.
TEST_F(SettingsLoadTest, DeletedCountNameMatchesWithoutCase)
{
    // Read under one spelling, written and looked up under the upper-case one, and read back as
    // 42.
    put(StoreKey::Usunieto, "Listbox", "41");
    load();
    EXPECT_EQ(model.Label15, "41");

    model.Label15 = "42";
    ASSERT_TRUE(writeStatistics(platform.store, exitStatistics(model)));
    EXPECT_EQ(stored(StoreKey::Usunieto, "LISTBOX"), "42");
    // A second model loads the written value from the same store.
    SettingsModel reloaded("/");
    loadSettings(reloaded, platform);
    EXPECT_EQ(reloaded.Label15, "42");
}

TEST_F(SettingsLoadTest, OnlyExactOneAndZeroChangeAFlag)
{
    // CheckBox1 starts checked, CheckBox102 unchecked.
    const struct {
        const char* text;
        bool integrateAfter;
        bool reportAfter;
    } cases[] = {
        {"1", true, true}, {"0", false, false}, {"yes", true, false}, {"2", true, false},
        {"", true, false}, {" 1", true, false}, {"01", true, false},
    };
    // Only the exact text 1 checks a box and only 0 unchecks it; any other text, including leading
    // spaces or zeros, leaves each box as it started.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        FakePlatform fresh;
        fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "IntegrujMenu", c.text);
        fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "AutoHTML", c.text);
        SettingsModel subject("/");
        loadSettings(subject, fresh);
        EXPECT_EQ(subject.checked(Box::CheckBox1), c.integrateAfter);
        EXPECT_EQ(subject.checked(Box::CheckBox102), c.reportAfter);
    }
}

TEST_F(SettingsLoadTest, SpeedUpLoadedLastSwitchesReportingAndCompressionOff)
{
    // Reporting and compression are all stored on, and SpeedUp, applied after them in loading,
    // turns all of them off.
    putOption("Kompresja", "2");
    putOption("AutoLog", "1");
    putOption("AutoHTML", "1");
    putOption("SpeedUp", "1");
    load();
    EXPECT_TRUE(model.checked(Box::CheckBoxSpeed));
    EXPECT_FALSE(model.checked(Box::CheckBox100));
    EXPECT_FALSE(model.checked(Box::CheckBox102));
    EXPECT_FALSE(model.checked(Box::CheckBox103));
    EXPECT_EQ(model.rgCompressionLevel(), 0);
}

TEST_F(SettingsLoadTest, ModeFlagsSelectAndLoadInTheirOrder)
{
    const struct {
        const char* name;
        std::vector<std::pair<const char*, const char*>> flags;
        std::optional<ScanMode> selected;
        std::vector<std::string> events;
    } cases[] = {
        {"stored initial mode loads its list without selecting",
         {{"Bezpieczny", "1"}},
         ScanMode::Bezpieczny,
         {"list of Bezpieczny"}},
        {"the last flag in load order wins",
         {{"Bezpieczny", "1"}, {"Antypornware", "1"}},
         ScanMode::Antypornware,
         {"list of Bezpieczny", "selected Antypornware", "list of Antypornware"}},
        {"a changed mode runs its selection",
         {{"Zaawansowany", "1"}, {"Bezpieczny", "0"}},
         ScanMode::Zaawansowany,
         {"selected Zaawansowany", "list of Zaawansowany"}},
        {"zero unchecks the selected mode", {{"Bezpieczny", "0"}, {"Mniej_bezp", "0"}}, std::nullopt, {}},
        {"other texts leave the mode",
         {{"Bezpieczny", "0 "}, {"TrybUsera", "yes"}},
         ScanMode::Bezpieczny,
         {}},
    };
    // A flag of 1 loads the mode's list, after selecting the mode if it differs from the current
    // one; 0 on the selected mode clears the selection with no event; any other text does nothing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakePlatform fresh;
        for (const auto& [name, value] : c.flags)
            fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), name, value);
        test::RecordedSettingsEvents recorded;
        SettingsModel subject("/");
        subject.setEvents(&recorded);
        loadSettings(subject, fresh);
        EXPECT_EQ(subject.scanMode(), c.selected);
        EXPECT_EQ(recorded.lines, c.events);
    }
}

TEST_F(SettingsLoadTest, ControlsThatChangeOnLoadActAsIfClicked)
{
    putOption("Podpowiedzi", "0");
    putOption("Ignorowanie", "0");
    putOption("Font_Rozmiar", "14");
    putOption("Podfoldery", "1");  // already checked: nothing
    load();
    // Events follow the loading order, font first, not the order in which the values were put.
    EXPECT_EQ(events.lines, (std::vector<std::string>{"font 14", "hints 0", "ignoring 0"}));
}

// Absent or non-numeric numbers keep the control; out-of-range ones are clamped.
TEST_F(SettingsLoadTest, StoredNumbersAreClampedOrIgnored)
{
    const struct {
        const char* text;
        int compression;
        int fontSize;
    } cases[] = {
        {"2", 2, 4},   {"3", 3, 4},   {"-1", 0, 4}, {"7", 3, 7},   {"12", 3, 12},
        {"40", 3, 28}, {"abc", 1, 9}, {"", 1, 9},   {"2,5", 1, 9}, {"99999999999999999999", 3, 28},
    };
    // Compression is clamped to 0..3 and font size to 4..28; texts that are not whole numbers keep
    // the preset 1 and 9, and a number too big for an int clamps to the top.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        FakePlatform fresh;
        fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Kompresja", c.text);
        fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Font_Rozmiar", c.text);
        SettingsModel subject("/");
        subject.setRgCompressionLevel(1);  // a state to keep
        subject.setTrackBar_Czcionka(9);
        loadSettings(subject, fresh);
        EXPECT_EQ(subject.rgCompressionLevel(), c.compression);
        EXPECT_EQ(subject.TrackBar_Czcionka(), c.fontSize);
    }
}

TEST_F(SettingsLoadTest, ClosingChoiceTakesOnlyItsThreeValues)
{
    const struct {
        const char* text;
        ClosingChoice choice;
    } cases[] = {
        {"1", ClosingChoice::AutoZamykanie_Nie}, {"2", ClosingChoice::AutoZamykanie_Zmk},
        {"3", ClosingChoice::AutoZamykanie_Win}, {"4", ClosingChoice::AutoZamykanie_Nie},
        {"0", ClosingChoice::AutoZamykanie_Nie}, {"", ClosingChoice::AutoZamykanie_Nie},
    };
    // Only 2 and 3 pick another choice; 1, empty and out-of-range texts all give
    // AutoZamykanie_Nie.
    for (const auto& c : cases) {
        FakePlatform fresh;
        fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Zamykanie", c.text);
        SettingsModel subject("/");
        loadSettings(subject, fresh);
        EXPECT_EQ(subject.closingChoice, c.choice) << c.text;
    }
}

// CheckBox2 shows the autostart entry, but only when the options key exists.
TEST_F(SettingsLoadTest, AutostartBoxFollowsTheEntryOnlyWithOptions)
{
    const struct {
        bool optionsKey;
        bool autostart;
        bool checkedAfter;
    } cases[] = {
        {true, true, true},
        {true, false, false},
        {false, true, true},
        {false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.optionsKey) + std::to_string(c.autostart));
        FakePlatform fresh;
        // The Skin value only makes the options key exist; the autostart entry sits under the
        // machine root, not the user's.
        if (c.optionsKey)
            fresh.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Skin", "");
        if (c.autostart)
            fresh.store.setValue(StoreRoot::LocalMachine, RegistryDesktopIntegration::kRunKey,
                                 RegistryDesktopIntegration::kAutostartValue, "x");
        SettingsModel subject("/");
        loadSettings(subject, fresh);
        EXPECT_EQ(subject.checked(Box::CheckBox2), c.checkedAfter);
    }
}

TEST_F(SettingsLoadTest, FoldersGoToTheLabelsThatBackupsUse)
{
    // The folder values go to the labels, and Edit4 stays empty after loading.
    put(StoreKey::Skanowan, "BAKKatalog", "/data/kopie/");
    put(StoreKey::Skanowan, "LOGKatalog", "/data/logi/");
    put(StoreKey::Skanowan, "Liczba", "5");
    put(StoreKey::Skanowan, "Data", "2005-04-05 14:07:09");
    load();
    EXPECT_EQ(model.LabelBAK_Katalog, "/data/kopie/");
    EXPECT_EQ(model.LabelLOG_Katalog, "/data/logi/");
    EXPECT_EQ(model.Edit4, "") << "start-up copies the labels into the fields";
    EXPECT_EQ(model.Label16, "5");
    EXPECT_EQ(model.Label22, "2005-04-05 14:07:09");
}

}  // namespace
}  // namespace zmk
