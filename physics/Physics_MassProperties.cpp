/*
 * Keeps a body's mass, inertia and centre of mass together with their cached reciprocals, and
 * recomputes a reciprocal whenever its value is set. Scripts can keep holding the record after its
 * owner is gone.
 */
#include "physics/Physics_MassProperties.h"

#include "core/Core_File.h"
#include "core/Core_ScriptObject.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

namespace {
float Reciprocal(float value)
{
    // A zero value maps to a zero inverse rather than dividing by zero.
    return value == 0.0f ? 0.0f : 1.0f / value;
}
} // namespace

MassProperties::MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass)
    : centerOfMass_(centerOfMass)
{
    // The constructor goes through the setters so that both inverses follow the given values.
    SetMass(mass);
    SetInertia(inertia);
}

MassProperties::MassProperties(const MassProperties& other)
    : MassProperties(other.mass_, other.inertia_, other.centerOfMass_)
{
}

MassProperties::~MassProperties()
{
    Core::ForgetScriptObject(*this);
}

// A script may keep a rigid body's record after the body is deleted.
int MassProperties::PushToScript(lua_State* state)
{
    return Core::PushForgettableScriptObject(state, this, "MassProperties");
}

void MassProperties::SetMass(float mass)
{
    mass_ = mass;
    inverseMass_ = Reciprocal(mass);
}

void MassProperties::SetInertia(float inertia)
{
    inertia_ = inertia;
    inverseInertia_ = Reciprocal(inertia);
}

void MassProperties::Save(Core::File& file) const
{
    file << mass_ << inverseMass_ << inertia_ << inverseInertia_;
    WriteVector2D(file, centerOfMass_);
}

void MassProperties::Load(Core::File& file)
{
    file >> mass_ >> inverseMass_ >> inertia_ >> inverseInertia_;
    ReadVector2D(file, centerOfMass_);
}

} // namespace Physics2D
