// zamiatek-cli: the cleaner's core for scripts, tests and benchmarks.
#include <cstdio>
#include <cstring>

#include "cli/commands.h"

namespace {

void printUsage(std::FILE* out)
{
    std::fputs(
        "usage: zamiatek-cli COMMAND [ARGUMENTS]\n"
        "\n"
        "commands:\n"
        "  scan      find junk files under a folder with the masks of a scan mode\n"
        "  clean     find junk files under a folder, back them up, delete them and\n"
        "            write the cleaning log (a dry run unless --yes is given)\n"
        "  archive   create, list, inspect, restore and test backup archives (.zmb)\n"
        "\n"
        "'zamiatek-cli COMMAND --help' describes a command.\n",
        out);
}

}  // namespace

int main(int argc, char** argv)
{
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
    std::fprintf(stderr, "zamiatek-cli: unknown command '%s'\n", command);
    printUsage(stderr);
    return 2;
}
