#pragma once

#ifndef _WIN32

#include <string>
#include <vector>

#include <sys/types.h>

namespace zmk::test {

// Another program, as a child process, that holds files open (opened) or has
// them mapped with their descriptors closed again (mapped), until it is
// destroyed: a compiler writing its output, a browser with its cache mapped.
class ProgramHoldingFiles {
  public:
    ProgramHoldingFiles(const std::vector<std::string>& opened, const std::vector<std::string>& mapped);
    ~ProgramHoldingFiles();
    ProgramHoldingFiles(const ProgramHoldingFiles&) = delete;
    ProgramHoldingFiles& operator=(const ProgramHoldingFiles&) = delete;

    // Did the program take hold of every file?
    bool holding() const { return m_holding; }

  private:
    pid_t m_child = -1;
    int m_release = -1;
    bool m_holding = false;
};

}  // namespace zmk::test

#endif
