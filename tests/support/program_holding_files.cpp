/*
 * Forks a child that opens or maps the given files and then blocks until the parent closes a pipe.
 * A second pipe reports whether each file was taken.
 */
#ifndef _WIN32

#include "support/program_holding_files.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zmk::test {

ProgramHoldingFiles::ProgramHoldingFiles(const std::vector<std::string>& opened,
                                         const std::vector<std::string>& mapped)
{
    int ready[2];
    int release[2];
    // Without pipes m_child stays -1, so holding() is false and the destructor waits for nothing.
    if (::pipe(ready) != 0 || ::pipe(release) != 0)
        return;
    m_child = ::fork();
    if (m_child == 0) {
        // Only the parent may hold the release pipe's writing end, or it would never close.
        ::close(release[1]);
        ::close(ready[0]);
        bool ok = true;
        for (const std::string& path : opened)
            ok = ::open(path.c_str(), O_RDONLY) >= 0 && ok;
        for (const std::string& path : mapped) {
            const int fd = ::open(path.c_str(), O_RDONLY);
            // One mapped byte holds the file after the descriptor is closed.
            ok = fd >= 0 && ::mmap(nullptr, 1, PROT_READ, MAP_PRIVATE, fd, 0) != MAP_FAILED && ok;
            ::close(fd);
        }
        const char answer = ok ? 'y' : 'n';
        (void)!::write(ready[1], &answer, 1);
        char end;
        (void)!::read(release[0], &end, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    m_release = release[1];
    char answer = 'n';
    // A failed fork (-1) or a closed pipe leaves holding false.
    m_holding = m_child > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
    ::close(ready[0]);
}

ProgramHoldingFiles::~ProgramHoldingFiles()
{
    // Closing the release end wakes the child; waitpid then reaps it.
    if (m_release >= 0)
        ::close(m_release);
    if (m_child > 0)
        ::waitpid(m_child, nullptr, 0);
}

}  // namespace zmk::test

#endif
