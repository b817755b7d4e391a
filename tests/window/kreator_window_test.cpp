#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include "main/window/qt_dialogs.h"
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
    EXPECT_FALSE(button("Button2")->isEnabled());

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
    const std::vector<std::string> before = platform.store.journal();
    button("Button1")->click();
    EXPECT_TRUE(window.wizard().ended());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(platform.store.journal(), before);
}

}  // namespace
}  // namespace zmk::window
