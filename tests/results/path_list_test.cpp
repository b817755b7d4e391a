/*
 * Exercises PathList, a list of paths with ignored and selected marks on each entry, a current
 * index in ItemIndex, lookup by path, optional insertion in collation order, and a record of
 * changes drained by takeChanges. Small tests pin single behaviours. Randomized runs replay
 * thousands of operations on both PathList and ListModel, a plain vector doing the same work, and
 * compare the two with expectSame. ModelRows stands in for a view: it applies each taken change to
 * its own copy of the rows and checks that every row not reported changed still matches the list.
 */
#include "main/results/path_list.h"

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "common/collation.h"
#include "common/paths.h"

namespace zmk {

// Failures show the change, not its bytes.
static void PrintTo(const ListChange& change, std::ostream* out)
{
    // Indexed by the kind's integer value, so the names must stay in the order of
    // ListChange::Kind's enumerators.
    const char* const kinds[] = {"Reset", "Inserted", "Removed", "Changed"};
    *out << kinds[static_cast<int>(change.kind)] << "{" << change.first << "," << change.count << "}";
}

namespace {

TEST(PathList, KnowsItsEntriesInConstantTimeThroughAddRemoveAndReplace)
{
    PathList list;
    list.add("/a/x.tmp");
    list.add("/a/x.tmp");  // duplicates may come from a loaded file
    list.add("/b/y.tmp");
    EXPECT_TRUE(list.contains("/a/x.tmp"));
#ifdef _WIN32
    EXPECT_TRUE(list.contains("/A/X.TMP"));
#else
    EXPECT_FALSE(list.contains("/A/X.TMP"));  // Linux paths keep their case
#endif
    // Two copies of /a/x.tmp were added; removing one still leaves the path listed, so membership
    // must count copies rather than keep a single flag.
    list.removeAt(0);
    EXPECT_TRUE(list.contains("/a/x.tmp"));
    list.removeAt(0);
    EXPECT_FALSE(list.contains("/a/x.tmp"));
    // replace drops every old entry along with its membership, and leaves no current entry, as the
    // next lines check.
    list.replace({"/c/1", "/c/2"});
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/c/1", "/c/2"}));
    EXPECT_FALSE(list.contains("/b/y.tmp"));
    EXPECT_EQ(list.ItemIndex, -1);
}

TEST(PathList, ASortedListStaysSortedAndTheCurrentEntryFollowsItsPath)
{
    PathList list;
    // An unsorted list keeps replace's order; after sort, /M.tmp sits between /b.tmp and /z.tmp,
    // so collation is not byte order, which would put the upper-case M first.
    list.replace({"/z.tmp", "/b.tmp", "/M.tmp"});
    list.ItemIndex = 0;
    list.add("/a.tmp");
    EXPECT_EQ(list.ItemIndex, 0);  // appended after it
    list.sort();
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/a.tmp", "/b.tmp", "/M.tmp", "/z.tmp"}));
    list.ItemIndex = 2;
    // Sorted insertion puts /c.tmp at 2, ahead of /M.tmp, and ItemIndex moves from 2 to 3 so it
    // still names /M.tmp.
    EXPECT_EQ(list.add("/c.tmp"), 2u);
    EXPECT_EQ(*list.currentPath(), "/M.tmp");
    // Index 3 is /M.tmp, the current entry; ItemIndex stays at 3, which now holds /z.tmp, also the
    // last entry.
    list.removeAt(3);
    EXPECT_EQ(*list.currentPath(), "/z.tmp");  // the current entry was removed: the last one takes its place
    // On a sorted list replace sorts its new content too: /y, /x come out as /x, /y.
    list.replace({"/y", "/x"});
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/x", "/y"}));
}

// The list as it was first written, a plain vector, for the list to agree with
// through long runs of random changes.
struct ListModel {
    // Entries in list order; each is built from its path alone, so its marks start as Entry's
    // defaults.
    std::vector<PathList::Entry> entries;
    // Once set, the model inserts in collation order; it is only ever set, never cleared.
    bool sorted = false;
    // -1 means no current entry; the model moves it exactly as PathList is expected to move
    // ItemIndex.
    int current = -1;

