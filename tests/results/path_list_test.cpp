#include "main/results/path_list.h"

#include <algorithm>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "common/collation.h"
#include "common/paths.h"

namespace zmk {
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
    list.removeAt(0);
    EXPECT_TRUE(list.contains("/a/x.tmp"));
    list.removeAt(0);
    EXPECT_FALSE(list.contains("/a/x.tmp"));
    list.replace({"/c/1", "/c/2"});
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/c/1", "/c/2"}));
    EXPECT_FALSE(list.contains("/b/y.tmp"));
    EXPECT_EQ(list.ItemIndex, -1);
}

TEST(PathList, ASortedListStaysSortedAndTheCurrentEntryFollowsItsPath)
{
    PathList list;
    list.replace({"/z.tmp", "/b.tmp", "/M.tmp"});
    list.ItemIndex = 0;
    list.add("/a.tmp");
    EXPECT_EQ(list.ItemIndex, 0);  // appended after it
    list.sort();
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/a.tmp", "/b.tmp", "/M.tmp", "/z.tmp"}));
    list.ItemIndex = 2;
    EXPECT_EQ(list.add("/c.tmp"), 2u);
    EXPECT_EQ(*list.currentPath(), "/M.tmp");
    list.removeAt(3);
    EXPECT_EQ(*list.currentPath(), "/z.tmp");  // the current entry was removed: the last one takes its place
    list.replace({"/y", "/x"});
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/x", "/y"}));
}

// The list as it was first written, a plain vector, for the list to agree with
// through long runs of random changes.
struct ListModel {
    std::vector<PathList::Entry> entries;
    bool sorted = false;
    int current = -1;

    std::size_t add(const std::string& path)
    {
        auto place = entries.end();
        if (sorted)
            place = std::upper_bound(entries.begin(), entries.end(), path,
                                     [](const std::string& text, const PathList::Entry& e) { return collatesBefore(text, e.path); });
        const auto position = static_cast<std::size_t>(place - entries.begin());
        entries.insert(place, PathList::Entry{path});
        if (current >= static_cast<int>(position))
            ++current;
        return position;
    }

    void removeAt(std::size_t position)
    {
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position));
        if (current > static_cast<int>(position))
            --current;
        else if (current == static_cast<int>(position))
            current = std::min<int>(current, static_cast<int>(entries.size()) - 1);
    }

    void sortEntries()
    {
        std::stable_sort(entries.begin(), entries.end(),
                         [](const PathList::Entry& a, const PathList::Entry& b) { return collatesBefore(a.path, b.path); });
    }
};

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
    std::unordered_set<std::string> listed;
    for (const PathList::Entry& entry : model.entries)
        listed.insert(pathComparisonKey(entry.path));
    for (std::size_t i = 0; i < pool.size(); i += 7)
        ASSERT_EQ(list.contains(pool[i]), listed.count(pathComparisonKey(pool[i])) != 0) << pool[i];

    std::vector<std::string> collated;
    for (const PathList::Entry& entry : model.entries)
        collated.push_back(entry.path);
    std::stable_sort(collated.begin(), collated.end(), collatesBefore);
    ASSERT_EQ(list.collatedPaths(), collated);
}

TEST(PathList, AgreesWithAPlainVectorThroughRandomChanges)
{
    for (const bool sortEarly : {false, true}) {
        SCOPED_TRACE(sortEarly ? "sorted from the start" : "sorted half way");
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
            const unsigned roll = random() % 1000;
            const bool shrinking = step >= 8000 && step < 11000;
            if (roll < (shrinking ? 20u : 800u)) {
                const std::string& path = pool[random() % pool.size()];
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
                const std::string number = std::to_string(10 + random() % 30) + ".";
                const auto picked = [&number](const PathList::Entry& e) { return e.path.find(number) != std::string::npos; };
                std::size_t removed = 0;
                for (std::size_t i = model.entries.size(); i-- > 0;)
                    if (picked(model.entries[i])) {
                        model.removeAt(i);
                        ++removed;
                    }
                ASSERT_EQ(list.removeIf(picked), removed);
            } else {
                // New content: a filtered copy, in order, or the reverse.
                std::vector<std::string> paths;
                for (const PathList::Entry& entry : model.entries)
                    if (random() % 32 != 0)
                        paths.push_back(entry.path);
                if (random() % 2 == 0)
                    std::reverse(paths.begin(), paths.end());
                list.replace(paths);
                model.entries.clear();
                for (const std::string& path : paths)
                    model.entries.push_back(PathList::Entry{path});
                if (model.sorted)
                    model.sortEntries();
                model.current = -1;
            }
            if (step == 4000 && !sortEarly) {
                list.sort();
                model.sorted = true;
                model.sortEntries();
                model.current = -1;
            }
            largest = std::max(largest, model.entries.size());
            if (step % 500 == 0 || step == 11999) {
                ASSERT_NO_FATAL_FAILURE(expectSame(list, model, pool)) << step;
            }
        }
        EXPECT_TRUE(list.sorted());
        EXPECT_GT(largest, 2500u);
    }
}

TEST(PathList, RemoveIfTakesManyEntriesAtOnceAndKeepsTheRest)
{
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
        list.setIgnored(0, true);
        list.setIgnored(2, true);
        list.setIgnored(4, true);
        list.setSelected(3, true);
        list.ItemIndex = c.current;
        EXPECT_EQ(list.removeIf([](const PathList::Entry& e) { return e.ignored; }), 3u);
        EXPECT_EQ(list.paths(), (std::vector<std::string>{"/b", "/d"}));
        EXPECT_FALSE(list.entries()[0].selected);
        EXPECT_TRUE(list.entries()[1].selected);
        EXPECT_EQ(list.ItemIndex, c.expectedCurrent);
        EXPECT_FALSE(list.contains("/c"));
        EXPECT_TRUE(list.contains("/d"));
        EXPECT_EQ(list.removeIf([](const PathList::Entry&) { return false; }), 0u);
        EXPECT_EQ(list.removeIf([](const PathList::Entry&) { return true; }), 2u);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(list.ItemIndex, -1);
    }
}

TEST(PathList, GivesItsPathsInCollationOrderWithoutSortingItself)
{
    PathList list;
    list.replace({"/d/zeta.tmp", "/d/Ćma.tmp", "/d/alfa.tmp"});
    EXPECT_EQ(list.collatedPaths(), (std::vector<std::string>{"/d/alfa.tmp", "/d/Ćma.tmp", "/d/zeta.tmp"}));
    list.add("/d/cyrk.tmp");
    list.add("/d/Alfa.tmp");
    EXPECT_EQ(list.collatedPaths(),
              (std::vector<std::string>{"/d/Alfa.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Ćma.tmp", "/d/zeta.tmp"}));
    list.removeAt(0);
    EXPECT_EQ(list.collatedPaths(),
              (std::vector<std::string>{"/d/Alfa.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Ćma.tmp"}));
    EXPECT_EQ(list.paths(), (std::vector<std::string>{"/d/Ćma.tmp", "/d/alfa.tmp", "/d/cyrk.tmp", "/d/Alfa.tmp"}));
    EXPECT_FALSE(list.sorted());
}

}  // namespace
}  // namespace zmk
