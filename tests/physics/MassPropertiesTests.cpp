/*
 * Tests MassProperties: the six floats it saves, how zero, positive and negative mass and inertia
 * give their inverses, and how assignment and copy construction differ in handling inverses that
 * were loaded.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_MassProperties.h"

using Physics2D::MassProperties;

TEST(MassProperties, SavesSixFloatsInFieldOrder)
{
    const MassProperties properties(2.0f, 4.0f, Math::Point2D(1.0f, -1.0f));
    Core::MemoryFile file;
    properties.Save(file);
    // The saved order is mass, inverse mass, inertia, inverse inertia, then the point's x and y. A
    // mass of 2 saves 0.5 as its inverse, and an inertia of 4 saves 0.25.
    EXPECT_EQ(PhysicsTest::FloatsOf(file), (std::vector<float>{2.0f, 0.5f, 4.0f, 0.25f, 1.0f, -1.0f}));
}

TEST(MassProperties, InverseIsReciprocalOrExactlyZero)
{
    struct Case {
        float mass, inertia, inverseMass, inverseInertia;
    };
    // Zero gives an inverse of exactly zero instead of infinity. Negative values give negative
    // reciprocals.
    for (const Case& c : {Case{0.0f, 0.0f, 0.0f, 0.0f}, Case{2.0f, 0.0f, 0.5f, 0.0f}, Case{0.0f, 4.0f, 0.0f, 0.25f},
                          Case{-2.0f, -4.0f, -0.5f, -0.25f}}) {
        MassProperties properties(c.mass, c.inertia, Math::Point2D());
        EXPECT_EQ(properties.GetInverseMass(), c.inverseMass);
        EXPECT_EQ(properties.GetInverseInertia(), c.inverseInertia);
        // Swapping the values through the setters checks that the setters derive inverses by the
        // same rule as the constructor.
        properties.SetMass(c.inertia);
        properties.SetInertia(c.mass);
        EXPECT_EQ(properties.GetInverseMass(), c.inverseInertia);
        EXPECT_EQ(properties.GetInverseInertia(), c.inverseMass);
    }
}

TEST(MassProperties, AssignmentKeepsStoredInversesWhileCopyRecomputesThem)
{
    Core::MemoryFile file;
    for (float value : {2.0f, 7.0f, 4.0f, 9.0f, 0.0f, 0.0f}) {
        file << value;
    }
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    MassProperties edited;
    // The loaded inverses, 7 and 9, do not match mass 2 and inertia 4. This lets the test show
    // which operation copies inverses and which recomputes them.
    edited.Load(reader);

    MassProperties assigned;
    assigned = edited;
    EXPECT_EQ(assigned.GetInverseMass(), 7.0f);
    EXPECT_EQ(assigned.GetInverseInertia(), 9.0f);

    const MassProperties copied(edited);
    EXPECT_EQ(copied.GetInverseMass(), 0.5f);
    EXPECT_EQ(copied.GetInverseInertia(), 0.25f);
}
