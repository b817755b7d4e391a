/*
 * Checks that PathListBinding keeps a QListView in step with a PathList in both directions.
 * Changes made to the list reach the view only at render(). What the user does in the view
 * (selection, current row, check marks) goes into the list at the next render.
 * currentChangedByUser is emitted only for the user's own change of current row, never for one a
 * render makes. A large batch of appends must reach the model as a single rowsInserted.
 */
#include <QListView>
#include <QSignalSpy>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "main/window/path_list_model.h"

namespace zmk::window {
namespace {

// The view as the list has it: every row's path, mark and selection, and the current row.
void expectViewShowsList(const QListView& view, const PathList& list, const std::string& step)
{
    // The row count is asserted first so the loop never indexes past the list. A checked box means
    // the entry is ignored. No current index compares as -1 against ItemIndex.
    const QAbstractItemModel& model = *view.model();
    ASSERT_EQ(model.rowCount(), static_cast<int>(list.size())) << step;
    for (int row = 0; row < model.rowCount(); ++row) {
        const PathList::Entry& entry = list.entries()[static_cast<std::size_t>(row)];
        const QModelIndex index = model.index(row, 0);
        EXPECT_EQ(model.data(index).toString().toStdString(), entry.path) << step << " row " << row;
        EXPECT_EQ(model.data(index, Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked, entry.ignored)
            << step << " row " << row;
        EXPECT_EQ(view.selectionModel()->isSelected(index), entry.selected) << step << " row " << row;
    }
    const QModelIndex current = view.selectionModel()->currentIndex();
    EXPECT_EQ(current.isValid() ? current.row() : -1, list.ItemIndex) << step;
}

// Several changes pile up before each single render, so the binding must bring the view from the
// last rendered state to the new one in one step.
TEST(PathListBinding, ViewFollowsEveryKindOfChangeThroughRenders)
{
    PathList list;
    QListView view;
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    PathListBinding binding(view, list);
    QSignalSpy userChanges(&binding, &PathListBinding::currentChangedByUser);

    struct Step {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Step> steps{
        {"batch appended", [&] { for (int i = 0; i < 50; ++i) list.add("/d/f" + std::to_string(100 + i)); }},
        {"current moved", [&] { list.ItemIndex = 49; }},
        {"marks and selection", [&] {
             list.setIgnored(3, true);
             list.setSelected(10, true);
             list.setSelected(11, true);
             list.setSelected(40, true);
         }},
        {"rows before selected ones removed", [&] {
             list.removeAt(0);
             list.removeAt(5);
             list.ItemIndex = 8;
         }},
        {"marked rows dropped in one pass", [&] {
             // Drops every entry whose path ends in '7' in one call, including rows already
             // selected or marked.
             list.removeIf([](const PathList::Entry& e) { return e.path.back() == '7'; });
         }},
        {"selected after insert between", [&] {
             list.setSelected(2, true);
             list.add("/d/f999");
             list.removeAt(1);
         }},
        {"sorted", [&] { list.sort(); }},
        {"everything selected", [&] { list.selectAll(); }},
        {"more changes than the record keeps", [&] {
             // The step's name says this is more changes than the record keeps. The view must
             // still end up matching the list. After selectAll, clearing even rows leaves only odd
             // rows selected.
             for (int i = 0; i < 4000; ++i) list.add("/e/g" + std::to_string(i));
             for (std::size_t i = 0; i < list.size(); i += 2) list.setSelected(i, false);
             list.ItemIndex = 5;
         }},
        {"cleared", [&] { list.clear(); }},
    };
    for (const Step& step : steps) {
        step.change();
        binding.render();
        expectViewShowsList(view, list, step.name);
    }
    // What a render does is the logic's, never the user's: nothing may run the click handler for it.
    EXPECT_EQ(userChanges.count(), 0);
}

TEST(PathListBinding, WhatTheUserDoesGoesIntoTheList)
{
    PathList list;
    for (int i = 0; i < 20; ++i) list.add("/d/f" + std::to_string(i));
    QListView view;
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    PathListBinding binding(view, list);
    QSignalSpy currentChanges(&binding, &PathListBinding::currentChangedByUser);

    // Rows 4 to 6 are selected through the view's own selection model. NoUpdate then moves the
    // current row to 5 without touching that selection.
    view.selectionModel()->select(QItemSelection(view.model()->index(4, 0), view.model()->index(6, 0)),
                                  QItemSelectionModel::Select);
    view.selectionModel()->setCurrentIndex(view.model()->index(5, 0), QItemSelectionModel::NoUpdate);
    view.model()->setData(view.model()->index(7, 0), Qt::Checked, Qt::CheckStateRole);
    binding.render();

    EXPECT_EQ(currentChanges.count(), 1);
    EXPECT_EQ(list.ItemIndex, 5);
    for (std::size_t row = 0; row < list.size(); ++row) {
        EXPECT_EQ(list.entries()[row].selected, row >= 4 && row <= 6) << row;
        EXPECT_EQ(list.entries()[row].ignored, row == 7) << row;
    }
    expectViewShowsList(view, list, "after the user's changes");
}

TEST(PathListBinding, AMillionFoundFilesArriveAsOneInsert)
{
    PathList list;
    QListView view;
    view.setUniformItemSizes(true);
    PathListBinding binding(view, list);
    QSignalSpy inserts(&binding.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy resets(&binding.model(), &QAbstractItemModel::modelReset);

    // A million appends before one render; the view uses uniform item sizes.
    for (int i = 0; i < 1'000'000; ++i) list.add("/big/" + std::to_string(i));
    binding.render();

    // The whole batch must arrive as one rowsInserted with no model reset.
    EXPECT_EQ(inserts.count(), 1);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(view.model()->rowCount(), 1'000'000);
}

}  // namespace
}  // namespace zmk::window

namespace zmk::window {
namespace {

TEST(PathListBinding, ARenderAfterAResetIsNotTheUsersDoing)
{
    PathList list;
    QListView view;
    PathListBinding binding(view, list);
    QSignalSpy userChanges(&binding, &PathListBinding::currentChangedByUser);
    // replace swaps the whole contents, and the current row is then set to 2. Moving the view's
    // current row during render must not count as the user's doing.
    list.replace({"/a", "/b", "/c", "/d"});
    list.ItemIndex = 2;
    binding.render();
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 2);
    EXPECT_EQ(userChanges.count(), 0);
}

}  // namespace
}  // namespace zmk::window
