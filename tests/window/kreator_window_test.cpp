/*
 * Tests the settings wizard window over the fake platform's in-memory store, which is seeded with
 * Kompresja set to "1" under the Ustawienia key before FormCreate runs. One test walks the steps
 * with Button3 up to step 10 and checks the closing buttons, and another checks that Button1 ends
 * the wizard without adding to the store's journal. Two more tests show the window and make one
 * step visible at a time by hiding the other Krok widgets. They then grab the drawn pixels to
 * check the contrast of check indicators and that each step's texts can be read.
 */
#include <QAbstractButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>


#include "main/window/qt_dialogs.h"
#include "window/look_checks.h"
#include "platform/fake/fake_platform.h"
#include "settings/settings_schema.h"
#include "wizard/window/kreator_window.h"

namespace zmk::window {
namespace {

// The wizard's window over a store in memory, on the offscreen platform.
class KreatorWindowTest : public ::testing::Test {
  protected:
    KreatorWindowTest()
    {
        platform.store.setValue(StoreRoot::CurrentUser, keyPath(StoreKey::Ustawienia), "Kompresja", "1");
        window.setEnd([this] { ++ends; });  // the test's event loop goes on
        window.wizard().FormCreate();
        window.render();
    }
    QAbstractButton* button(const char* name) { return window.findChild<QAbstractButton*>(QString::fromLatin1(name)); }

    FakePlatform platform;
    ScriptedDialogs dialogs;
    OpenWindows windows;
    // Real Qt file dialogs over windows, unlike the scripted message dialogs.
    QtFileDialogs fileDialogs{windows};
    KreatorWindow window{platform, dialogs, fileDialogs};
    int ends = 0;
};

TEST_F(KreatorWindowTest, EveryStepAndControlIsAWidgetAndTheButtonsWalkTheSteps)
{
    EXPECT_TRUE(window.binder().missing().empty()) << window.binder().missing().front();
    EXPECT_EQ(window.size(), QSize(374, 274));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Kreator ustawień - Zamiatek 9.1 Pro (1.1)"));
    EXPECT_FALSE(window.findChild<QWidget*>("Krok1")->isHidden());
    // Button2 starts disabled on the first step.
    EXPECT_FALSE(button("Button2")->isEnabled());

    // Two clicks from Krok1 reach Krok3, where the two folder fields are typed in before the walk
    // goes on.
    button("Button3")->click();
    button("Button3")->click();
    EXPECT_FALSE(window.findChild<QWidget*>("Krok3")->isHidden());
    QTest::keyClicks(window.findChild<QLineEdit*>("Edit4"), "/kopie/");
    QTest::keyClicks(window.findChild<QLineEdit*>("Edit5"), "/raporty/");
    while (window.wizard().step() < 10) button("Button3")->click();
    EXPECT_TRUE(button("ButtonGotowe")->isEnabled());
    EXPECT_FALSE(button("Button3")->isEnabled());
    EXPECT_TRUE(dialogs.shown.empty());

    // A mode picked on step 2 is the one written.
    window.wizard().state().RadioButton1.checked = false;
    window.findChild<QAbstractButton*>("RadioButton5")->click();
    EXPECT_TRUE(window.wizard().state().RadioButton5.checked);
    EXPECT_FALSE(window.wizard().state().RadioButton1.checked);
}

TEST_F(KreatorWindowTest, AnulujEndsWithoutWriting)
{
    // A snapshot of the store's writes; equality afterwards means Button1 wrote nothing.
    const std::vector<std::string> before = platform.store.journal();
    button("Button1")->click();
    EXPECT_TRUE(window.wizard().ended());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform.store.journal(), before);
}

}  // namespace
}  // namespace zmk::window

namespace zmk::window {
namespace {

// The colour at the middle of a check box's or radio button's indicator, as drawn.
QColor indicatorCentre(QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    // Radio buttons and check boxes report their indicator under different sub-elements, so the
    // kind is chosen by cast.
    const QRect indicator = button.style()->subElementRect(
        qobject_cast<QRadioButton*>(&button) != nullptr ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
        &option, &button);
    // Reads the colour at the centre of the indicator in the button's own grabbed picture.
    return button.grab().toImage().pixelColor(indicator.center());
}

TEST_F(KreatorWindowTest, CheckMarksAndRadioDotsStandOutOnTheWhiteTextsPicture)
{
    window.show();
    struct Pair {
        const char* step;
        const char* on;
        const char* off;
    };
    // A chosen radio button beside one not chosen, a checked box beside an unchecked one.
    for (const Pair& pair : {Pair{"Krok2", "RadioButton1", "RadioButton2"}, Pair{"Krok7", "CheckBox5", "CheckBox4"}}) {
        SCOPED_TRACE(pair.on);
        // Hides every step except the pair's, so only that step is drawn.
        for (int step = 1; step <= 10; ++step)
            window.findChild<QWidget*>(QStringLiteral("Krok%1").arg(step))->setVisible(QLatin1String(pair.step) == QStringLiteral("Krok%1").arg(step));
        auto* on = window.findChild<QAbstractButton*>(pair.on);
        auto* off = window.findChild<QAbstractButton*>(pair.off);
        // The contrast only means something if one button is on and the other off.
        ASSERT_TRUE(on->isChecked());
        ASSERT_FALSE(off->isChecked());
        // Non-text contrast: at least 3 to 1 between the two states.
        EXPECT_GE(test::contrastRatio(indicatorCentre(*on), indicatorCentre(*off)), 3.0)
            << indicatorCentre(*on).name().toStdString() << " against " << indicatorCentre(*off).name().toStdString();
    }
}

TEST_F(KreatorWindowTest, EveryStepsTextsAreReadableAndUnclipped)
{
    window.show();
    // lookFaults skips hidden widgets, so with one step visible its faults are the only ones
    // found.
    for (int step = 1; step <= 10; ++step) {
        for (int other = 1; other <= 10; ++other)
            window.findChild<QWidget*>(QStringLiteral("Krok%1").arg(other))->setVisible(other == step);
        const std::vector<test::LookFault> faults = test::lookFaults(window);
        EXPECT_TRUE(faults.empty()) << "step " << step << ":\n" << test::describe(faults);
    }
}

}  // namespace
}  // namespace zmk::window
