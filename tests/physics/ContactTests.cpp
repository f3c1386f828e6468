/*
 * Tests Contact joints against the world's static body. The fixture makes a unit-mass body at (2,
 * 1) and contacts with the ground, whose point and first anchor are the body's position. RowBuffer
 * collects the constraint rows. The tests check the right-hand sides, bounds and friction links,
 * the penetration left after the body moves, and the byte layout that Save writes.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_Contact.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

class Contacts : public PhysicsTest::PhysicsFixture {
protected:
    // Anchored as the world anchors a contact with the static body: (0, 0) on that side.
    Core::SmartPointer<Contact> ContactWithGround(float restitution, float friction, float penetration = 0.1f)
    {
        // The normal is given as (0, 3) but reads back as (0, 1), so the contact normalizes it.
        Core::SmartPointer<Contact> contact(new (__FILE__, __LINE__) Contact(
            body->GetPosition(), Math::Vector2D(0, 3), body->GetPosition(), Math::Point2D(), penetration,
            restitution, friction, 1));
        PhysicsTest::PhysicsFixture::Attach(*contact, body, ground);
        return contact;
    }

    Core::SmartPointer<RigidBody> body = MakeBody(1.0f, 1.0f, {2.0f, 1.0f});
    Core::SmartPointer<RigidBody> ground = PhysicsEngine::GetStaticBody();
    PhysicsTest::RowBuffer rows;
};

TEST_F(Contacts, NormalRowAsksForRestitutionOfTheNormalVelocity)
{
    body->SetVelocity({0.0f, -10.0f});
    for (float restitution : {0.0f, 0.3f, 1.0f}) {
        auto contact = ContactWithGround(restitution, 0.5f);
        ASSERT_EQ(rows.Fill(*contact), 2);
        // The normal speed is -10 along (0, 1), so restitution 0, 0.3 and 1 should ask for 0, 3
        // and 10.
        EXPECT_CLOSE(rows.rightHandSides[0], 10.0f * restitution);
        EXPECT_EQ(rows.rightHandSides[1], 0.0f);
    }
}

TEST_F(Contacts, RowsPushAlongTheNormalAndFollowFriction)
{
    // The friction coefficient is passed as -0.5, but the friction record holds 0.5.
    auto contact = ContactWithGround(0.3f, -0.5f);
    EXPECT_EQ(contact->GetNormal(), Math::Vector2D(0, 1));
    EXPECT_EQ(contact->GetTangent(), Math::Vector2D(-1, 0));
    EXPECT_TRUE(contact->IsContact());
    EXPECT_EQ(contact->GetType(), Joint::ContactType);
    rows.Fill(*contact);
    // Lever arms (0, 0) and, from the static body at the origin, (2, 1).
    EXPECT_EQ(rows.Row(0), (std::array<float, 6>{0, 1, 0, 0, -1, -2}));
    EXPECT_EQ(rows.lower[0], 0.0f);
    EXPECT_EQ(rows.upper[0], PhysicsEngine::GetPlusInfinity());
    // The friction row, row 1, links to the normal row, row 0; the normal row has no link (-1).
    EXPECT_EQ(rows.records[1].GetFrictionLink(), 0);
    EXPECT_EQ(rows.records[1].GetFrictionCoefficient(), 0.5f);
    EXPECT_EQ(rows.records[0].GetFrictionLink(), -1);
}

TEST_F(Contacts, PostCollisionRowIsThePenetrationOverTheStep)
{
    body->SetVelocity({0.0f, -10.0f});
    auto contact = ContactWithGround(0.3f, 0.5f, 0.1f);
    PhysicsEngine::SetPostCollision(true);
    rows.Fill(*contact);
    // With post-collision on, the row asks for 5 instead of the restitution term 0.3*10 = 3.
    EXPECT_CLOSE(rows.rightHandSides[0], 5.0f);
}

TEST_F(Contacts, PenetrationLeftIsMeasuredAlongTheNormal)
{
    // Body 1 sank by 0.3 against the normal since the contact was found; the
    // static side carries the contact point by the static body's position (0, 0).
    auto contact = ContactWithGround(0.3f, 0.5f);
    body->SetPosition({2.0f, 0.7f});
    contact->Prepare();
    rows.Fill(*contact);
    const struct {
        float y;
        float expected;
    } cases[] = {{0.7f, 0.3f}, {0.9f, 0.1f}, {1.0f, 0.0f}, {1.2f, 0.0f}};
    for (const auto& c : cases) {
        body->SetPosition({2.0f, c.y});
        EXPECT_NEAR(contact->ComputePenetration(), c.expected, 1e-5) << c.y;
    }
}

TEST_F(Contacts, RoundTripByteExactly)
{
    auto contact = ContactWithGround(0.3f, 0.5f);
    rows.Fill(*contact);
    contact->ComputePenetration();
    // Round-tripped after rows were filled and the penetration measured, so the measured state is
    // part of the bytes.
    auto copy = PhysicsTest::ExpectByteExactRoundTrip(*contact);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetPenetration(), 0.1f);
    EXPECT_TRUE(copy->IsContact());
}

TEST_F(Contacts, SavedFormFollowsTheJointWithTheContactFieldsInOrder)
{
    auto contact = ContactWithGround(0.3f, 0.5f, 0.1f);
    Core::MemoryFile file;
    contact->Save(file);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    const auto base = PhysicsTest::ReadJointBase(reader);
    // Type 7 marks a contact, and its two base rows are the normal and the friction rows.
    EXPECT_EQ(base.type, 7);
    EXPECT_EQ(base.baseRowCount, 2);
    EXPECT_TRUE(base.contact);
    ASSERT_TRUE(base.body1 && base.body2);
    EXPECT_EQ(base.body2->GetMassProperties().GetMass(), 0.0f);

    // Contact point, normal, tangent, anchors; the carried offsets and everything
    // measured later are still 0; then penetration, restitution, friction, flag.
    std::vector<float> floats(20 + 2 + 16 + 3);
    for (float& value : floats) {
        reader >> value;
    }
    const std::vector<float> given{2, 1, 0, 1, -1, 0, 2, 1, 0, 0};
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 10), given);
    EXPECT_EQ(std::count(floats.begin() + 10, floats.end() - 3, 0.0f), 28);
    EXPECT_EQ(std::vector<float>(floats.end() - 3, floats.end()), (std::vector<float>{0.1f, 0.3f, 0.5f}));
    unsigned char flag = 0;
    reader >> flag;
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(reader.HasError());
    // Nothing may follow the flag.
    EXPECT_EQ(reader.GetRemaining(), 0u);
}
