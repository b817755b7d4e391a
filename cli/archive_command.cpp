// Placeholder until the archive engine's command lands.
#include <cstdio>

#include "cli/commands.h"

namespace zmk::cli {

int runArchiveCommand(int, char**)
{
    std::fputs("zamiatek-cli archive: not available yet\n", stderr);
    return 2;
}

}  // namespace zmk::cli
