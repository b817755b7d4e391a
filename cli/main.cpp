// zamiatek-cli: the cleaner's core for scripts, tests and benchmarks.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "common/console_text.h"
#include "common/command_line.h"

namespace {

// Shared by the help request, which writes to standard output, and the usage errors, which write
// to standard error.
void printUsage(std::FILE* out)
{
    zmk::writeText(out,
                        "usage: zamiatek-cli COMMAND [ARGUMENTS]\n"
                        "\n"
                        "commands:\n"
                        "  scan      find junk files under a folder with the masks of a scan mode\n"
                        "  clean     find junk files under a folder, back them up, delete them and\n"
                        "            write the cleaning log (a dry run unless --yes is given)\n"
                        "  archive   create, list, inspect, restore and test backup archives (.zmb)\n"
                        "\n"
                        "'zamiatek-cli COMMAND --help' describes a command.\n"
                        "\n"
                        "Names and messages are written as UTF-8 when the output goes to a file or a\n"
                        "pipe; on a Windows console they appear as its own characters.\n");
}

// Dispatches on argv[1] and hands each command only the arguments after its name: "zamiatek-cli
// scan /tmp --mode spyware" gives runScanCommand argc 3, with argv[0] "/tmp".
int run(int argc, char** argv)
{
    // No command at all is a usage error with exit code 2, the same as an unknown one; only a help
    // request exits 0.
    if (argc < 2) {
        printUsage(stderr);
        return 2;
    }
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0 ||
        std::strcmp(command, "help") == 0) {
        printUsage(stdout);
        return 0;
    }
    if (std::strcmp(command, "scan") == 0)
        return zmk::cli::runScanCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "clean") == 0)
        return zmk::cli::runCleanCommand(argc - 2, argv + 2);
    if (std::strcmp(command, "archive") == 0)
        return zmk::cli::runArchiveCommand(argc - 2, argv + 2);
    zmk::printText(stderr, "zamiatek-cli: unknown command '%s'\n", command);
    printUsage(stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    // Windows gives argv in the ANSI code page; every command reads UTF-8.
    std::vector<std::string> arguments = zmk::commandLineArguments(argc, argv);
    // The pointers point into the strings of `arguments`, which must outlive run(); the trailing
    // nullptr keeps argv[argc] null, as in main's own argv.
    std::vector<char*> pointers;
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    const int exitCode = run(static_cast<int>(arguments.size()), pointers.data());
    // Output that never arrived is no success, whatever the command did.
    errno = 0;  // names the cause when the last flush is what fails
    // A failed write to standard output turns exit code 0 into 1 but keeps a command's own nonzero
    // code, so a usage error's 2 stays 2.
    if (!zmk::standardOutputWritten()) {
        // errno is saved before printText can change it; it stays 0 when the failure set none, and
        // then no cause is printed.
        const int error = errno;
        zmk::printText(stderr, "zamiatek-cli: cannot write to standard output%s%s\n",
                            error != 0 ? ": " : "", error != 0 ? std::strerror(error) : "");
        return exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}
