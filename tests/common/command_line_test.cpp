/*
 * Checks that commandLineArguments returns the program first and each argument as UTF-8: elsewhere
 * argv as given, on Windows the process's own wide command line.
 */
#include "common/command_line.h"

#include <gtest/gtest.h>

namespace zmk {
namespace {

TEST(CommandLine, ArgumentsArriveAsUtf8WithTheProgramFirst)
{
    char program[] = "zamiatek-cli";
    char argument[] = "\xc5\xbc\xc3\xb3\xc5\x82w";
    char* argv[] = {program, argument, nullptr};
    const std::vector<std::string> arguments = commandLineArguments(2, argv);
    ASSERT_FALSE(arguments.empty());
#ifdef _WIN32
    // The test program's own command line, read wide.
    EXPECT_NE(arguments[0].find("zmk_tests"), std::string::npos) << arguments[0];
#else
    EXPECT_EQ(arguments, (std::vector<std::string>{"zamiatek-cli", "żółw"}));
#endif
}

}  // namespace
}  // namespace zmk
