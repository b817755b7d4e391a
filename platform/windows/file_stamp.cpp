/*
 * Builds a SeenFile from an open handle's information by joining the split 32-bit halves, then
 * adds the change time from a second query on the same handle.
 */
#include "platform/windows/file_stamp.h"

#include "platform/windows/file_time.h"

namespace zmk::win {

SeenFile seenFileOf(HANDLE file, const BY_HANDLE_FILE_INFORMATION& info)
{
    SeenFile seen;
    seen.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    seen.lastWriteTime = fromFileTime(info.ftLastWriteTime);
    seen.device = info.dwVolumeSerialNumber;
    seen.fileIndex = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    FILE_BASIC_INFO basic{};
    if (GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic)) {
        FILETIME changed;
        // ChangeTime is split into FILETIME halves so that fromFileTime converts it like the other
        // times; if the query fails, changeTime keeps its default.
        changed.dwLowDateTime = static_cast<DWORD>(basic.ChangeTime.QuadPart);
        changed.dwHighDateTime = static_cast<DWORD>(basic.ChangeTime.QuadPart >> 32);
        seen.changeTime = fromFileTime(changed);
    }
    return seen;
}

}  // namespace zmk::win
