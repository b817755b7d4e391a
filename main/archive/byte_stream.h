#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace zmk {

// A positioned sequence of bytes: an archive volume, a file being stored or
// restored, or a caller's memory buffer.
class ByteStream {
  public:
    virtual ~ByteStream() = default;

    // Reads up to size bytes; fewer only at the end of the stream or on a failure.
    virtual std::size_t read(void* buffer, std::size_t size) = 0;
    // Writes all the bytes; false when any of them could not be written.
    virtual bool write(const void* data, std::size_t size) = 0;
    // Moves to an absolute position; a position past the end is allowed (reads
    // there give nothing).
    virtual bool seek(std::int64_t position) = 0;
    virtual std::int64_t position() = 0;
    // The current length, or -1 when it cannot be told.
    virtual std::int64_t size() = 0;
};

// A stream over bytes in memory, growing as it is written.
class MemoryStream : public ByteStream {
  public:
    MemoryStream() = default;
    explicit MemoryStream(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::size_t read(void* buffer, std::size_t size) override;
    bool write(const void* data, std::size_t size) override;
    bool seek(std::int64_t position) override;
    std::int64_t position() override { return static_cast<std::int64_t>(m_position); }
    std::int64_t size() override { return static_cast<std::int64_t>(m_bytes.size()); }

    const std::string& bytes() const { return m_bytes; }
    // Hands the bytes over, leaving the stream empty.
    std::string takeBytes()
    {
        m_position = 0;
        return std::move(m_bytes);
    }

  private:
    std::string m_bytes;
    std::size_t m_position = 0;
};

}  // namespace zmk
