#pragma once

#include <string>
#include <vector>

namespace zmk {

// The program's arguments as UTF-8, its own name first. On Windows they are
// read from the wide command line, so that any name a user types arrives
// whole whatever the ANSI code page; elsewhere they are argv as it is.
std::vector<std::string> commandLineArguments(int argc, char** argv);

}  // namespace zmk
