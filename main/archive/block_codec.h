#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct z_stream_s;

namespace zmk::archive {

// Compresses pieces of at most kBlockSize bytes, each into a complete zlib
// stream of its own. One deflate state is kept and reset between pieces:
// zlib produces the same bytes as from a fresh stream, without allocating and
// clearing its tables for every piece.
class BlockDeflater {
  public:
    explicit BlockDeflater(int zlibLevel);
    ~BlockDeflater();
    BlockDeflater(const BlockDeflater&) = delete;
    BlockDeflater& operator=(const BlockDeflater&) = delete;

    // The block length for the piece: the number of compressed bytes written
    // into out (room for kBlockSize bytes) when they fit there, otherwise
    // -size (the piece is stored as it is). nullopt when zlib fails.
    std::optional<std::int32_t> compress(const unsigned char* piece, std::size_t size, unsigned char* out);

  private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
};

// Inflates blocks written by BlockDeflater.
class BlockInflater {
  public:
    BlockInflater();
    ~BlockInflater();
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    // The number of bytes written into out (room for kBlockSize bytes); nullopt
    // unless the data is one complete zlib stream that fits there.
    std::optional<std::size_t> inflate(const unsigned char* data, std::size_t size, unsigned char* out);

  private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
};

// The zlib level of a compression level's ordinal (clFastest, clNone,
// clDefault, clMax).
int zlibLevelOf(int compressionLevelOrdinal);

}  // namespace zmk::archive
