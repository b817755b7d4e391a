#include "main/archive/libdeflate_block_codec.h"

#ifdef ZMK_HAVE_LIBDEFLATE

#include <libdeflate.h>

#include "main/archive/archive_format.h"
#include "main/archive/block_codec.h"

namespace zmk::archive {

int LibdeflateBlockDeflater::levelFor(int zlibLevel)
{
    // Measured on 16 KiB pieces of the benchmark's mixed data (BM_DeflateMixed
    // in bench/archive_bench.cpp): at the same number libdeflate is faster than
    // zlib (about twice at 1 and 6, 1.3 to 1.8 times at 9) and its blocks are a
    // little smaller. Its levels 10 to 12 are smaller still but slower than
    // zlib's 9, so the best level stays 9.
    constexpr int kDefaultLevel = 6;
    if (zlibLevel == -1)  // Z_DEFAULT_COMPRESSION
        return kDefaultLevel;
    return zlibLevel >= 0 && zlibLevel <= 9 ? zlibLevel : -1;
}

LibdeflateBlockDeflater::LibdeflateBlockDeflater(int zlibLevel)
{
    const int level = levelFor(zlibLevel);
    if (level >= 0)
        m_compressor = libdeflate_alloc_compressor(level);
    // Level 0 only stores; there is nothing to look for.
    m_compressing = level > 0;
}

LibdeflateBlockDeflater::~LibdeflateBlockDeflater()
{
    if (m_compressor != nullptr)
        libdeflate_free_compressor(m_compressor);
}

std::optional<std::int32_t> LibdeflateBlockDeflater::compress(const unsigned char* piece, std::size_t size,
                                                              unsigned char* out)
{
    if (m_compressor == nullptr)
        return std::nullopt;
    if (m_compressing && looksIncompressible(piece, size))
        return -static_cast<std::int32_t>(size);
    const std::size_t length =
        libdeflate_zlib_compress(m_compressor, piece, size, out, compressedRoom(size, m_compressing));
    // Nothing written: the compressed form does not fit.
    return length == 0 ? -static_cast<std::int32_t>(size) : static_cast<std::int32_t>(length);
}

LibdeflateBlockInflater::LibdeflateBlockInflater() : m_decompressor(libdeflate_alloc_decompressor()) {}

LibdeflateBlockInflater::~LibdeflateBlockInflater()
{
    if (m_decompressor != nullptr)
        libdeflate_free_decompressor(m_decompressor);
}

std::optional<std::size_t> LibdeflateBlockInflater::inflate(const unsigned char* data, std::size_t size,
                                                            unsigned char* out)
{
    if (m_decompressor == nullptr)
        return std::nullopt;
    std::size_t written = 0;
    // Bad data, a cut stream, a wrong checksum and a stream that would inflate
    // past the block are all refused; libdeflate never writes past kBlockSize.
    if (libdeflate_zlib_decompress(m_decompressor, data, size, out, kBlockSize, &written) !=
        LIBDEFLATE_SUCCESS)
        return std::nullopt;
    return written;
}

}  // namespace zmk::archive

#endif
