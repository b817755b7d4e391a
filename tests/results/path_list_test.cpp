#include "main/results/path_list.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace zmk
