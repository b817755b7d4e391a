/*
 * Wraps zlib so that each block is deflated into, or inflated from, one complete zlib stream, with
 * one z_stream reused per object. Each constructor records in m_ready whether zlib initialised the
 * stream. Every later call checks m_ready first, and each destructor frees zlib's state only when
 * it was set up. compress reports the compressed length or, for a piece stored as it is, the
 * negated input size.
 */
#include "main/archive/zlib_block_codec.h"

#include <zlib.h>

#include "main/archive/archive_format.h"
#include "main/archive/block_codec.h"

namespace zmk::archive {

namespace {

// 15 asks for zlib's largest window with the zlib header and trailer; the inflater uses the same
// value, so it reads exactly what the deflater writes.
constexpr int kWindowBits = 15;
// 8 is zlib's default memory level.
constexpr int kMemoryLevel = 8;

}  // namespace

ZlibBlockDeflater::ZlibBlockDeflater(int zlibLevel) : m_stream(std::make_unique<z_stream>())
{
    m_ready = deflateInit2(m_stream.get(), zlibLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                           Z_DEFAULT_STRATEGY) == Z_OK;
    // Level 0 only stores; there is nothing to look for.
    m_compressing = zlibLevel != 0;
}

ZlibBlockDeflater::~ZlibBlockDeflater()
{
    if (m_ready)
        deflateEnd(m_stream.get());
}

std::optional<std::int32_t> ZlibBlockDeflater::compress(const unsigned char* piece, std::size_t size,
                                                        unsigned char* out)
{
    if (!m_ready)
        return std::nullopt;
    // When looksIncompressible rejects the piece, deflate never runs: a 4096-byte piece returns
    // -4096.
    if (m_compressing && looksIncompressible(piece, size))
        return -static_cast<std::int32_t>(size);
    // Each piece must start from a fresh state, or its bytes would depend on earlier pieces.
    if (deflateReset(m_stream.get()) != Z_OK)
        return std::nullopt;
    const std::size_t room = compressedRoom(size, m_compressing);
    m_stream->next_in = const_cast<unsigned char*>(piece);
    m_stream->avail_in = static_cast<uInt>(size);
    m_stream->next_out = out;
    m_stream->avail_out = static_cast<uInt>(room);
    switch (deflate(m_stream.get(), Z_FINISH)) {
        // The length is the room minus what is left: room 70000 with 1000 left gives 69000.
        case Z_STREAM_END: return static_cast<std::int32_t>(room - m_stream->avail_out);
        // The room ran out (Z_BUF_ERROR: there was none to begin with).
        case Z_OK:
        case Z_BUF_ERROR: return -static_cast<std::int32_t>(size);
        default: return std::nullopt;
    }
}

ZlibBlockInflater::ZlibBlockInflater() : m_stream(std::make_unique<z_stream>())
{
    m_ready = inflateInit2(m_stream.get(), kWindowBits) == Z_OK;
}

ZlibBlockInflater::~ZlibBlockInflater()
{
    if (m_ready)
        inflateEnd(m_stream.get());
}

std::optional<std::size_t> ZlibBlockInflater::inflate(const unsigned char* data, std::size_t size,
                                                      unsigned char* out)
{
    // Resetting first makes every call decode an independent stream, however the previous call
    // ended.
    if (!m_ready || inflateReset(m_stream.get()) != Z_OK)
        return std::nullopt;
    m_stream->next_in = const_cast<unsigned char*>(data);
    m_stream->avail_in = static_cast<uInt>(size);
    m_stream->next_out = out;
    m_stream->avail_out = static_cast<uInt>(kBlockSize);
    // A stream that needs more room or more input than the block gives is damaged.
    if (::inflate(m_stream.get(), Z_NO_FLUSH) != Z_STREAM_END)
        return std::nullopt;
    // Bytes produced are the block room minus the room left unused.
    return kBlockSize - m_stream->avail_out;
}

}  // namespace zmk::archive
