/*
 * Checks that arguments survive the trip from the program's own quoting to the Windows parser.
 * quoteArgument is compared with fixed quoted forms, and buildCommandLine's output is split back
 * with CommandLineToArgvW. startProgram is tested by relaunching this very test binary, filtered
 * to the WindowsShellChild test. The parent passes the child an output file through an environment
 * variable, the child writes the arguments it received there, and the parent polls for the file. A
 * last test expects false when starting or opening paths that do not exist.
 */
#include "platform/windows/windows_shell.h"

#include <windows.h>

#include <shellapi.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/wide_text.h"
#include "platform/windows/command_line.h"

namespace zmk {
namespace {

// Arguments that the quoting must carry through the C runtime's parser.
const std::vector<std::string> kAwkwardArguments = {
    "plain",
    "two words",
    "a\"b",
    "C:\\path with\\",
    "",
    "trailing\\",
    "\\\\server\\share\\",
    "a\\\\\"b",
    "\"quoted\"",
    "tab\there",
    "Zażółć gęślą jaźń",
    "--flag=x y",
};

// The arguments as CommandLineToArgvW splits the command line, the program first.
std::vector<std::string> splitCommandLine(const std::wstring& commandLine)
{
    // The array and its strings come back as one allocation, released by the single LocalFree
    // below. Each entry is turned from UTF-16 into UTF-8 with narrow.
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::string> result;
    for (int i = 0; i < count; ++i) {
        result.push_back(narrow(arguments[i]));
    }
    LocalFree(arguments);
    return result;
}

// Backslashes are doubled only before a quote or before the closing quote an argument gets.
// "trailing\" stays as it is because it is not wrapped, while "c:\path with\" gains a second
// backslash before its closing quote. One backslash before a quote becomes three: two for the
// backslash, one escaping the quote. Arguments that are empty or hold a space or tab are wrapped
// in quotes.
TEST(CommandLineTest, QuotesOnlyWhatNeedsIt)
{
    const struct {
        std::string argument;
        std::string quoted;
    } cases[] = {
        {"plain", "plain"},
        {"a b", "\"a b\""},
        {"a\"b", "a\\\"b"},
        {"c:\\path with\\", "\"c:\\path with\\\\\""},
        {"", "\"\""},
        {"trailing\\", "trailing\\"},
        {"a\\\\b", "a\\\\b"},
        {"a\\\"b", "a\\\\\\\"b"},
        {"tab\there", "\"tab\there\""},
        {"\\\\server\\share", "\\\\server\\share"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(win::quoteArgument(c.argument), c.quoted) << c.argument;
    }
}

TEST(CommandLineTest, SystemParserGivesTheArgumentsBack)
{
    const std::string program = "C:\\Program Files\\Zamiatek\\zamiatek.exe";
    // The split includes the program itself, so the expected list starts with the path, which
    // holds a space and so must be quoted too.
    std::vector<std::string> expected = {program};
    expected.insert(expected.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());

    const std::string commandLine = win::buildCommandLine(program, kAwkwardArguments);

    // widen turns the UTF-8 command line into UTF-16 for the system parser. The whole line is
    // printed on failure.
    EXPECT_EQ(splitCommandLine(widen(commandLine)), expected) << commandLine;
}

// The variable both names the output file and marks the process as the child. The parent sets it
// only around the call to startProgram.
constexpr const wchar_t* kChildOutputVariable = L"ZMK_SHELL_CHILD_OUTPUT";

// Does its work only when started by StartProgramPassesArgumentsUnchanged: it
// writes the arguments it received, NUL-separated, to the file named by the
// variable.
TEST(WindowsShellChild, WritesItsArguments)
{
    wchar_t output[MAX_PATH];
    // A return of 0 means the variable is unset, so in an ordinary test run this test is skipped.
    if (GetEnvironmentVariableW(kChildOutputVariable, output, MAX_PATH) == 0) {
        GTEST_SKIP() << "runs only as a child of the startProgram test";
    }
    std::string content;
    // GetCommandLineW gives the raw line the child was started with, so the same system parser the
    // real program uses checks what arrived.
    for (const auto& argument : splitCommandLine(GetCommandLineW())) {
        content += argument + '\0';
    }
    const std::filesystem::path target(output);
    // The content is written to a side file and then renamed into place. The parent polls only for
    // the target's existence, so it never reads a half-written file.
    const std::filesystem::path partial = target.wstring() + L".part";
    // Binary mode keeps the NUL separators and UTF-8 bytes unchanged. The temporary stream closes
    // at the end of the statement, before the rename.
    std::ofstream(partial, std::ios::binary) << content;
    std::filesystem::rename(partial, target);
}

TEST(WindowsShellTest, StartProgramPassesArgumentsUnchanged)
{
    wchar_t self[MAX_PATH];
    // This executable's own path, so the child is the test binary itself. A return of 0 means the
    // call failed.
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    std::random_device random;
    // A random number in the name keeps concurrent runs from sharing one output file.
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("zmk-child-" + std::to_string(random()) + ".txt");
    // The filter makes the child run only the WindowsShellChild test. The awkward arguments follow
    // it.
    std::vector<std::string> arguments = {"--gtest_filter=WindowsShellChild.*"};
    arguments.insert(arguments.end(), kAwkwardArguments.begin(), kAwkwardArguments.end());

    // The child reads this variable from the environment it gets from this process. It is cleared
    // right after the start, whether or not the start succeeded.
    SetEnvironmentVariableW(kChildOutputVariable, output.c_str());
    const bool started = WindowsShell().startProgram(narrow(self), arguments);
    SetEnvironmentVariableW(kChildOutputVariable, nullptr);
    ASSERT_TRUE(started);

    // The child is not waited for by startProgram; give it a generous while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Polls every 50 ms. If 60 s pass without the file, content reads empty and the comparison
    // below fails instead of the test hanging.
    while (!std::filesystem::exists(output) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(output, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(in), {}};
    // The stream is closed first so the file is no longer held open when it is removed.
    in.close();
    std::filesystem::remove(output);

    // The child's first argument is the program path, so the expected content is that path and
    // then each argument, each ending in a NUL.
    std::string expected = narrow(self) + '\0';
    for (const auto& argument : arguments) {
        expected += argument + '\0';
    }
    EXPECT_EQ(content, expected);
}

TEST(WindowsShellTest, MissingProgramsAndDocumentsFail)
{
    // Every call gets a path inside a folder that does not exist and must report failure.
    WindowsShell shell;
    EXPECT_FALSE(shell.startProgram("C:\\no such folder\\no-such-program.exe", {"x"}));
    EXPECT_FALSE(shell.openDocument("C:\\no such folder\\no-such-document.txt"));
    EXPECT_FALSE(shell.openDocumentShown("C:\\no such folder\\no-such-document.txt", WindowShow::Maximised));
}

}  // namespace
}  // namespace zmk
