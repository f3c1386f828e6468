/*
 * Tests the force generators attached to a rigid body. They cover slot handling in the body's
 * force list, where freed slots are reused like a stack, and expiry by time to live. They also
 * check the force and torque each kind adds to the body's accumulators after UpdateForces, and
 * scaling by the engine scale. The rest cover cloning, byte-exact round trips and the layout each
 * kind's Save writes after the shared base fields. Bodies come from MakeBody, with the mass first.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"

using namespace Physics2D;
using PhysicsTest::MakeBody;

namespace {

Core::SmartPointer<Force> Constant(const Math::Vector2D& vector, float timeToLive = 0.0f)
{
    // A time to live of 0 means the force never expires, as the negative-lifetime test shows.
    return new (__FILE__, __LINE__) ConstantForce(vector, timeToLive);
}

} // namespace

class ForceGenerators : public PhysicsTest::PhysicsFixture {};

TEST_F(ForceGenerators, FreedSlotsAreReusedLastFreedFirst)
{
    auto body = MakeBody(1.0f, 1.0f);
    EXPECT_EQ(body->AddForce(Constant({1, 0})), 0);
    EXPECT_EQ(body->AddForce(Constant({2, 0})), 1);
    EXPECT_EQ(body->AddForce(Constant({3, 0})), 2);
    EXPECT_TRUE(body->RemoveForce(1));
    EXPECT_TRUE(body->RemoveForce(0));
    EXPECT_EQ(body->AddForce(Constant({4, 0})), 0);
    EXPECT_EQ(body->AddForce(Constant({5, 0})), 1);
    // Slots 1 then 0 were freed, so 0 is on top of the free stack and is handed out first, then 1.
    // With the stack empty, the next force gets the new slot 3.
    EXPECT_EQ(body->AddForce(Constant({6, 0})), 3);
}

TEST_F(ForceGenerators, RemovingAnEmptyOrOutOfRangeSlotAnswersFalse)
{
    auto body = MakeBody(1.0f, 1.0f);
    body->AddForce(Constant({1, 0}));
    body->AddForce(Constant({1, 0}));
    EXPECT_TRUE(body->RemoveForce(0));
    // After slot 0 is removed: -1 is out of range, 0 is already empty and 2 is past the two slots
    // in use.
    for (std::int32_t index : {-1, 0, 2}) {
        EXPECT_FALSE(body->RemoveForce(index)) << index;
    }
    EXPECT_TRUE(body->RemoveAllForces());
    EXPECT_FALSE(body->GetForces().GetSlot(1));
}

TEST_F(ForceGenerators, ForceContributesInTheStepInWhichItExpires)
{
    auto body = MakeBody(1.0f, 1.0f);
    body->AddForce(Constant({0, 1}, 0.05f));
    for (int step = 1; step <= 3; ++step) {
        // Ages after each step are 0.02, 0.04 and 0.06. The third step crosses 0.05 but still
        // contributes, and only then is the slot emptied.
        body->UpdateForces(0.02f);
        EXPECT_EQ(body->GetForceAccumulator().y, 1.0f) << "step " << step;
    }
    EXPECT_FALSE(body->GetForces().GetSlot(0));
    body->UpdateForces(0.02f);
    EXPECT_EQ(body->GetForceAccumulator().y, 0.0f);
}

TEST_F(ForceGenerators, NegativeTimeToLiveMeansForEver)
{
    auto body = MakeBody(1.0f, 1.0f);
    auto force = Constant({0, 1}, -5.0f);
    body->AddForce(force);
    // A negative lifetime is stored as 0, the never-expiring value.
    EXPECT_EQ(force->GetTimeToLive(), 0.0f);
    for (int step = 0; step < 100; ++step) {
        body->UpdateForces(1.0f);
    }
    EXPECT_TRUE(body->GetForces().GetSlot(0));
}

TEST_F(ForceGenerators, ConstantForceModesGiveForceAndTorque)
{
    const struct {
        const char* name;
        Core::SmartPointer<Force> force;
        Math::Vector2D expectedForce;
        float expectedTorque;
    } cases[] = {
        {"at a point right of the centre", new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 0), Math::Vector2D(0, 10), 0.0f), {0, 10}, 10.0f},
        {"through the centre", Constant({0, 10}), {0, 10}, 0.0f},
        {"pure torque", new (__FILE__, __LINE__) ConstantForce(5.0f, 0.0f), {0, 0}, 5.0f},
        {"direction and magnitude", new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0, 2), 3.0f, 0.0f), {0, 3}, 0.0f},
    };
    for (const auto& c : cases) {
        auto body = MakeBody(1.0f, 1.0f);
        body->AddForce(c.force);
        body->UpdateForces(0.02f);
        EXPECT_CLOSE(body->GetForceAccumulator().x, c.expectedForce.x) << c.name;
        EXPECT_CLOSE(body->GetForceAccumulator().y, c.expectedForce.y) << c.name;
        EXPECT_CLOSE(body->GetTorqueAccumulator(), c.expectedTorque) << c.name;
    }
    const ConstantForce torque(5.0f, 0.0f);
    // The torque-only constructor keeps its magnitude in both vector components.
    EXPECT_EQ(torque.GetVector(), Math::Vector2D(5, 5));
    // An angle in degrees plus a magnitude: 90° and 3 give (3cos90°, 3sin90°) = (0, 3).
    const ConstantForce fromAngle(90.0f, 3.0f, 0.0f);
    EXPECT_NEAR(fromAngle.GetVector().x, 0.0f, 1e-6);
    EXPECT_CLOSE(fromAngle.GetVector().y, 3.0f);
}

TEST_F(ForceGenerators, AccumulatorsAreScaled)
{
    // Both accumulators carry the factor: a force of 2 gives 2*15 = 30, and an arm of 1 gives a
    // torque of 1*2*15 = 30.
    Physics2D::PhysicsEngine::SetScale(15.0f);
    auto body = MakeBody(1.0f, 1.0f);
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 0), Math::Vector2D(0, 2), 0.0f));
    body->UpdateForces(0.02f);
    EXPECT_CLOSE(body->GetForceAccumulator().y, 30.0f);
    EXPECT_CLOSE(body->GetTorqueAccumulator(), 30.0f);
}

TEST_F(ForceGenerators, GravityIsMassTimesDirectionTimesMagnitude)
{
    // Built by class name, with default settings. A mass of 2 gives a pull of -19.6, which is 9.8
    // per unit of mass downward.
    Core::SmartPointer<Force> gravity(static_cast<Force*>(Core::CreateObject("Physics2D::GravityForce")));
    auto body = MakeBody(2.0f, 1.0f);
    body->AddForce(gravity);
    body->UpdateForces(0.02f);
    EXPECT_CLOSE(body->GetForceAccumulator().x, 0.0f);
    EXPECT_CLOSE(body->GetForceAccumulator().y, -19.6f);
}

TEST_F(ForceGenerators, DragOpposesVelocityAndAngularVelocityInDegrees)
{
    auto body = MakeBody(1.0f, 1.0f);
    body->SetVelocity({2.0f, -4.0f});
    body->SetAngularVelocity(57.29578f);
    body->AddForce(new (__FILE__, __LINE__) DragForce(0.5f, 0.1f));
    body->UpdateForces(0.02f);
    // The linear coefficient times velocity: -0.5*(2, -4) = (-1, 2).
    EXPECT_CLOSE(body->GetForceAccumulator().x, -1.0f);
    EXPECT_CLOSE(body->GetForceAccumulator().y, 2.0f);
    // The angular term uses degrees directly: -0.1*57.29578.
    EXPECT_CLOSE(body->GetTorqueAccumulator(), -5.7295780f);
}

TEST_F(ForceGenerators, AtPointForceFollowsItsBody)
{
    // The force point (3, 3) sits (1, 0) from the body at (2, 3). Moved to (10, 3) and turned by
    // 90°, that offset becomes (0, 1), so the point is at (10, 4).
    auto body = MakeBody(1.0f, 1.0f, {2.0f, 3.0f});
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Point2D(3, 3), Math::Vector2D(0, 1), 0.0f));
    body->SetPosition({10.0f, 3.0f});
    body->SetOrientation(90.0f);
    body->UpdateForces(0.02f);
    const auto& force = *body->GetForces().GetSlot(0);
    EXPECT_CLOSE(force.GetPosition().x, 10.0f);
    EXPECT_CLOSE(force.GetPosition().y, 4.0f);
    // The arm (0, 1) is now parallel to the force: no torque.
    EXPECT_NEAR(body->GetTorqueAccumulator(), 0.0f, 1e-5);
}

TEST_F(ForceGenerators, CloneIsAnUnboundCopyOfTheSameKind)
{
    auto body = MakeBody(1.0f, 1.0f);
    Core::SmartPointer<Force> drag(new (__FILE__, __LINE__) DragForce(0.5f, 0.1f));
    drag->SetTimeToLive(3.0f);
    body->AddForce(drag);
    body->UpdateForces(0.5f);
    // The clone keeps its age of 0.5 and its time to live of 3, but is not attached to any body.
    Core::SmartPointer<Force> copy(static_cast<Force*>(drag->Clone()));
    EXPECT_STREQ(copy->GetClassName(), "Physics2D::DragForce");
    EXPECT_EQ(copy->GetBody(), nullptr);
    EXPECT_EQ(copy->GetTime(), 0.5f);
    EXPECT_EQ(copy->GetTimeToLive(), 3.0f);
}

TEST_F(ForceGenerators, EveryKindRoundTripsByteExactly)
{
    auto body = MakeBody(2.0f, 1.0f, {1.0f, 2.0f});
    body->SetVelocity({1.0f, 1.0f});
    const Core::SmartPointer<Force> forces[] = {
        new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 2), Math::Vector2D(3, 4), 5.0f),
        new (__FILE__, __LINE__) GravityForce(Math::Vector2D(1, 1), 2.0f),
        new (__FILE__, __LINE__) DragForce(0.25f, 0.5f),
    };
    for (const auto& force : forces) {
        body->AddForce(force);
        // Every force is added to the same body, so each update also re-evaluates the forces added
        // before it.
        body->UpdateForces(0.1f);
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*force);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetEvaluatedForce(), force->GetEvaluatedForce());
    }
}

TEST_F(ForceGenerators, ConstantForceReadBackKeepsItsEvaluation)
{
    const Core::SmartPointer<Force> forces[] = {
        new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 0), Math::Vector2D(0, 10), 0.0f),
        new (__FILE__, __LINE__) ConstantForce(5.0f, 0.0f),
        Constant({3, 4}),
    };
    for (const auto& force : forces) {
        auto body = MakeBody(1.0f, 1.0f);
        body->AddForce(force);
        body->UpdateForces(0.02f);
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*force);
        ASSERT_TRUE(copy);
        // The copy has no body; one more update must reproduce the original's force and torque.
        copy->Update(0.02f);
        EXPECT_EQ(copy->GetEvaluatedForce(), force->GetEvaluatedForce());
        EXPECT_EQ(copy->GetEvaluatedTorque(), force->GetEvaluatedTorque());
    }
}

TEST_F(ForceGenerators, SavedFormIsTheBaseFieldsThenEachKindsOwn)
{
    auto body = MakeBody(2.0f, 1.0f);
    body->SetVelocity({2.0f, 0.0f});
    const struct {
        Core::SmartPointer<Force> force;
        std::vector<float> expected;
    } cases[] = {
        // Application point, vector, local point, arm, age, time to live, evaluated force and torque.
        {new (__FILE__, __LINE__) ConstantForce(Math::Point2D(1, 2), Math::Vector2D(3, 4), 5.0f),
         {1, 2, 3, 4, 1, 2, 1, 2, 0.25f, 5, 3, 4, -2}},
        // ... then direction and magnitude.
        {new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0, -3), 2.0f),
         {0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0, 0, -4, 0, 0, -1, 2}},
        // ... then the linear and the angular coefficient.
        {new (__FILE__, __LINE__) DragForce(0.25f, 0.5f), {0, 0, 0, 0, 0, 0, 0, 0, 0.25f, 0, -0.5f, 0, 0, 0.25f, 0.5f}},
    };
    for (const auto& c : cases) {
        body->AddForce(c.force);
        c.force->Update(0.25f);
        Core::MemoryFile file;
        c.force->Save(file);
        EXPECT_EQ(PhysicsTest::FloatsOf(file), c.expected) << c.force->GetClassName();
        // Clears the body so that the next case starts again from slot 0.
        body->RemoveAllForces();
    }
}

TEST_F(ForceGenerators, ListSavesItsFreeSlotsFromTheTopOfTheStackDown)
{
    auto body = MakeBody(1.0f, 1.0f);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        body->AddForce(Constant({x, 0}));
    }
    body->RemoveForce(1);
    body->RemoveForce(0);
    Core::MemoryFile file;
    body->Save(file);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    MassProperties skipped;
    // A body's saved form begins with its mass properties, read here into a throwaway object to
    // reach the force list.
    skipped.Load(reader);
    std::int32_t freeCount = 0, top = -1, below = -1, slotCount = 0;
    // The free stack comes first, top entry first (0, then 1), and then the slot count.
    reader >> freeCount >> top >> below >> slotCount;
    EXPECT_EQ(freeCount, 2);
    EXPECT_EQ(top, 0);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(slotCount, 3);
    Core::SmartPointer<Force> slots[3];
    for (auto& slot : slots) {
        reader.ReadObject(slot);
    }
    // Freed slots are saved as null objects.
    EXPECT_FALSE(slots[0] || slots[1]);
    ASSERT_TRUE(slots[2]);
    EXPECT_EQ(slots[2]->GetVector().x, 3.0f);

    // Read back, the list hands out slot 0 first again.
    Core::MemoryFile bodyReader(file.GetData(), file.GetSize());
    RigidBody loaded;
    loaded.Load(bodyReader);
    // Loading restores the free stack's order.
    EXPECT_EQ(loaded.AddForce(Constant({4, 0})), 0);
    EXPECT_EQ(loaded.AddForce(Constant({5, 0})), 1);
}
