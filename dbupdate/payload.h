#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zmk::dbupdate {

// The database an installer carries: the installer program's own bytes with
// the payload appended to them.
//
//   installer = program | record... | trailer
//   record    = name length (u32) | name (UTF-8) | size (u64) | the file's bytes
//   trailer   = payload offset (u64) | record count (u32) | CRC-32 (u32) | "ZMKBAZA1"
//
// Integers are little-endian. The payload offset is where the first record
// starts, counted from the start of the installer. The CRC-32 (zlib's) covers
// everything from the first record up to the CRC itself, so the offset and the
// count are checked with the records. The trailer ends the file, so an
// installer finds its payload from its end whatever the program's size.
inline constexpr std::string_view kPayloadMagic = "ZMKBAZA1";
inline constexpr std::size_t kTrailerSize = 8 + 4 + 4 + kPayloadMagic.size();

struct PayloadFile {
    std::string name;
    std::string bytes;

    bool operator==(const PayloadFile&) const = default;
};

enum class PayloadState {
    Valid,
    Missing,  // no trailer at the end: a program without a database
    Damaged,  // a trailer whose payload does not read back whole
};

struct PayloadReading {
    PayloadState state = PayloadState::Missing;
    std::vector<PayloadFile> files;
    // Where the program part ends: the payload offset, or the whole size when
    // the installer carries no payload.
    std::uint64_t programSize = 0;
    // Why the payload was refused, in Polish for the installer's log.
    std::string error;
};

// Reads the payload back from the bytes of an installer.
PayloadReading readPayload(std::string_view installer);

// The payload of the files (records and trailer) for a program of programSize bytes.
std::string encodePayload(const std::vector<PayloadFile>& files, std::uint64_t programSize);

struct PackedInstaller {
    std::string bytes;
    std::string error;  // empty when packed
};

// The stub's program followed by the payload of the files. A stub that already
// carries a payload gives only its program part, so that an installer can be
// packed from another one; a stub with a damaged payload, a name that is not
// a plain file name and two files of one name (without case) are refused.
PackedInstaller packInstaller(std::string_view stub, const std::vector<PayloadFile>& files);

}  // namespace zmk::dbupdate
