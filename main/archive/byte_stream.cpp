/*
 * Implements MemoryStream over a std::string, with a position that may lie past the string's end.
 */
#include "main/archive/byte_stream.h"

#include <algorithm>
#include <cstring>

namespace zmk {

std::size_t MemoryStream::read(void* buffer, std::size_t size)
{
    if (m_position >= m_bytes.size())
        return 0;
    const std::size_t count = std::min(size, m_bytes.size() - m_position);
    std::memcpy(buffer, m_bytes.data() + m_position, count);
    m_position += count;
    return count;
}

bool MemoryStream::write(const void* data, std::size_t size)
{
    // Writing past the end first grows the string, and bytes skipped by a seek become zeros:
    // seek(10) on 4 bytes, then write(2), gives 12 bytes with bytes 4 to 9 zero.
    if (m_position + size > m_bytes.size())
        m_bytes.resize(m_position + size);
    if (size > 0)
        std::memcpy(m_bytes.data() + m_position, data, size);
    m_position += size;
    return true;
}

bool MemoryStream::seek(std::int64_t position)
{
    if (position < 0)
        return false;
    m_position = static_cast<std::size_t>(position);
    return true;
}

}  // namespace zmk
