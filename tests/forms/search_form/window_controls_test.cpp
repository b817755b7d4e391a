/*
 * Checks the tables that bind each window's controls to the members of its state. Every control
 * must appear once under its name and kind, and looking up a name with a kind must yield the
 * address of that exact member, or nullptr when the name or kind does not match.
 */
#include <gtest/gtest.h>

#include "forms/control_table_checks.h"
#include "main/forms/file_details/file_details_form.h"
#include "main/forms/full_list/full_list_form.h"
#include "main/forms/search_form/filter_editor.h"
#include "main/forms/search_form/search_form_state.h"

namespace zmk {
namespace {

TEST(SearchFormControls, EveryControlIsBoundOnceUnderItsNameAndKind)
{
    SearchFormState state{"/"};
    test::checkControlTable(searchFormControls(), state);
}

// The controls that handlers change, as the window layer finds them.
TEST(SearchFormControls, TheBindingsReachTheControlsTheHandlersChange)
{
    SearchFormState state{"/"};
    // The table is built once and reused. Each lookup is compared with the member's own address,
    // so a binding to another member of the same kind would fail.
    const auto table = searchFormControls();
    EXPECT_EQ(test::boundControl<Button>(table, state, "RozpocznijSkanowanie"), &state.RozpocznijSkanowanie);
    EXPECT_EQ(test::boundControl<Button>(table, state, "btnStop"), &state.btnStop);
    EXPECT_EQ(test::boundControl<Label>(table, state, "Label12"), &state.Label12);
    EXPECT_EQ(test::boundControl<Label>(table, state, "Label50"), &state.Label50);
    EXPECT_EQ(test::boundControl<Label>(table, state, "Label57"), &state.Label57);
    EXPECT_EQ(test::boundControl<PathList>(table, state, "ListBox_ListaWynikow"), &state.ListBox_ListaWynikow);
    EXPECT_EQ(test::boundControl<Panel>(table, state, "PanelLokalizacja"), &state.PanelLokalizacja);
    EXPECT_EQ(test::boundControl<Edit>(table, state, "EditLokalizacja"), &state.EditLokalizacja);
    EXPECT_EQ(test::boundControl<Timer>(table, state, "Timer2"), &state.Timer2);
    EXPECT_EQ(test::boundControl<zmk::ProgressBar>(table, state, "ProgressBar_ListaWynikow"), &state.ProgressBar_ListaWynikow);
    // A name bound to another kind of control is not found as this one.
    EXPECT_EQ(test::boundControl<Label>(table, state, "btnStop"), nullptr);
    // An unknown name yields nullptr, just as a wrong kind does.
    EXPECT_EQ(test::boundControl<Label>(table, state, "NoSuchControl"), nullptr);
}

}  // namespace
}  // namespace zmk

namespace zmk {
namespace {

TEST(WindowControls, TheSecondaryWindowsAndPanelsBindEveryControlOnceUnderItsNameAndKind)
{
    // Each secondary state is checked against its own table. The filter editor gets only the
    // whole-table check, while the details and full-list windows also have a few controls looked
    // up by name and kind.
    TForm8State details;
    test::checkControlTable(form8Controls(), details);
    EXPECT_EQ(test::boundControl<Label>(form8Controls(), details, "Label9"), &details.Label9);
    EXPECT_EQ(test::boundControl<Button>(form8Controls(), details, "Button5"), &details.Button5);
    EXPECT_EQ(test::boundControl<Edit>(form8Controls(), details, "Nazwa"), &details.Nazwa);

    FilterEditorState filterEditor;
    test::checkControlTable(filterEditorControls(), filterEditor);

    TForm1State fullList;
    test::checkControlTable(form1Controls(), fullList);
    EXPECT_EQ(test::boundControl<ListBox>(form1Controls(), fullList, "ListBox2"), &fullList.ListBox2);
}

}  // namespace
}  // namespace zmk
