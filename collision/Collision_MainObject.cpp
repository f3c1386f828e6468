/*
 * Cloning copies both kind and owner pointer, but a snapshot carries only the kind, so a read
 * object starts without owner.
 */
#include "collision/Collision_MainObject.h"

#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"

namespace Collision2D {

MainCollisionObject::~MainCollisionObject()
{
    Core::ForgetScriptObject(*this);
}

std::unique_ptr<MainCollisionObject> MainCollisionObject::Clone() const
{
    return std::make_unique<MainCollisionObject>(*this);
}

void MainCollisionObject::Write(Core::File& file) const
{
    file << kind;
}

void MainCollisionObject::Read(Core::File& file)
{
    file >> kind;
    // The owner is never written, so it is cleared rather than left pointing at whatever game
    // object this object had before.
    owner = nullptr;
}

} // namespace Collision2D
