#include "main/archive/block_codec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "main/archive/archive_format.h"

namespace zmk::archive {

namespace {

constexpr std::size_t kSmallestProbed = 4096;
constexpr std::size_t kSampleSlices = 4;
constexpr std::size_t kSliceSize = 1024;
// Entropy (bits a byte) above which the byte values alone do not make a piece
// smaller: random bytes measure about 7.95 in a 4 KiB sample, text about 4.5
// to 5.5, and bytes at 7.9 would win under 1 % through Huffman codes, less than
// a block's code tables take.
constexpr double kIncompressibleBits = 7.9;
// Repeats of four bytes in random data are chance: one in 2^32 a pair. A
// piece where one in kRepeatShare of the chosen positions repeats an earlier
// one holds strings that deflate would find.
constexpr std::size_t kRepeatShare = 16;

std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The entropy of the byte values in four slices spread over the piece.
double sampleEntropyBits(const unsigned char* piece, std::size_t size)
{
    // Four counters per value break the dependency between neighbouring bytes.
    std::array<std::array<std::uint32_t, 256>, 4> counts{};
    for (std::size_t slice = 0; slice < kSampleSlices; ++slice) {
        const unsigned char* p = piece + slice * (size - kSliceSize) / (kSampleSlices - 1);
        for (std::size_t i = 0; i < kSliceSize; i += 4) {
            ++counts[0][p[i]];
            ++counts[1][p[i + 1]];
            ++counts[2][p[i + 2]];
            ++counts[3][p[i + 3]];
        }
    }
    double bits = 0;
    const double total = static_cast<double>(kSampleSlices * kSliceSize);
    for (std::size_t value = 0; value < 256; ++value) {
        const std::uint32_t count = counts[0][value] + counts[1][value] + counts[2][value] + counts[3][value];
        if (count != 0)
            bits -= count * std::log2(count / total);
    }
    return bits / total;
}

// Whether the piece repeats strings of four bytes. Only positions whose four
// bytes hash to one value in 32 are looked at: the choice depends on the bytes
// alone, so both copies of a repeated string have the same positions chosen.
bool hasRepeats(const unsigned char* piece, std::size_t size)
{
    constexpr std::uint32_t kMultiplier = 2654435761u;
    constexpr std::uint16_t kEmpty = 0xffff;
    std::array<std::uint16_t, 1024> lastSeen;
    lastSeen.fill(kEmpty);
    std::size_t chosen = 0;
    std::size_t repeats = 0;
    for (std::size_t i = 0; i + 4 <= size; ++i) {
        const std::uint32_t value = load32(piece + i);
        const std::uint32_t hash = value * kMultiplier;
        if ((hash >> 27) != 0)
            continue;
        ++chosen;
        std::uint16_t& slot = lastSeen[(hash >> 17) & 1023];
        if (slot != kEmpty && load32(piece + slot) == value)
            ++repeats;
        slot = static_cast<std::uint16_t>(i);
    }
    return repeats * kRepeatShare >= chosen;
}

}  // namespace

std::size_t compressedRoom(std::size_t pieceSize, bool compressing)
{
    return compressing && pieceSize > 0 ? std::min(pieceSize - 1, kBlockSize) : kBlockSize;
}

bool looksIncompressible(const unsigned char* piece, std::size_t size)
{
    static_assert(kBlockSize <= 0xffff, "positions of a piece fit into 16 bits");
    if (size < kSmallestProbed || size > kBlockSize)
        return false;
    if (sampleEntropyBits(piece, size) < kIncompressibleBits)
        return false;
    return !hasRepeats(piece, size);
}

int zlibLevelOf(int compressionLevelOrdinal)
{
    constexpr int kLevels[] = {1, 0, Z_DEFAULT_COMPRESSION, 9};
    // An ordinal outside the enumeration gets a level zlib refuses: error 6, not a guess.
    constexpr int kRefusedLevel = -2;
    return compressionLevelOrdinal >= 0 && compressionLevelOrdinal < 4 ? kLevels[compressionLevelOrdinal]
                                                                       : kRefusedLevel;
}

}  // namespace zmk::archive
