/*
 * Checks ControlBinder's list rendering. When the bound ListBox only gains rows at its end, render
 * appends the new rows and keeps the QListWidgetItem objects already shown; any other change
 * rebuilds the whole list, and clearing the items empties it.
 */
#include <QListWidget>
#include <QWidget>

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "main/window/control_binder.h"

namespace zmk::window {
namespace {

struct ListState {
    ListBox sizes;
};

TEST(ControlBinder, APlainListThatGrowsGetsOnlyItsNewRowsAndAnyOtherChangeShowsWhole)
{
    QWidget root;
    auto* widget = new QListWidget(&root);
    widget->setObjectName(QStringLiteral("sizes"));
    ListState state;
    // Binds the widget named "sizes" to ListState::sizes; the name must match the object name set
    // above.
    const std::array<ControlBinding<ListState>, 1> table{{{"sizes", &ListState::sizes}}};
    ControlBinder<ListState> binder(root, state, table, {});
    ASSERT_TRUE(binder.missing().empty());

    state.sizes.Items = {"100", "200"};
    binder.render();
    // The pointer is kept so the test can check that the row is the same object after the next
    // render, not a recreated one.
    QListWidgetItem* first = widget->item(0);
    state.sizes.Items.push_back("300");
    binder.render();
    ASSERT_EQ(widget->count(), 3);
    EXPECT_EQ(widget->item(0), first) << "the rows already shown stay";
    EXPECT_EQ(widget->item(2)->text(), QStringLiteral("300"));

    state.sizes.Items = {"7", "200", "300", "400"};  // grew, but not at its end only
    binder.render();
    ASSERT_EQ(widget->count(), 4);
    EXPECT_EQ(widget->item(0)->text(), QStringLiteral("7"));
    EXPECT_EQ(widget->item(3)->text(), QStringLiteral("400"));

    state.sizes.Items.clear();
    // An empty list is a change that is not growth at the end, so the whole list is rebuilt,
    // leaving no rows.
    binder.render();
    EXPECT_EQ(widget->count(), 0);
}

}  // namespace
}  // namespace zmk::window
