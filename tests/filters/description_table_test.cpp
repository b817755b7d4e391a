/*
 * Tests how tab-separated description rows are parsed, how a description file loads, and how the
 * DescriptionTable view sorts and searches. parseDescriptionRow turns one line into a row or into
 * nothing, and readDescriptionTable reads a whole file of such lines. The fixture loads eight rows
 * in a fixed unsorted order, so sorting, selection tracking and search hits can be checked by row
 * index. The view's sorted flag, selected row and scroll target carry across load, SortedClick and
 * Button11Click calls.
 */
#include "main/filters/description_table.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace zmk {
namespace {

// Collects the type column in display order, which is the order that sorting and loading change.
std::vector<std::string> typesOf(const DescriptionTable& table)
{
    std::vector<std::string> types;
    for (const auto& row : table.ListView())
        types.push_back(row.type);
    return types;
}

TEST(DescriptionTable, RowsKeepWhatADamagedLineHas)
{
    // The type runs to the first tab and the icon follows the last tab, so tabs in between stay in
    // the description. An icon of 7 is kept, but 8, a negative value, a word or an empty field
    // becomes 0, and spaces around a number are ignored.
    const std::pair<const char*, std::optional<DescriptionRow>> cases[] = {
        {"*.tmp\tPliki tymczasowe\t4", DescriptionRow{"*.tmp", "Pliki tymczasowe", 4}},
        {"*.bak\tKopia\t7", DescriptionRow{"*.bak", "Kopia", 7}},
        {"*.log\tRaport\t 5 ", DescriptionRow{"*.log", "Raport", 5}},
        {"*.x\tz\ttabulatorem\t2", DescriptionRow{"*.x", "z\ttabulatorem", 2}},
        {"*.chk\tBez ikony", DescriptionRow{"*.chk", "Bez ikony", 0}},
        {"*.old", DescriptionRow{"*.old", "", 0}},
        {"*.gid\tZła ikona\t8", DescriptionRow{"*.gid", "Zła ikona", 0}},
        {"*.gid\tZła ikona\t-1", DescriptionRow{"*.gid", "Zła ikona", 0}},
        {"*.gid\tZła ikona\tdwa", DescriptionRow{"*.gid", "Zła ikona", 0}},
        {"*.gid\tZła ikona\t", DescriptionRow{"*.gid", "Zła ikona", 0}},
        {"\tSam opis\t1", DescriptionRow{"", "Sam opis", 1}},
        {"", std::nullopt},
    };
    for (const auto& [line, row] : cases)
        EXPECT_EQ(parseDescriptionRow(line), row) << line;
}

TEST(DescriptionTable, FileInTheAnsiCodePageLoadsInOrderWithoutEmptyLines)
{
    test::TempFolder folder;
    // "ą" and "ł" as Windows-1250 bytes.
    const std::string path = folder.write(
        "filtr_opisy.dat", "*.tmp\tPliki tymczasowe\t0\r\n\r\nb\xb9\x64.log\tB\xb3\xb9\x64\t5\r\n");
    const auto rows = readDescriptionTable(path);
    ASSERT_TRUE(rows);
    EXPECT_EQ(*rows, (std::vector<DescriptionRow>{{"*.tmp", "Pliki tymczasowe", 0}, {"bąd.log", "Błąd", 5}}));
    // A missing file gives an empty result, not an empty table.
    EXPECT_FALSE(readDescriptionTable(folder / "brak.dat"));
}

class DescriptionTableView : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // The rows are loaded unsorted on purpose: the tests below rely on "Zip" sitting at index
        // 1 and on the "tmp" rows sitting at 0, 4 and 7.
        table.load({{"~*.tmp", "a", 0},
                    {"Zip", "b", 1},
                    {"ąb", "c", 2},
                    {"abc", "d", 3},
                    {"*.tmp", "e", 4},
                    {"Ab", "f", 5},
                    {"TMP.x", "g", 6},
                    {"x.tmp.bak", "h", 7}});
    }
    DescriptionTable table;
};

TEST_F(DescriptionTableView, SortingIsAlphabeticalWithoutCaseAndUncheckingKeepsTheOrder)
{
    table.selectRow(1);  // "Zip"
    table.SortedClick(true);
    // The order ignores case, puts "ąb" after "abc" and before "TMP.x", and puts "~*.tmp" after
    // every letter.
    const std::vector<std::string> sorted{"*.tmp", "Ab", "abc", "ąb", "TMP.x", "x.tmp.bak", "Zip", "~*.tmp"};
    EXPECT_EQ(typesOf(table), sorted);
    EXPECT_EQ(table.selectedRow(), 6u);  // the selection moves with its row

    // Turning sorting off does not bring back the load order; only later loads keep the order they
    // are given.
    table.SortedClick(false);
    EXPECT_FALSE(table.Sorted());
    EXPECT_EQ(typesOf(table), sorted);
    table.load({{"b", "", 0}, {"a", "", 0}});
    EXPECT_EQ(typesOf(table), (std::vector<std::string>{"b", "a"}));

    // With sorting on, each load is sorted at once, so "C" comes before "d".
    table.SortedClick(true);
    table.load({{"d", "", 0}, {"C", "", 0}});
    EXPECT_EQ(typesOf(table), (std::vector<std::string>{"C", "d"}));
}

TEST_F(DescriptionTableView, SearchSelectsTheLastRowContainingTheTextWithCase)
{
    struct SearchCase {
        const char* text;
        std::optional<std::size_t> selected;
    };
    const SearchCase cases[] = {
        {"tmp", 7},  // "~*.tmp", "*.tmp" and "x.tmp.bak" match; the last one ends selected
        {"TMP", 6},  // with case: only "TMP.x"
        {"ąb", 2},  {"Zip", 1}, {"zip", std::nullopt}, {"", std::nullopt},
    };
    // Row 0 is selected first to show that a search with no match, including empty text, clears
    // the selection instead of leaving it.
    for (const auto& c : cases) {
        table.selectRow(0);
        table.EditWyszukaj = c.text;
        table.Button11Click();
        EXPECT_EQ(table.selectedRow(), c.selected) << c.text;
        // The scroll target always follows the selected row.
        EXPECT_EQ(table.scrollTarget(), c.selected) << c.text;
    }
}

TEST_F(DescriptionTableView, SearchAfterSortingFindsTheSortedPlace)
{
    table.SortedClick(true);
    table.EditWyszukaj = "tmp";
    table.Button11Click();
    // The matches sit at sorted positions 0, 5 and 7, and the last one ends selected.
    EXPECT_EQ(table.selectedRow(), 7u);
    EXPECT_EQ(table.ListView()[7].type, "~*.tmp");
}

}  // namespace
}  // namespace zmk
