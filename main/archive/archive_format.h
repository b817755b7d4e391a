#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zmk::archive {

// Every block holds at most this many bytes of file data, and no stored
// block is longer.
constexpr std::size_t kBlockSize = 16384;
// A volume takes a further block only while it is this far below its limit.
constexpr std::int32_t kVolumeReserve = 16484;
// The smallest volume limit that lets every volume take a block: a
// continuation volume opens with the stream magic before its first block.
constexpr std::int32_t kMinVolumeSize = kVolumeReserve + 4 + 1;
// Names longer than this come only from damaged archives.
constexpr std::int32_t kMaxNameLength = 32768;

// The four bytes that open every entry stream: "EC2" and a zero byte.
constexpr unsigned char kStreamMagic[4] = {0x45, 0x43, 0x32, 0x00};

constexpr std::string_view kIdListName = "FILE:LIST";
constexpr std::string_view kVolumeMarkerPrefix = "NEXT:DISK";
constexpr std::int32_t kVolumeMarkerLength = 12;

// The archive name that means the caller's stream instead of a file.
constexpr std::string_view kStreamName = ":STREAM";

inline void putInt32(unsigned char* out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    out[0] = static_cast<unsigned char>(bits);
    out[1] = static_cast<unsigned char>(bits >> 8);
    out[2] = static_cast<unsigned char>(bits >> 16);
    out[3] = static_cast<unsigned char>(bits >> 24);
}

inline std::int32_t getInt32(const unsigned char* in)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8) |
                               (static_cast<std::uint32_t>(in[2]) << 16) |
                               (static_cast<std::uint32_t>(in[3]) << 24);
    return static_cast<std::int32_t>(bits);
}

}  // namespace zmk::archive
