#pragma once

#include "core/Core_ClassRegistry.h"
#include "core/Core_MemoryFile.h"
#include "physics/Physics_ConstraintRowInfo.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace PhysicsTest {

// Float comparisons with a relative tolerance of about 1e-5 (absolute below 1).
#define EXPECT_CLOSE(actual, expected)                                                                    \
    EXPECT_NEAR((actual), (expected), 1e-5 * std::max(1.0, std::fabs(static_cast<double>(expected))))

inline Core::SmartPointer<Physics2D::RigidBody> MakeBody(float mass, float inertia,
                                                         const Math::Point2D& position = Math::Point2D(),
                                                         std::int32_t kind = Physics2D::RigidBody::Euler,
                                                         const Math::Point2D& centerOfMass = Math::Point2D())
{
    Core::SmartPointer<Physics2D::RigidBody> body(new (__FILE__, __LINE__) Physics2D::RigidBody(
        Physics2D::MassProperties(mass, inertia, centerOfMass), kind, nullptr, nullptr, nullptr));
    body->SetPosition(position);
    return body;
}

// The little-endian floats of a stream, from a byte offset on.
inline std::vector<float> FloatsOf(const Core::MemoryFile& file, std::size_t offset = 0)
{
    std::vector<float> values((file.GetSize() - offset) / sizeof(float));
    std::memcpy(values.data(), file.GetData() + offset, values.size() * sizeof(float));
    return values;
}

inline std::vector<unsigned char> BytesOf(const Core::MemoryFile& file)
{
    return {file.GetData(), file.GetData() + file.GetSize()};
}

// Writes the object as an object reference, reads it back into a fresh instance
// made by the class registry and checks that writing that one gives the same bytes.
template <class T>
Core::SmartPointer<T> ExpectByteExactRoundTrip(T& original)
{
    Core::MemoryFile written;
    written.WriteObject(&original);
    Core::MemoryFile reader(written.GetData(), written.GetSize());
    Core::SmartPointer<T> copy;
    EXPECT_TRUE(reader.ReadObject(copy));
    EXPECT_EQ(reader.GetRemaining(), 0u);
    EXPECT_TRUE(copy);
    if (!copy) {
        return copy;
    }
    Core::MemoryFile rewritten;
    rewritten.WriteObject(copy);
    EXPECT_EQ(BytesOf(written), BytesOf(rewritten));
    return copy;
}

// The fields every constraint saves first, read back in their saved order.
struct SavedJointBase {
    std::int32_t type = 0;
    std::int32_t baseRowCount = 0;
    std::int32_t rowCount = 0;
    bool active = false;
    float erp = -1.0f;
    bool postCollision = false;
    bool contact = false;
    Core::SmartPointer<Physics2D::RigidBody> body1;
    Core::SmartPointer<Physics2D::RigidBody> body2;
};

inline SavedJointBase ReadJointBase(Core::File& file)
{
    SavedJointBase base;
    file >> base.type >> base.baseRowCount >> base.rowCount >> base.active >> base.erp >> base.postCollision >>
        base.contact;
    file.ReadObject(base.body1);
    file.ReadObject(base.body2);
    return base;
}

// Room for the rows of one constraint, cleared as the solver clears them.
struct RowBuffer {
    static constexpr int kMaxRows = 3;
    std::array<float, 6 * kMaxRows> jacobian{};
    std::array<float, kMaxRows> rightHandSides{};
    std::array<float, kMaxRows> mixing{};
    std::array<float, kMaxRows> lower{};
    std::array<float, kMaxRows> upper{};
    std::array<Physics2D::ConstraintRowInfo, kMaxRows> records{};

    // UpdateRowCount, then FillRows into this buffer; returns the row count.
    int Fill(Physics2D::Joint& joint)
    {
        joint.UpdateRowCount();
        joint.SetRows({jacobian.data(), rightHandSides.data(), mixing.data(), lower.data(), upper.data(),
                       records.data()});
        joint.FillRows();
        return joint.GetRowCount();
    }
    std::array<float, 6> Row(int row) const
    {
        std::array<float, 6> entries{};
        std::copy_n(jacobian.begin() + 6 * row, 6, entries.begin());
        return entries;
    }
};

// Puts the process-wide settings back to their defaults around every test, with
// a step of 0.02 (inverse 50), and keeps a world (and so a static body) alive.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
    void TearDown() override { ResetSettings(); }

    static void ResetSettings()
    {
        Physics2D::PhysicsEngine::SetScale(1.0f);
        Physics2D::PhysicsEngine::SetMaximumSimulationStep(0.02f);
        float step = 0.02f;
        Physics2D::PhysicsEngine::SetSimulationStep(step);
        Physics2D::PhysicsEngine::SetPostCollision(false);
    }

    // Attaches a joint to two bodies and prepares it as the world does.
    static void Attach(Physics2D::Joint& joint, const Core::SmartPointer<Physics2D::RigidBody>& body1,
                       const Core::SmartPointer<Physics2D::RigidBody>& body2)
    {
        joint.SetBody1(body1);
        joint.SetBody2(body2);
        joint.Prepare();
    }

    Physics2D::PhysicsEngine world;
};

} // namespace PhysicsTest