    std::size_t add(const std::string& path)
    {
        // upper_bound places a new path after every entry it does not collate before, so
        // equal-collating paths and duplicates keep their arrival order.
        auto place = entries.end();
        if (sorted)
            place = std::upper_bound(entries.begin(), entries.end(), path,
                                     [](const std::string& text, const PathList::Entry& e) { return collatesBefore(text, e.path); });
        const auto position = static_cast<std::size_t>(place - entries.begin());
        entries.insert(place, PathList::Entry{path});
        // An insert at or before the current entry pushes it down: current 2 and an insert at 2
        // makes it 3.
        if (current >= static_cast<int>(position))
            ++current;
        return position;
    }

    void removeAt(std::size_t position)
    {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        // Removing the current entry keeps its index, which then holds the next entry, unless it
        // was the last: then it falls to the new last index, or to -1 when the list empties.
        if (current > static_cast<int>(position))
            --current;
        else if (current == static_cast<int>(position))
            current = std::min<int>(current, static_cast<int>(entries.size()) - 1);
    }

    void sortEntries()
    {
        // Stable, so entries that collate equal keep their relative order, as PathList's own sort
        // is expected to.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PathList::Entry& a, const PathList::Entry& b) { return collatesBefore(a.path, b.path); });
    }
};

// 4000 random paths built from folders, names, numbers 0 to 39 and types that differ by case and
// by Polish letters, so collation, case rules and duplicates all get exercised.
std::vector<std::string> pathPool(std::mt19937& random)
{
    const std::vector<std::string> folders{"/home/ala", "/home/ala/Dokumenty", "/home/ala/Zdjęcia", "/tmp", "/Tmp",
                                           "/srv/Łódź", "/srv/lodz", "/srv/śmieci", "/opt/ąę", "/opt/AE"};
    const std::vector<std::string> names{"a", "A", "ą", "Ą", "b", "zeta", "Żaba", "źle", "ósmy", "Owca",
                                         "1", "10", "2", "_x", "~y", "kopia (2)", "KOPIA (2)", "ść"};
    const std::vector<std::string> types{".tmp", ".TMP", ".log", "", ".bak"};
    std::vector<std::string> pool;
    for (int i = 0; i < 4000; ++i)
        pool.push_back(folders[random() % folders.size()] + "/" + names[random() % names.size()] +
                       std::to_string(random() % 40) + types[random() % types.size()]);
    return pool;
}

void expectSame(PathList& list, const ListModel& model, const std::vector<std::string>& pool)
{
    // ASSERT rather than EXPECT, so a size mismatch stops before model.entries is indexed past its
    // end.
    ASSERT_EQ(list.size(), model.entries.size());
    ASSERT_EQ(list.ItemIndex, model.current);
    std::size_t index = 0;
    for (const PathList::Entry& entry : list.entries()) {
        const PathList::Entry& expected = model.entries[index];
        ASSERT_EQ(entry.path, expected.path) << index;
        ASSERT_EQ(entry.ignored, expected.ignored) << index;
        ASSERT_EQ(entry.selected, expected.selected) << index;
        ASSERT_EQ(&list.entries()[index], &entry) << index;  // indexing finds what walking finds
        ++index;
    }
    ASSERT_EQ(index, model.entries.size());
    // Expected membership is keyed by pathComparisonKey, so the check follows the platform's case
    // rule on both Windows and Linux.
    std::unordered_set<std::string> listed;
    for (const PathList::Entry& entry : model.entries)
        listed.insert(pathComparisonKey(entry.path));
    // Every seventh pool path is looked up, listed or not, so misses are checked as well as hits.
    for (std::size_t i = 0; i < pool.size(); i += 7)
        ASSERT_EQ(list.contains(pool[i]), listed.count(pathComparisonKey(pool[i])) != 0) << pool[i];

    std::vector<std::string> collated;
    for (const PathList::Entry& entry : model.entries)
        collated.push_back(entry.path);
    // collatedPaths must equal a stable collation sort of the entries, ties kept in list order,
    // whether or not the list itself is sorted.
    std::stable_sort(collated.begin(), collated.end(), collatesBefore);
    ASSERT_EQ(list.collatedPaths(), collated);
}

TEST(PathList, AgreesWithAPlainVectorThroughRandomChanges)
{
    // One run sorts the empty list first; the other stays unsorted until step 4000, so both
    // insertion modes and the switch between them are covered.
    for (const bool sortEarly : {false, true}) {
        SCOPED_TRACE(sortEarly ? "sorted from the start" : "sorted half way");
        // Fixed seeds make every run, and any failure, repeat exactly.
        std::mt19937 random(sortEarly ? 5 : 6);
        const std::vector<std::string> pool = pathPool(random);
        PathList list;
        ListModel model;
        if (sortEarly) {
            list.sort();
            model.sorted = true;
        }
        // Grows past several leaves, shrinks, grows again.
        std::size_t largest = 0;
        for (int step = 0; step < 12000; ++step) {
            // Out of 1000 rolls: adds take 800, or only 20 from step 8000 to 10999 while the list
            // shrinks; single removals take up to 880, marks up to 950, the current index up to
            // 990, removeIf up to 995, and replace the rest. Removal and mark rolls fall through
            // when the list is empty.
            const unsigned roll = random() % 1000;
            const bool shrinking = step >= 8000 && step < 11000;
            if (roll < (shrinking ? 20u : 800u)) {
                const std::string& path = pool[random() % pool.size()];
                // Both must report the same insert position, which checks sorted placement step by
                // step.
                ASSERT_EQ(list.add(path), model.add(path)) << step;
            } else if (roll < 880 && !model.entries.empty()) {
                const std::size_t at = random() % model.entries.size();
                list.removeAt(at);
                model.removeAt(at);
            } else if (roll < 950 && !model.entries.empty()) {
                const std::size_t at = random() % model.entries.size();
                const bool value = random() % 2 == 0;
                if (random() % 2 == 0) {
                    list.setIgnored(at, value);
                    model.entries[at].ignored = value;
                } else {
                    list.setSelected(at, value);
                    model.entries[at].selected = value;
                }
            } else if (roll < 990) {
                const int current = static_cast<int>(random() % (model.entries.size() + 2)) - 1;
                list.ItemIndex = model.current = current;
            } else if (roll < 995) {
                // A number from 10 to 39 followed by a dot, such as "17.", picks paths whose name
                // ends in that number before a type, like /tmp/a17.tmp.
                const std::string number = std::to_string(10 + random() % 30) + ".";
                const auto picked = [&number](const PathList::Entry& e) { return e.path.find(number) != std::string::npos; };
                std::size_t removed = 0;
                // The model removes backward so lower indices stay valid and its current index
                // moves as each single removal would; removeIf must end with the same entries,
                // count and ItemIndex.
                for (std::size_t i = model.entries.size(); i-- > 0;)
                    if (picked(model.entries[i])) {
                        model.removeAt(i);
                        ++removed;
                    }
                ASSERT_EQ(list.removeIf(picked), removed);
            } else {
                // New content: a filtered copy, in order, or the reverse.
                std::vector<std::string> paths;
                // Each entry is kept with odds of 31 in 32.
                for (const PathList::Entry& entry : model.entries)
                    if (random() % 32 != 0)
                        paths.push_back(entry.path);
                if (random() % 2 == 0)
                    std::reverse(paths.begin(), paths.end());
                // replace leaves no current entry, and a sorted list sorts what it is given, which
                // the model copies.
                list.replace(paths);
                model.entries.clear();
                for (const std::string& path : paths)
                    model.entries.push_back(PathList::Entry{path});
                if (model.sorted)
                    model.sortEntries();
                model.current = -1;
            }
            // The unsorted run turns sorted here; sort clears the current entry, as the model
            // records.
            if (step == 4000 && !sortEarly) {
                list.sort();
                model.sorted = true;
                model.sortEntries();
                model.current = -1;
            }
            largest = std::max(largest, model.entries.size());
            // Compared every 500 steps and at the last step.
            if (step % 500 == 0 || step == 11999) {
                ASSERT_NO_FATAL_FAILURE(expectSame(list, model, pool)) << step;
            }
        }
        // Both runs end with a sorted list, one from the start and one from step 4000.
        EXPECT_TRUE(list.sorted());
        EXPECT_GT(largest, 2500u);
    }
}

TEST(PathList, RemoveIfTakesManyEntriesAtOnceAndKeepsTheRest)
{
    // Each case sets a current entry and the index it must end at.
    struct Case {
        const char* name;
        int current;
        int expectedCurrent;
    };
    const Case cases[] = {
        {"current stays", 1, 0},             // b is now first
        {"current removed", 2, 1},           // c goes, d is next
        {"last ones removed", 4, 1},         // e goes with nothing left after it: the last
        {"no current", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathList list;
        list.replace({"/a", "/b", "/c", "/d", "/e"});
        // a, c and e are ignored and d is selected; removeIf drops the three ignored entries,
        // leaving b at 0 and d at 1.
        list.setIgnored(0, true);
        list.setIgnored(2, true);
        list.setIgnored(4, true);
        list.setSelected(3, true);
        list.ItemIndex = c.current;
        EXPECT_EQ(list.removeIf([](const PathList::Entry& e) { return e.ignored; }), 3u);
        EXPECT_EQ(list.paths(), (std::vector<std::string>{"/b", "/d"}));
        // Marks travel with their entries: d stays selected after moving from row 3 to row 1.
        EXPECT_FALSE(list.entries()[0].selected);
        EXPECT_TRUE(list.entries()[1].selected);
        EXPECT_EQ(list.ItemIndex, c.expectedCurrent);
        EXPECT_FALSE(list.contains("/c"));
        EXPECT_TRUE(list.contains("/d"));
        // A predicate that picks nothing removes nothing; one that picks all empties the list and
        // clears the current entry.
        EXPECT_EQ(list.removeIf([](const PathList::Entry&) { return false; }), 0u);
        EXPECT_EQ(list.removeIf([](const PathList::Entry&) { return true; }), 2u);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.ItemIndex, -1);
    }
}

TEST(PathList, GivesItsPathsInCollationOrderWithoutSortingItself)
{
    PathList list;
    // collatedPaths sorts a copy: Ć comes after c and before z, not after z as its UTF-8 bytes
    // would place it.
    list.replace({"/d/zeta.tmp", "/d/Ćma.tmp", "/d/alfa.tmp"});
    EXPECT_EQ(list.collatedPaths(), (std::vector<std::string>{"/d/alfa.tmp", "/d/Ćma.tmp", "/d/zeta.tmp"}));
    list.add("/d/cyrk.tmp");
    // /d/Alfa.tmp collates ahead of /d/alfa.tmp, although it was added after it.
    list.add("/d/Alfa.tmp");
    EXPECT_EQ(list.collatedPaths(),
              (std::vector<std::string>{"/d/Alfa.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Ćma.tmp", "/d/zeta.tmp"}));
    // Row 0 in list order is /d/zeta.tmp, the first added, so it leaves the collated order while
    // paths keeps the insertion order.
    list.removeAt(0);
    EXPECT_EQ(list.collatedPaths(),
              (std::vector<std::string>{"/d/Alfa.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Ćma.tmp"}));
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/d/Ćma.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Alfa.tmp"}));
    EXPECT_FALSE(list.sorted());
}

// Keys of removed entries are dropped once they outweigh the rest, and the
// keys left must still place new paths; very long paths make keys larger than
// the chunks keys are kept in.
TEST(PathList, OrdersNewPathsRightAfterMostEntriesWentAndWithVeryLongPaths)
{
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        std::mt19937 random(sorted ? 31 : 32);
        std::vector<std::string> pool = pathPool(random);
        // Paths of 20000 to 70001 characters in pairs one character apart, plus one with two
        // 30000-character parts; all five are added in every round.
        for (const std::size_t length : {20000, 20001, 70000, 70001})
            pool.push_back("/home/ala/" + std::string(length, 'a') + ".tmp");
        pool.push_back("/home/ala/" + std::string(30000, 'b') + "/" + std::string(30000, 'c'));
        PathList list;
        ListModel model;
        if (sorted) {
            list.sort();
            model.sorted = true;
        }
        // Each round adds, then takes most away; the last round only adds.
        for (int round = 0; round < 5; ++round) {
            SCOPED_TRACE(round);
            for (int i = 0; i < 3000; ++i) {
                const std::string& path = pool[random() % pool.size()];
                ASSERT_EQ(list.add(path), model.add(path));
            }
            // The long paths are added each round, after the random ones, so each round places
            // them among a different set of entries.
            for (std::size_t i = pool.size() - 5; i < pool.size(); ++i)
                ASSERT_EQ(list.add(pool[i]), model.add(pool[i]));
            ASSERT_NO_FATAL_FAILURE(expectSame(list, model, pool));
            if (round == 4)
                break;
            // Most go at once, a few more one by one.
            const unsigned keep = random() % 10;
            // Drops every entry whose path length does not end in the digit keep, most of the list
            // at once.
            const auto picked = [keep](const PathList::Entry& e) { return e.path.size() % 10 != keep; };
            std::size_t removed = 0;
            for (std::size_t i = model.entries.size(); i-- > 0;)
                if (picked(model.entries[i])) {
                    model.removeAt(i);
                    ++removed;
                }
            ASSERT_EQ(list.removeIf(picked), removed);
            for (int i = 0; i < 20 && !model.entries.empty(); ++i) {
                const std::size_t at = random() % model.entries.size();
                list.removeAt(at);
                model.removeAt(at);
            }
            ASSERT_NO_FATAL_FAILURE(expectSame(list, model, pool));
        }
    }
}

// A list model over the list: the rows as it last read them. The taken changes
// move these rows as the model's rows would move; rows the changes call new or
// changed are read again, and every other row must still be what the list holds.
class ModelRows {
  public:
    // Applies each change in order, with its positions counted in the rows as the previous change
    // left them, then compares the rows with the list.
    void follow(const PathList& list, const std::vector<ListChange>& changes)
    {
        for (const ListChange& change : changes) {
            const auto first = static_cast<std::ptrdiff_t>(change.first);
            const auto count = static_cast<std::ptrdiff_t>(change.count);
            if (change.kind == ListChange::Kind::Reset) {
                // A Reset carries no position and nothing may come with it; every row is then read
                // anew.
                ASSERT_EQ(changes.size(), 1u) << "a Reset stands alone";
                ASSERT_EQ(change, ListChange{});
                m_rows.assign(list.size(), Row{{}, true});
                continue;
            }
            // A change covering zero rows must never be recorded.
            ASSERT_GT(change.count, 0u) << testing::PrintToString(change);
            if (change.kind == ListChange::Kind::Inserted) {
                // An insertion may start one past the last row, which appends.
                ASSERT_LE(change.first, m_rows.size()) << testing::PrintToString(change);
                m_rows.insert(m_rows.begin() + first, change.count, Row{{}, true});
                continue;
            }
            // Removed and Changed ranges must lie inside the rows as they stand after the earlier
            // changes.
            ASSERT_LE(change.first + change.count, m_rows.size()) << testing::PrintToString(change);
            if (change.kind == ListChange::Kind::Removed)
                m_rows.erase(m_rows.begin() + first, m_rows.begin() + first + count);
            else
                for (auto row = m_rows.begin() + first; row != m_rows.begin() + first + count; ++row)
                    row->readAgain = true;
        }
        // A row not marked for reading must still hold exactly what the list holds, so a change
        // the record left out shows up as a mismatch.
        ASSERT_EQ(m_rows.size(), list.size());
        std::size_t index = 0;
        for (const PathList::Entry& entry : list.entries()) {
            Row& row = m_rows[index];
            if (!row.readAgain) {
                ASSERT_EQ(row.shown.path, entry.path) << index;
                ASSERT_EQ(row.shown.ignored, entry.ignored) << index;
                ASSERT_EQ(row.shown.selected, entry.selected) << index;
            }
            // Every row is refreshed to the list's entry, ready for the next take.
            row = Row{entry, false};
            ++index;
        }
    }

