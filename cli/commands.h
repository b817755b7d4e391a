#pragma once

namespace zmk::cli {

// Each command takes the arguments after its own name and returns the exit code.
int runScanCommand(int argc, char** argv);
int runArchiveCommand(int argc, char** argv);
int runCleanCommand(int argc, char** argv);

}  // namespace zmk::cli
