/*
 * Sets only the modification time through utimensat, passing UTIME_OMIT so that the access time
 * stays as it is.
 */
#include "platform/linux/file_time.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace zmk {

bool setLastWriteTimeAt(int dirFd, const char* name, FileTime time, int flags)
{
    using namespace std::chrono;
    const auto sinceEpoch = time.time_since_epoch();
    // floor keeps the nanosecond part within 0 to 999999999 for negative times too: -1.5 s gives
    // -2 s and 500000000 ns.
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(wholeSeconds.count());
    times[1].tv_nsec = static_cast<long>(duration_cast<nanoseconds>(sinceEpoch - wholeSeconds).count());
    return ::utimensat(dirFd, name, times, flags) == 0;
}

}  // namespace zmk