  private:
    struct Row {
        PathList::Entry shown;
        // Set for rows the changes called new or changed, whose old content no longer counts.
        bool readAgain = false;
    };
    std::vector<Row> m_rows;
};

TEST(PathList, RecordsChangesThatTakeAModelFromItsRowsToTheListsRows)
{
    for (const bool sorted : {false, true}) {
        SCOPED_TRACE(sorted ? "sorted" : "unsorted");
        std::mt19937 random(sorted ? 21 : 22);
        const std::vector<std::string> pool = pathPool(random);
        PathList list;
        if (sorted)
            list.sort();
        ModelRows model;
        // Whether the list was read anew since the last take, and at most how
        // many changes were recorded: a Reset needs one or the other.
        bool reset = true;
        // An upper bound on the changes recorded since the last take, counting each touched row
        // once whether or not it joined a neighbour.
        std::size_t recorded = 0;
        std::size_t takes = 0;
        // Lone Resets that only an overflow explains; exactly one is expected, from the quiet
        // stretch.
        std::size_t overflows = 0;
        std::size_t largest = 0;
        for (int step = 0; step < 10000; ++step) {
            // A long stretch with no new content, taken at its end, lets the
            // record reach its limit.
            const bool quiet = step >= 4000 && step <= 7000;
            const unsigned roll = random() % 10000;
            const std::size_t size = list.size();
            // An empty list always gets an add, so the other branches always have a row to pick.
            if (roll < 6000 || size == 0) {
                list.add(pool[random() % pool.size()]);
                ++recorded;
            } else if (roll < 7000) {
                // A few neighbours, taken at one row or going up, as a deletion does.
                const std::size_t count = std::min<std::size_t>(size, 1 + random() % 3);
                // Both orders remove the same block of count rows starting at at: either at the
                // same row each time, or from the block's bottom row upward.
                const std::size_t at = random() % (size - count + 1);
                const bool upward = random() % 2 == 0;
                for (std::size_t i = 0; i < count; ++i)
                    list.removeAt(upward ? at + count - 1 - i : at);
                recorded += count;
            } else if (roll < 9000) {
                const std::size_t at = random() % size;
                if (random() % 2 == 0)
                    list.setIgnored(at, random() % 2 == 0);
                else
                    list.setSelected(at, random() % 2 == 0);
                ++recorded;
            } else if (roll < 9600) {
                // ItemIndex changes are never recorded, so recorded does not grow.
                list.ItemIndex = static_cast<int>(random() % (size + 1)) - 1;
            } else if (roll < 9630) {
                const std::string number = std::to_string(10 + random() % 30) + ".";
                // removeIf returns how many entries it removed, each a row the record may have to
                // name.
                recorded += list.removeIf(
                    [&number](const PathList::Entry& e) { return e.path.find(number) != std::string::npos; });
            } else if (roll < 9680) {
                list.selectAll();
                ++recorded;
            } else if (quiet) {
            } else if (roll < 9700) {
                // A filtered copy, in order or reversed.
                std::vector<std::string> paths;
                for (const PathList::Entry& entry : list.entries())
                    if (random() % 10 != 0)
                        paths.push_back(entry.path);
                if (random() % 2 == 0)
                    std::reverse(paths.begin(), paths.end());
                list.replace(paths);
                // replace, clear and sort record a Reset, so the next take may be a lone Reset
                // without any overflow.
                reset = true;
            } else if (roll < 9704) {
                list.clear();
                reset = true;
            } else if (roll < 9720 && sorted) {
                list.sort();
                reset = true;
            }
            largest = std::max(largest, list.size());
            // Takes happen at random outside the quiet stretch, and also at its edges, 3999 and
            // 7000, and at the end. The take at 7000 closes 3000 steps of adds, removals and marks
            // with no reset, which must overflow.
            if ((!quiet && random() % 40 == 0) || step == 3999 || step == 7000 || step == 9999) {
                const std::vector<ListChange> changes = list.takeChanges();
                // The record never exceeds its limit; past it takeChanges gives one Reset.
                ASSERT_LE(changes.size(), PathList::kMaxPendingChanges) << step;
                if (changes.size() == 1 && changes[0].kind == ListChange::Kind::Reset && !reset) {
                    ASSERT_GT(recorded, PathList::kMaxPendingChanges) << step;
                    ++overflows;
                }
                ASSERT_NO_FATAL_FAILURE(model.follow(list, changes)) << step;
                // Taking empties the record.
                EXPECT_TRUE(list.takeChanges().empty());
                reset = false;
                recorded = 0;
                ++takes;
            }
        }
        EXPECT_GT(takes, 150u);
        EXPECT_EQ(overflows, 1u);
        EXPECT_GT(largest, 1500u);  // leaves split
    }
}

TEST(PathList, RecordsABatchAddedIntoOneBlockAsOneInsertion)
{
    // Builds the paths /name/0.tmp to /name/(count-1).tmp.
    const auto folder = [](const std::string& name, std::size_t count) {
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < count; ++i)
            paths.push_back("/" + name + "/" + std::to_string(i) + ".tmp");
        return paths;
    };
    const auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        bool sorted;
        std::vector<std::string> before;
        ListChange expected;
    };
    const Case cases[] = {
        {"unsorted, empty", false, {}, {ListChange::Kind::Inserted, 0, 1000}},
        {"unsorted, at the end",
         false,
         join(folder("z", 10000), folder("a", 10000)),
         {ListChange::Kind::Inserted, 20000, 1000}},
        {"sorted, empty", true, {}, {ListChange::Kind::Inserted, 0, 1000}},
        {"sorted, at the end", true, folder("a", 20000), {ListChange::Kind::Inserted, 20000, 1000}},
        {"sorted, in the middle",
         true,
         join(folder("a", 10000), folder("z", 10000)),
         {ListChange::Kind::Inserted, 10000, 1000}},
        {"sorted, at the start", true, folder("z", 20000), {ListChange::Kind::Inserted, 0, 1000}},
    };
    // A folder's files in the order a walk finds them: they sort side by side.
    std::vector<std::string> batch = folder("m", 1000);
    // Shuffled with a fixed seed. In a sorted list every /m/ path collates between the /a/ and /z/
    // paths, so each lands inside or at an edge of the block already added. In an unsorted list
    // each is appended. Either way the adds join into one insertion.
    std::shuffle(batch.begin(), batch.end(), std::mt19937(3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathList list;
        if (c.sorted)
            list.sort();
        list.replace(c.before);
        // The Reset from replace is taken and dropped, so the record afterwards holds only the
        // batch.
        list.takeChanges();
        for (const std::string& path : batch)
            list.add(path);
        EXPECT_EQ(list.takeChanges(), (std::vector<ListChange>{c.expected}));
        EXPECT_EQ(list.size(), c.before.size() + batch.size());
    }
}

