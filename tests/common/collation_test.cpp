#include "common/collation.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(Collation, SortsWithoutCaseAndWithPolishLettersAfterTheirBase)
{
    std::vector<std::string> words{"żaba", "Zebra", "ćma",   "cyrk",   "Łódź", "lody",
                                   "mama", "ąb",    "az",    "B",      "a",    "*.tmp",
                                   "~*.*", "śruba", "szafa", "ósemka", "owca", "pies"};
    std::sort(words.begin(), words.end(), collatesBefore);
    EXPECT_EQ(words, (std::vector<std::string>{"*.tmp", "a", "az", "ąb", "B", "cyrk", "ćma", "lody", "Łódź",
                                               "mama", "owca", "ósemka", "pies", "szafa", "śruba", "Zebra",
                                               "żaba", "~*.*"}));
}

TEST(Collation, IsATotalOrder)
{
    EXPECT_TRUE(collatesBefore("TMP", "tmp"));  // equal without case: the exact text decides
    EXPECT_FALSE(collatesBefore("tmp", "TMP"));
    EXPECT_FALSE(collatesBefore("tmp", "tmp"));
    EXPECT_TRUE(collatesBefore("", "a"));
}

}  // namespace
}  // namespace zmk
