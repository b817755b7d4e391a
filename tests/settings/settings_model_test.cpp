/*
 * Exercises SettingsModel's own rules through the fixture's model and its event log. These are the
 * exclusion between CheckBoxSpeed and CheckBox100, 102 and 103 with its effect on the compression
 * level, events raised only by real changes, clamping of the font track bar and compression level,
 * unchecking of scan modes, and lookup of text controls by name. The event test relies on the
 * fixture model's starting values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/settings_fixture.h"

namespace zmk {
namespace {

using test::SettingsFixture;
using Box = OptionBox;

class SettingsModelTest : public SettingsFixture {};

// The speed-up option and the three reporting options exclude each other, both
// ways; unchecking never drags anything along.
TEST_F(SettingsModelTest, SpeedUpAndReportingOptionsExcludeEachOther)
{
    // Each row gives the boxes checked before the click and those expected checked after it; only
    // "speed on" expects the compression level, set to 2 beforehand, to drop to 0.
    const struct {
        const char* name;
        std::vector<Box> checkedBefore;
        Box clicked;
        bool on;
        std::vector<Box> checkedAfter;  // of Speed, 100, 102, 103
        int compressionAfter;
    } cases[] = {
        {"speed on",
         {Box::CheckBox100, Box::CheckBox102, Box::CheckBox103},
         Box::CheckBoxSpeed,
         true,
         {Box::CheckBoxSpeed},
         0},
        {"log on", {Box::CheckBoxSpeed}, Box::CheckBox100, true, {Box::CheckBox100}, 2},
        {"report on", {Box::CheckBoxSpeed}, Box::CheckBox102, true, {Box::CheckBox102}, 2},
        {"attributes on", {Box::CheckBoxSpeed}, Box::CheckBox103, true, {Box::CheckBox103}, 2},
        {"speed off", {Box::CheckBoxSpeed}, Box::CheckBoxSpeed, false, {}, 2},
        {"log off", {Box::CheckBox100, Box::CheckBox102}, Box::CheckBox100, false, {Box::CheckBox102}, 2},
    };
    const Box ruled[] = {Box::CheckBoxSpeed, Box::CheckBox100, Box::CheckBox102, Box::CheckBox103};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsModel subject("/");
        // All four ruled boxes are cleared first, so the start state comes from checkedBefore
        // alone and not from the model's starting values.
        for (Box box : ruled)
            subject.setChecked(box, false);
        for (Box box : c.checkedBefore)
            subject.setChecked(box, true);
        subject.setRgCompressionLevel(2);

        subject.setChecked(c.clicked, c.on);

        // Every ruled box is compared, so a box wrongly left on fails too; in "log off"
        // CheckBox102 must stay on.
        for (Box box : ruled) {
            const bool expected =
                std::find(c.checkedAfter.begin(), c.checkedAfter.end(), box) != c.checkedAfter.end();
            EXPECT_EQ(subject.checked(box), expected) << controlName(box);
        }
        EXPECT_EQ(subject.rgCompressionLevel(), c.compressionAfter);
    }
}

// The first block sets only values the model already holds, so the empty log shows that no-op
// setters raise nothing.
TEST_F(SettingsModelTest, EventsComeOnlyFromRealChanges)
{
    model.setChecked(Box::CheckBox99, true);  // already on
    model.setChecked(Box::CheckBox141, true);
    model.setTrackBar_Czcionka(8);
    model.selectScanMode(ScanMode::Bezpieczny);
    EXPECT_TRUE(events.lines.empty());

    model.setChecked(Box::CheckBox99, false);
    // Unchecking and then rechecking CheckBox141 logs two lines, so changes are reported one by
    // one and not merged.
    model.setChecked(Box::CheckBox141, false);
    model.setChecked(Box::CheckBox141, true);
    model.setTrackBar_Czcionka(12);
    model.selectScanMode(ScanMode::Antyspyware);
    model.setChecked(Box::CheckBox100, false);  // no observer of its own
    EXPECT_EQ(events.lines, (std::vector<std::string>{"hints 0", "ignoring 0", "ignoring 1", "font 12",
                                                      "selected Antyspyware"}));
}

// Font values clamp to 4..28 and compression to 0..3; only the font clamps reach the log, so
// compression changes raise no event.
TEST_F(SettingsModelTest, TrackBarAndCompressionStayInTheirRanges)
{
    model.setTrackBar_Czcionka(1);
    EXPECT_EQ(model.TrackBar_Czcionka(), 4);
    model.setTrackBar_Czcionka(100);
    EXPECT_EQ(model.TrackBar_Czcionka(), 28);
    model.setRgCompressionLevel(-5);
    EXPECT_EQ(model.rgCompressionLevel(), 0);
    model.setRgCompressionLevel(9);
    EXPECT_EQ(model.rgCompressionLevel(), 3);
    EXPECT_EQ(events.lines, (std::vector<std::string>{"font 4", "font 28"}));
}

// Unchecking the selected mode leaves no mode selected rather than falling back to another one,
// and neither call logs an event.
TEST_F(SettingsModelTest, UncheckingTheSelectedModeLeavesNoneSelected)
{
    model.uncheckScanMode(ScanMode::Zaawansowany);  // not the selected one
    EXPECT_EQ(model.scanMode(), ScanMode::Bezpieczny);
    model.uncheckScanMode(ScanMode::Bezpieczny);
    EXPECT_EQ(model.scanMode(), std::nullopt);
    EXPECT_TRUE(events.lines.empty());
}

TEST_F(SettingsModelTest, EveryTextControlIsReachableByName)
{
    // Every listed name must resolve to a field, and a write through that pointer must land in the
    // named member; a name not in the list gives nullptr.
    for (std::string_view name : SettingsModel::textControlNames()) {
        std::string* field = model.textField(name);
        ASSERT_NE(field, nullptr) << name;
        *field = "x" + std::string(name);
    }
    EXPECT_EQ(model.EditDysk, "xEditDysk");
    EXPECT_EQ(model.Label26, "xLabel26");
    EXPECT_EQ(model.textField("Label99"), nullptr);
}

}  // namespace
}  // namespace zmk
