#pragma once

// The block codec over libdeflate, built where the library was found
// (ZMK_HAVE_LIBDEFLATE). It compresses and inflates each block as one buffer,
// which is all a block is, two to three times faster than zlib's streaming
// calls; what it writes are ordinary zlib streams that every zlib reads.
#ifdef ZMK_HAVE_LIBDEFLATE

#include <cstddef>
#include <cstdint>
#include <optional>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace zmk::archive {

// Compresses pieces of at most kBlockSize bytes, each into a complete zlib
// stream of its own. The compressor's tables are allocated once.
class LibdeflateBlockDeflater {
  public:
    // The level is on zlib's scale (as zlibLevelOf gives it); the codec uses
    // its own level that is at least as fast and compresses at least as well.
    explicit LibdeflateBlockDeflater(int zlibLevel);
    ~LibdeflateBlockDeflater();
    LibdeflateBlockDeflater(const LibdeflateBlockDeflater&) = delete;
    LibdeflateBlockDeflater& operator=(const LibdeflateBlockDeflater&) = delete;

    // The block length for the piece, as BlockDeflater::compress in
    // block_codec.h says: compressed bytes in out, or -size when stored as it is.
    std::optional<std::int32_t> compress(const unsigned char* piece, std::size_t size, unsigned char* out);

    // libdeflate's level for a zlib level; -1 for a level zlib refuses.
    static int levelFor(int zlibLevel);

  private:
    libdeflate_compressor* m_compressor = nullptr;
    bool m_compressing = false;  // a level above 0
};

// Inflates one zlib stream a block.
class LibdeflateBlockInflater {
  public:
    LibdeflateBlockInflater();
    ~LibdeflateBlockInflater();
    LibdeflateBlockInflater(const LibdeflateBlockInflater&) = delete;
    LibdeflateBlockInflater& operator=(const LibdeflateBlockInflater&) = delete;

    // The number of bytes written into out (room for kBlockSize bytes); nullopt
    // unless the data is one complete zlib stream that fits there.
    std::optional<std::size_t> inflate(const unsigned char* data, std::size_t size, unsigned char* out);

  private:
    libdeflate_decompressor* m_decompressor = nullptr;
};

}  // namespace zmk::archive

#endif
