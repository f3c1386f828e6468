#pragma once

#include "core/Core_MemoryFile.h"

#include <cstdint>

namespace Zorvex {

// The memory file object records travel in: written empty and sent as its bytes,
// or made from a received payload and read. Reads past the payload fail the file
// and give zeros (Core::File), so a short record never reads foreign memory.
// Objects inside a record are written in full each time, with no object numbers.
class NetworkFile : public Core::MemoryFile {
public:
    NetworkFile() = default;
    NetworkFile(const void* data, std::uint32_t size) : Core::MemoryFile(data, size) {}

    // Byte 0 for null; else byte 1, the class name, then the object's network
    // record (game objects) or its saved data (other objects).
    void WriteObject(Core::Object* object) override;
    // Null for byte 0, for a class nobody registered (the file fails) and for a
    // failed record; the object returned has no owner yet.
    Core::Object* ReadObject() override;

    const char* GetClassName() const { return "Zorvex::NetworkFile"; }
};

} // namespace Zorvex
