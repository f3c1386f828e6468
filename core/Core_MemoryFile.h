#pragma once

#include "core/Core_File.h"

#include <cstdint>
#include <vector>

namespace Core {

// A stream on a growing byte buffer: writes append, reads advance a cursor from
// the first byte. Reading past the end fails the stream (see Core::File).
class MemoryFile : public File {
public:
    MemoryFile() = default;
    // A copy of the bytes, read from the first one.
    MemoryFile(const void* bytes, std::uint32_t count);

    // Empties the buffer, keeping its storage, and starts the stream afresh (no
    // objects, no error): a file reused for one message after another allocates
    // nothing once its buffer has grown to the largest.
    void Reset();
    // Reset, then a copy of the bytes, read from the first one.
    void Reset(const void* bytes, std::uint32_t count);

    void Write(const void* bytes, std::uint32_t count) override;
    void Read(void* destination, std::uint32_t count) override;
    std::uint32_t GetRemaining() const override;

    // Bytes in the buffer, read or not.
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(bytes_.size()); }
    // The first byte of the buffer; null while it is empty.
    const unsigned char* GetData() const { return bytes_.empty() ? nullptr : bytes_.data(); }
    std::uint32_t GetReadPosition() const { return readPosition_; }

private:
    std::vector<unsigned char> bytes_;
    std::uint32_t readPosition_ = 0;
};

} // namespace Core
