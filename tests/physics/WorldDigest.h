#pragma once

// A digest of everything a physics world computes in a step: every body's pose,
// velocities and matrices, every contact, and the multipliers of the last solve. Folded
// after every step of a run, it changes when any step computes any value differently, to
// the last bit.

#include "physics/Physics_PhysicsEngine.h"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace PhysicsTest {

class WorldDigest {
public:
    void Add(std::uint32_t word) { value_ = (value_ ^ word) * 0x100000001B3ull; }
    // Floats enter by their bits, so -0 and 0 differ.
    void Add(float number) { Add(std::bit_cast<std::uint32_t>(number)); }
    void Add(const Math::Vector2D& vector)
    {
        Add(vector.x);
        Add(vector.y);
    }
    void Add(const Math::Matrix3x3& matrix)
    {
        for (const float entry : {matrix.m00, matrix.m01, matrix.m02, matrix.m10, matrix.m11, matrix.m12, matrix.m20,
                                  matrix.m21, matrix.m22}) {
            Add(entry);
        }
    }

    void AddBody(const Physics2D::RigidBody& body)
    {
        Add(body.GetPosition());
        Add(body.GetOrientation());
        Add(body.GetVelocity());
        Add(body.GetAngularVelocityRadians());
        Add(body.GetMatrix());
        Add(body.GetInverseMatrix());
        Add(body.GetCenterOfMass());
    }

    // The bodies in id order (an empty id as a marker), then the contacts in list order
    // with the ids of their bodies (0 for the static body), then the solver's multipliers.
    void AddWorld(Physics2D::PhysicsEngine& world)
    {
        std::unordered_map<const Physics2D::RigidBody*, std::uint32_t> ids;
        const auto& bodies = world.GetRigidBodyList();
        Add(static_cast<std::uint32_t>(bodies.size()));
        for (std::size_t index = 0; index < bodies.size(); ++index) {
            Add(bodies[index] ? 1u : 0u);
            if (bodies[index]) {
                ids[bodies[index].Get()] = static_cast<std::uint32_t>(index + 1);
                AddBody(*bodies[index]);
            }
        }
        const auto idOf = [&ids](const Physics2D::RigidBody* body) {
            const auto found = ids.find(body);
            return found != ids.end() ? found->second : 0u;
        };
        Add(static_cast<std::uint32_t>(world.GetContacts().size()));
        for (const auto& contact : world.GetContacts()) {
            Add(idOf(contact->GetBody1()));
            Add(idOf(contact->GetBody2()));
            Add(contact->GetContactPoint());
            Add(contact->GetNormal());
            Add(contact->GetAnchor1());
            Add(contact->GetAnchor2());
            Add(contact->GetPenetration());
            Add(contact->GetRestitution());
            Add(contact->GetFriction());
        }
        const Physics2D::ConstraintSolver& solver = world.GetSolver();
        Add(solver.GetRowCount());
        for (std::uint32_t row = 0; row < solver.GetRowCount(); ++row) {
            Add(solver.GetMultiplier(row));
        }
    }

    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325ull;
};

} // namespace PhysicsTest
