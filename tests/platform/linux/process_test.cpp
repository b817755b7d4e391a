/*
 * Runs real programs through runAndWait, spawnDetached and findInPath. printf wraps each argument
 * in brackets, which shows that spaces, $, ; and quotes reach the program unchanged, with no shell
 * splitting them.
 */
#include "platform/linux/process.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(Process, ArgumentsArriveWholeAndAreNeverInterpreted)
{
    std::string output;
    auto code = runAndWait("printf", {"[%s]", "two words", "$HOME", "a;b", "`x`", "\"q\""}, &output);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(output, "[two words][$HOME][a;b][`x`][\"q\"]");
}

TEST(Process, ExitCodesAndMissingPrograms)
{
    EXPECT_EQ(runAndWait("sh", {"-c", "exit 3"}), 3);
    // A program that cannot be started yields nullopt, not an exit code.
    EXPECT_EQ(runAndWait("/no/such/program", {}), std::nullopt);
    EXPECT_FALSE(spawnDetached("no-such-program-zmk", {}));
    EXPECT_TRUE(spawnDetached("true", {}));
    EXPECT_FALSE(findInPath("sh").empty());
    EXPECT_TRUE(findInPath("no-such-program-zmk").empty());
}

}  // namespace
}  // namespace zmk
