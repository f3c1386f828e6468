/*
 * Backs the stream with a byte vector and a read cursor. Reads copy from the cursor and writes
 * append at the end, so data written after reading began is read later, in order.
 */
#include "core/Core_MemoryFile.h"

#include <cstring>

namespace Core {

MemoryFile::MemoryFile(const void* bytes, std::uint32_t count)
{
    Write(bytes, count);
}

void MemoryFile::Reset()
{
    ResetStream();
    bytes_.clear();
    readPosition_ = 0;
}

void MemoryFile::Reset(const void* bytes, std::uint32_t count)
{
    Reset();
    Write(bytes, count);
}

void MemoryFile::Write(const void* bytes, std::uint32_t count)
{
    if (count == 0) {
        return;
    }
    // Keeps the buffer within UINT32_MAX bytes, so GetSize and GetRemaining stay exact in 32 bits;
    // a null source fails the stream.
    if (bytes == nullptr || count > UINT32_MAX - GetSize()) {
        SetError();
        return;
    }
    const auto* first = static_cast<const unsigned char*>(bytes);
    bytes_.insert(bytes_.end(), first, first + count);
}

void MemoryFile::Read(void* destination, std::uint32_t count)
{
    if (count == 0) {
        return;
    }
    if (HasError() || count > GetRemaining()) {
        SetError();
        std::memset(destination, 0, count);
        return;
    }
    std::memcpy(destination, bytes_.data() + readPosition_, count);
    readPosition_ += count;
}

std::uint32_t MemoryFile::GetRemaining() const
{
    return GetSize() - readPosition_;
}

} // namespace Core
