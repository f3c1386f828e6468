#pragma once

#include "core/Core_MemoryFile.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <vector>

namespace FuzzSupport {

// The physics settings (step, scale, epsilon, the bodies' maximum angular speed, ...)
// are process-wide, and a world or body read from a stream takes the stream's. The
// guard reads back, when it ends, the settings of the first input's start, so that
// every input runs alike in any order.
class PhysicsSettingsGuard {
public:
    PhysicsSettingsGuard() { Defaults(); }
    PhysicsSettingsGuard(const PhysicsSettingsGuard&) = delete;
    PhysicsSettingsGuard& operator=(const PhysicsSettingsGuard&) = delete;
    ~PhysicsSettingsGuard()
    {
        Physics2D::PhysicsEngine world;
        Physics2D::RigidBody body;
        Restore(world, Defaults().world);
        Restore(body, Defaults().body);
    }

private:
    using Bytes = std::vector<unsigned char>;
    struct SavedForms {
        Bytes world;
        Bytes body;
    };

    static Bytes Saved(Core::Object& object)
    {
        Core::MemoryFile stream;
        object.Save(stream);
        return Bytes(stream.GetData(), stream.GetData() + stream.GetSize());
    }

    static void Restore(Core::Object& object, const Bytes& saved)
    {
        Core::MemoryFile stream(saved.data(), static_cast<std::uint32_t>(saved.size()));
        object.Load(stream);
    }

    static const SavedForms& Defaults()
    {
        static const SavedForms saved = [] {
            Physics2D::PhysicsEngine world;
            Physics2D::RigidBody body(Physics2D::MassProperties(), Physics2D::RigidBody::Euler, nullptr, nullptr,
                                      nullptr);
            return SavedForms{Saved(world), Saved(body)};
        }();
        return saved;
    }
};

} // namespace FuzzSupport
