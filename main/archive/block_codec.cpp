#include "main/archive/block_codec.h"

#include <zlib.h>

#include "main/archive/archive_format.h"

namespace zmk::archive {

namespace {

constexpr int kWindowBits = 15;
constexpr int kMemoryLevel = 8;

}  // namespace

BlockDeflater::BlockDeflater(int zlibLevel) : m_stream(std::make_unique<z_stream>())
{
    m_ready = deflateInit2(m_stream.get(), zlibLevel, Z_DEFLATED, kWindowBits, kMemoryLevel,
                           Z_DEFAULT_STRATEGY) == Z_OK;
}

BlockDeflater::~BlockDeflater()
{
    if (m_ready)
        deflateEnd(m_stream.get());
}

std::optional<std::int32_t> BlockDeflater::compress(const unsigned char* piece, std::size_t size,
                                                    unsigned char* out)
{
    if (!m_ready || deflateReset(m_stream.get()) != Z_OK)
        return std::nullopt;
    m_stream->next_in = const_cast<unsigned char*>(piece);
    m_stream->avail_in = static_cast<uInt>(size);
    m_stream->next_out = out;
    m_stream->avail_out = static_cast<uInt>(kBlockSize);
    switch (deflate(m_stream.get(), Z_FINISH)) {
        case Z_STREAM_END: return static_cast<std::int32_t>(kBlockSize - m_stream->avail_out);
        case Z_OK: return -static_cast<std::int32_t>(size);
        default: return std::nullopt;
    }
}

BlockInflater::BlockInflater() : m_stream(std::make_unique<z_stream>())
{
    m_ready = inflateInit2(m_stream.get(), kWindowBits) == Z_OK;
}

BlockInflater::~BlockInflater()
{
    if (m_ready)
        inflateEnd(m_stream.get());
}

std::optional<std::size_t> BlockInflater::inflate(const unsigned char* data, std::size_t size,
                                                  unsigned char* out)
{
    if (!m_ready || inflateReset(m_stream.get()) != Z_OK)
        return std::nullopt;
    m_stream->next_in = const_cast<unsigned char*>(data);
    m_stream->avail_in = static_cast<uInt>(size);
    m_stream->next_out = out;
    m_stream->avail_out = static_cast<uInt>(kBlockSize);
    // A stream that needs more room or more input than the block gives is damaged.
    if (::inflate(m_stream.get(), Z_NO_FLUSH) != Z_STREAM_END)
        return std::nullopt;
    return kBlockSize - m_stream->avail_out;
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
