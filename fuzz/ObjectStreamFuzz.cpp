// Object streams through Core::MemoryFile, with every registered class: any bytes give
// the objects written or a stream error. Every object read is written again, so that a
// reader that leaves an object inconsistent shows in its writer too.

#include "core/Core_MemoryFile.h"
#include "fuzz/support/PhysicsSettingsGuard.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > UINT32_MAX) {
        return 0;
    }
    const FuzzSupport::PhysicsSettingsGuard settings;
    std::vector<Core::SmartPointer<Core::Object>> objects;
    {
        Core::MemoryFile stream(data, static_cast<std::uint32_t>(size));
        while (stream.GetRemaining() > 0 && !stream.HasError()) {
            stream.ReadObject(objects.emplace_back());
        }
    }
    Core::MemoryFile copy;
    for (const Core::SmartPointer<Core::Object>& object : objects) {
        copy.WriteObject(object);
    }
    return 0;
}