TEST(PathList, RecordsEachChangeJoinedToTheLastWhereTheyMakeOne)
{
    using Kind = ListChange::Kind;
    // Makes a change that removes, in one removeIf, every entry whose path is in paths.
    const auto pick = [](std::vector<std::string> paths) {
        return [paths](PathList& list) {
            list.removeIf([&paths](const PathList::Entry& e) {
                return std::find(paths.begin(), paths.end(), e.path) != paths.end();
            });
        };
    };
    struct Case {
        const char* name;
        std::function<void(PathList&)> prepare;  // before the record is taken
        std::function<void(PathList&)> change;
        std::vector<ListChange> expected;
    };
    const auto none = [](PathList&) {};
    const Case cases[] = {
        {"removals at one row",
         none,
         [](PathList& l) {
             // r2 and then r3 go from row 2, then r1 from row 1, just in front of them: one
             // removal of rows 1 to 3.
             l.removeAt(2);
             l.removeAt(2);
             l.removeAt(1);
         },
         {{Kind::Removed, 1, 3}}},
        {"removals going up",
         none,
         [](PathList& l) {
             // Row 5 and then row 4 just above it: one run starting at 4.
             l.removeAt(5);
             l.removeAt(4);
         },
         {{Kind::Removed, 4, 2}}},
        {"removals apart",
         none,
         [](PathList& l) {
             // After row 1 goes, row 3 holds r4, which does not touch the first removal, so there
             // are two records.
             l.removeAt(1);
             l.removeAt(3);
         },
         {{Kind::Removed, 1, 1}, {Kind::Removed, 3, 1}}},
        {"removeIf of rows 1, 2 and 5",
         none,
         pick({"/r1", "/r2", "/r5"}),
         {{Kind::Removed, 1, 2}, {Kind::Removed, 3, 1}}},
        {"removeIf of the ends", none, pick({"/r0", "/r7"}), {{Kind::Removed, 0, 1}, {Kind::Removed, 6, 1}}},
        {"removeIf of all",
         none,
         pick({"/r0", "/r1", "/r2", "/r3", "/r4", "/r5", "/r6", "/r7"}),
         {{Kind::Removed, 0, 8}}},
        {"removeIf of none", none, pick({"/x"}), {}},
        {"removeIf joining a removal",
         none,
         [&pick](PathList& l) {
             // Removing row 3 takes r3; r2 then sits at row 2 just above it, so the removeIf joins
             // it into one removal of rows 2 and 3.
             l.removeAt(3);
             pick({"/r2"})(l);
         },
         {{Kind::Removed, 2, 2}}},
        {"marks side by side",
         none,
         [](PathList& l) {
             // Rows 3, 4, 2 and 3 again form one run, rows 2 to 4; marking a row twice adds
             // nothing.
             l.setIgnored(3, true);
             l.setSelected(4, true);
             l.setIgnored(2, true);
             l.setSelected(3, true);
         },
         {{Kind::Changed, 2, 3}}},
        {"marks apart",
         none,
         [](PathList& l) {
             l.setIgnored(1, true);
             l.setSelected(5, true);
         },
         {{Kind::Changed, 1, 1}, {Kind::Changed, 5, 1}}},
        {"marks already so",
         none,
         [](PathList& l) {
             // Setting a mark to the value it already has records nothing.
             l.setIgnored(3, false);
             l.setSelected(3, false);
         },
         {}},
        {"select all", none, [](PathList& l) { l.selectAll(); }, {{Kind::Changed, 0, 8}}},
        {"select all, the ends selected",
         [](PathList& l) {
             // With r0 and r7 already selected, selectAll changes only rows 1 to 6.
             l.setSelected(0, true);
             l.setSelected(7, true);
         },
         [](PathList& l) { l.selectAll(); },
         {{Kind::Changed, 1, 6}}},
        {"select all, all selected",
         [](PathList& l) { l.selectAll(); },
         [](PathList& l) { l.selectAll(); },
         {}},
        {"select all, empty", [](PathList& l) { l.clear(); }, [](PathList& l) { l.selectAll(); }, {}},
        {"the current entry",
         none,
         [](PathList& l) {
             // Moving the current entry is never recorded.
             l.ItemIndex = 3;
             l.ItemIndex = -1;
         },
         {}},
        {"an addition, then a removal",
         none,
         [](PathList& l) {
             // /x is appended at row 8; removing row 0 does not touch it, so the insertion and the
             // removal stay two records.
             l.add("/x");
             l.removeAt(0);
         },
         {{Kind::Inserted, 8, 1}, {Kind::Removed, 0, 1}}},
        {"clear", none, [](PathList& l) { l.clear(); }, {{Kind::Reset}}},
        {"replace", none, [](PathList& l) { l.replace({"/a"}); }, {{Kind::Reset}}},
        {"sort", none, [](PathList& l) { l.sort(); }, {{Kind::Reset}}},
        {"changes before a Reset",
         none,
         [](PathList& l) {
             l.add("/x");
             l.removeAt(0);
             // sort turns everything recorded before it in the same take into one Reset.
             l.sort();
         },
         {{Kind::Reset}}},
        {"changes after a Reset",
         none,
         [](PathList& l) {
             // Changes after a Reset in the same take are covered by it and not recorded on their
             // own.
             l.clear();
             l.add("/x");
             l.add("/y");
             l.setIgnored(0, true);
             l.removeAt(1);
         },
         {{Kind::Reset}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PathList list;
        list.replace({"/r0", "/r1", "/r2", "/r3", "/r4", "/r5", "/r6", "/r7"});
        c.prepare(list);
        // The Reset from the setup's replace, and whatever prepare recorded, is taken away first.
        list.takeChanges();
        c.change(list);
        EXPECT_EQ(list.takeChanges(), c.expected);
        EXPECT_TRUE(list.takeChanges().empty());
    }
}

TEST(PathList, RecordPastItsLimitIsOneResetUntilTaken)
{
    using Kind = ListChange::Kind;
    constexpr std::size_t kLimit = PathList::kMaxPendingChanges;
    std::vector<std::string> paths;
    // 2 * kLimit + 2 rows, enough for kLimit + 1 marks on even rows that never touch each other.
    for (std::size_t i = 0; i < 2 * kLimit + 2; ++i)
        paths.push_back("/r" + std::to_string(i));
    PathList list;
    list.replace(paths);
    list.takeChanges();

    // Every other row: changes that do not join.
    for (std::size_t i = 0; i < kLimit; ++i)
        list.setSelected(2 * i, true);
    // Exactly at the limit, the changes are still listed one by one.
    const std::vector<ListChange> changes = list.takeChanges();
    ASSERT_EQ(changes.size(), kLimit);
    EXPECT_EQ(changes.back(), (ListChange{Kind::Changed, 2 * (kLimit - 1), 1}));

    // kLimit + 1 separate marks, plus an add and a removal, go past the limit: the whole take
    // becomes one Reset.
    for (std::size_t i = 0; i <= kLimit; ++i)
        list.setIgnored(2 * i, true);
    list.add("/x");
    list.removeAt(0);
    EXPECT_EQ(list.takeChanges(), (std::vector<ListChange>{{Kind::Reset}}));
    EXPECT_TRUE(list.takeChanges().empty());

    // One removeIf of many runs, and recording goes on after the take.
    bool every = false;
    // every flips on each call, so rows 0, 2, 4 and so on go: kLimit + 1 runs of one row, again
    // past the limit.
    list.removeIf([&every](const PathList::Entry&) { return every = !every; });
    EXPECT_EQ(list.takeChanges(), (std::vector<ListChange>{{Kind::Reset}}));
    // Recording resumes after the take: in an unsorted list /y is appended at the last row.
    list.add("/y");
    EXPECT_EQ(list.takeChanges(), (std::vector<ListChange>{{Kind::Inserted, list.size() - 1, 1}}));
}

}  // namespace
}  // namespace zmk
