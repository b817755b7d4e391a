#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/file_system.h"

namespace zmk {

enum TOptionsKind {
    okIncludeSubfolder,
    okLookForReadOnlyFile,
    okLookForHiddenFile,
    okLookForSystemFile,
    okLookForDirectory,
    okLookForArchiveFile,
    okLookForAnyFile,
};

enum TFilterKind { fkFilterOnDate, fkFilterOnSize };
enum TDateFilterAccessKind { dfakCreatedFiles, dfakModifiedFiles, dfakOpenedFiles, dfakAnyFiles };
enum TDateFilterKind { dfkBetween, dfkBefore, dfkAfter, dfkSame };
enum TSizeFilterKind { sfkSmallerOrEqualTo, sfkBiggerOrEqualTo };

// A set of enumeration members, as the component's set properties are.
template <typename Kind>
class EnumSet {
  public:
    constexpr EnumSet() = default;
    constexpr EnumSet(std::initializer_list<Kind> kinds)
    {
        for (Kind kind : kinds)
            include(kind);
    }
    constexpr bool contains(Kind kind) const { return (m_bits >> static_cast<unsigned>(kind)) & 1u; }
    constexpr void include(Kind kind) { m_bits |= 1u << static_cast<unsigned>(kind); }
    constexpr void exclude(Kind kind) { m_bits &= ~(1u << static_cast<unsigned>(kind)); }
    constexpr void set(Kind kind, bool on) { on ? include(kind) : exclude(kind); }
    constexpr bool operator==(const EnumSet&) const = default;

  private:
    unsigned m_bits = 0;
};

using TOptions = EnumSet<TOptionsKind>;
using TFilter = EnumSet<TFilterKind>;

inline constexpr TOptions kAllOptions{okIncludeSubfolder,  okLookForReadOnlyFile, okLookForHiddenFile,
                                      okLookForSystemFile, okLookForDirectory,    okLookForArchiveFile,
                                      okLookForAnyFile};

// Year, month, day of week, day, hour, minute, second, millisecond; local time.
struct CalendarTime {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t dayOfWeek = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;
    std::uint16_t millisecond = 0;
    bool operator==(const CalendarTime&) const = default;
};

// One reported directory entry. Size is 64-bit: files of 2 GiB and more keep
// their true size.
struct TFileInformations {
    std::string Name;
    std::string Path;  // the folder, always ending with a separator
    std::uint32_t Attr = 0;
    std::int64_t Size = 0;
    CalendarTime CreationTime;
    CalendarTime LastAccessTime;
    CalendarTime LastWriteTime;
    // The file as the walk listed it (size, date as the file system keeps it,
    // identity, change time), for a cleaning's check that it is unchanged.
    SeenFile Seen;
    bool IsSymbolicLink = false;  // a link to a file, reported as the file it names

    std::string fullPath() const { return Path + Name; }
    bool isFolder() const { return (Attr & faDirectory) != 0; }
};

struct TStatistics {
    std::int64_t FilesFound = 0;
    std::int64_t FoldersWithFiles = 0;
    std::int64_t FoldersFound = 0;
    std::int64_t ElapsedMs = 0;
    bool operator==(const TStatistics&) const = default;
};

}  // namespace zmk
