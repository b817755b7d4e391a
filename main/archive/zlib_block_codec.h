#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

struct z_stream_s;

namespace zmk::archive {

// The block codec over zlib: built everywhere, the archive's codec where
// libdeflate is missing (the Windows build) and the reference the tests
// check the other codec against.

// Compresses pieces of at most kBlockSize bytes, each into a complete zlib
// stream of its own. One deflate state is kept and reset between pieces:
// zlib produces the same bytes as from a fresh stream, without allocating and
// clearing its tables for every piece.
class ZlibBlockDeflater {
  public:
    explicit ZlibBlockDeflater(int zlibLevel);
    ~ZlibBlockDeflater();
    ZlibBlockDeflater(const ZlibBlockDeflater&) = delete;
    ZlibBlockDeflater& operator=(const ZlibBlockDeflater&) = delete;

    // The block length for the piece, as BlockDeflater::compress in
    // block_codec.h says: compressed bytes in out, or -size when stored as it is.
    std::optional<std::int32_t> compress(const unsigned char* piece, std::size_t size, unsigned char* out);

  private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
    bool m_compressing = false;  // a level above 0
};

// Inflates one zlib stream a block.
class ZlibBlockInflater {
  public:
    ZlibBlockInflater();
    ~ZlibBlockInflater();
    ZlibBlockInflater(const ZlibBlockInflater&) = delete;
    ZlibBlockInflater& operator=(const ZlibBlockInflater&) = delete;

    // The number of bytes written into out (room for kBlockSize bytes); nullopt
    // unless the data is one complete zlib stream that fits there.
    std::optional<std::size_t> inflate(const unsigned char* data, std::size_t size, unsigned char* out);

  private:
    std::unique_ptr<z_stream_s> m_stream;
    bool m_ready = false;
};

}  // namespace zmk::archive
