#pragma once

#include "collision/Collision_CollisionId.h"
#include "core/Core_Base.h"

#include <cstdint>
#include <memory>

namespace Core {
class File;
}
namespace Zorvex {
class GameObject;
}

namespace Collision2D {

// The common part of every object a collision layer stores: what it is and which
// game object it belongs to. The owner is not owned and may be null.
class MainCollisionObject : public Core::Base {
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;
    // Empties the userdata of scripts still holding the object.
    ~MainCollisionObject() override;

    std::unique_ptr<MainCollisionObject> Clone() const;

    void SetOwner(Zorvex::GameObject* newOwner) { owner = newOwner; }
    Zorvex::GameObject* GetOwner() const { return owner; }
    std::int32_t GetKind() const { return kind; }

    // Writes the kind; reading restores it and leaves the object without owner.
    void Write(Core::File& file) const;
    void Read(Core::File& file);

    std::int32_t kind = KindUnset;
    Zorvex::GameObject* owner = nullptr;
};

} // namespace Collision2D
