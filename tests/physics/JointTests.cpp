/*
 * Tests each joint type at two levels. The Joints fixture attaches a joint to bodies at (0, 0) and
 * (1, 0) and checks the rows RowBuffer fills: right-hand sides, mixing terms, bounds and six
 * Jacobian entries per row (x, y and angle for body 1, then the same for body 2). The JointScenes
 * fixture steps a world at 0.01 s and checks the motion each joint allows. Bodies are moved after
 * Attach because each joint measures drift from the pose it saw when attached. Saved forms are
 * checked for byte-exact round trips and field order.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"

#include <cmath>

using namespace Physics2D;
using PhysicsTest::MakeBody;

class Joints : public PhysicsTest::PhysicsFixture {
protected:
    Core::SmartPointer<RigidBody> first = MakeBody(1.0f, 1.0f, {0.0f, 0.0f});
    Core::SmartPointer<RigidBody> second = MakeBody(1.0f, 1.0f, {1.0f, 0.0f});
    PhysicsTest::RowBuffer rows;
    // The engine's infinity values serve as the bounds of rows that are not limited on that side.
    const float plus = PhysicsEngine::GetPlusInfinity();
    const float minus = PhysicsEngine::GetMinusInfinity();
};

TEST_F(Joints, NailDriftGivesErrorReductionOnItsRows)
{
    JointNail nail(Math::Point2D(0.5f, 0.0f), 0.5f);
    Attach(nail, first, second);
    second->SetPosition({1.1f, 0.0f});
    // Body 2 drifted 0.1 along x. With ERP 0.5 and an inverse step of 50, row 0's right-hand side
    // is 0.5 * 50 * 0.1 = 2.5. Row 1, across the drift, gets 0.
    ASSERT_EQ(rows.Fill(nail), 2);
    EXPECT_CLOSE(rows.rightHandSides[0], 2.5f);
    EXPECT_CLOSE(rows.rightHandSides[1], 0.0f);
    EXPECT_EQ(rows.mixing[0], 0.0f);
    EXPECT_EQ(rows.lower[0], minus);
    EXPECT_EQ(rows.upper[1], plus);
    // Arms (0.5, 0) and (-0.5, 0): row 0 along u = (1, 0), row 1 along v = (0, 1).
    const auto row0 = rows.Row(0);
    const auto row1 = rows.Row(1);
    // Row 0 pushes body 1 by +1 and body 2 by -1 along x. Both arms lie along x, so row 0 has no
    // angular part.
    EXPECT_EQ(row0, (std::array<float, 6>{1, 0, 0, -1, 0, 0}));
    // Row 1's angular entries are the arms crossed with v = (0, 1): 0.5 for body 1, and minus
    // -0.5, which is 0.5, for body 2.
    EXPECT_CLOSE(row1[2], 0.5f);
    EXPECT_CLOSE(row1[5], 0.5f);
}

TEST_F(Joints, SpringRowIsErrorReductionAndMixingOfStiffnessAndDamping)
{
    JointSpring spring(Math::Point2D(0.5f, 0.0f), Math::Vector2D(1, 0), 100.0f, 10.0f, 0.5f);
    Attach(spring, first, second);
    second->SetPosition({1.1f, 0.0f});
    // The spring's own ERP and CFM replace the given 0.5. With h = 0.02, stiffness 100 and damping
    // 10, hs + d = 12.
    rows.Fill(spring);
    // o = h s = 2: ERP' = 2 / 12, CFM = 1 / 12.
    EXPECT_CLOSE(rows.rightHandSides[0] / (0.1f * 50.0f), 1.0f / 6.0f);
    EXPECT_CLOSE(rows.mixing[0], 1.0f / 12.0f);
    // Only the spring row is soft; row 1 has no mixing and stays rigid.
    EXPECT_EQ(rows.mixing[1], 0.0f);
}

TEST_F(Joints, HingeLimitAddsARowNearTheLimit)
{
    // A third, limit row appears only when the turn is past the limit or within a small margin of
    // it: 44.995 against 45 adds the row, 44.9 does not. The violation is the signed distance past
    // the limit, and the flag says which side was crossed. The comments on the cases give the
    // angle some turns count as.
    const struct {
        float turn;
        float limit;
        int rows;
        float violation;
        bool upper;
    } cases[] = {
        {50.0f, 45.0f, 3, 5.0f, true},
        {44.995f, 45.0f, 3, -0.005f, true},
        {44.9f, 45.0f, 2, 0.0f, true},
        {-50.0f, 45.0f, 3, -5.0f, false},
        {-370.0f, 5.0f, 3, -5.0f, false},  // counts as -10
        {370.0f, 45.0f, 2, 0.0f, true},    // counts as +10
        {359.995f, 360.0f, 3, -0.005f, true},
    };
    for (const auto& c : cases) {
        // Orientation goes back to zero before each hinge is built and attached, so every case
        // measures its turn from a zero reference angle.
        second->SetOrientation(0.0f);
        JointHinge hinge(Math::Point2D(0.5f, 0.0f), c.limit, 0.5f);
        Attach(hinge, first, second);
        second->SetOrientation(c.turn);
        // Clears the buffer so entries left from the previous case cannot satisfy the checks.
        rows = {};
        ASSERT_EQ(rows.Fill(hinge), c.rows) << c.turn;
        if (c.rows < 3) {
            continue;
        }
        EXPECT_EQ(rows.Row(2), (std::array<float, 6>{0, 0, 1, 0, 0, -1})) << c.turn;
        // k = 50 x 0.5; the violation within 1e-4 degrees (the turn's round trip through radians).
        const double gain = 25.0 * Math::kDegreesToRadians;
        EXPECT_NEAR(rows.rightHandSides[2], gain * c.violation, gain * 1e-4) << c.turn;
        // Past the upper limit the row may only push one way, with bounds [0, +inf). Past the
        // lower limit the bounds are (-inf, 0].
        EXPECT_EQ(rows.lower[2], c.upper ? 0.0f : minus) << c.turn;
        EXPECT_EQ(rows.upper[2], c.upper ? plus : 0.0f) << c.turn;
    }
}

TEST_F(Joints, ErpIsClampedToZeroToOne)
{
    const struct {
        float given, stored;
    } cases[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}};
    for (const auto& c : cases) {
        EXPECT_EQ(JointNail({}, c.given).GetERP(), c.stored);
        EXPECT_EQ(JointHinge({}, 10.0f, c.given).GetERP(), c.stored);
        EXPECT_EQ(JointSpring({}, {1, 0}, 1.0f, 1.0f, c.given).GetERP(), c.stored);
        EXPECT_EQ(JointSlider({1, 0}, c.given).GetERP(), c.stored);
        EXPECT_EQ(JointFixed(c.given).GetERP(), c.stored);
    }
    // The motor reports an ERP of 0, and a fixed joint created by class name gets 0.7.
    EXPECT_EQ(JointAngularMotor(1.0f, 1.0f).GetERP(), 0.0f);
    Core::SmartPointer<Joint> registered(static_cast<Joint*>(Core::CreateObject("Physics2D::JointFixed")));
    EXPECT_EQ(registered->GetERP(), 0.7f);
}

TEST_F(Joints, AxisOfAJointOnTheStaticBodyStaysFixedInTheWorld)
{
    Core::SmartPointer<RigidBody> ground(PhysicsEngine::GetStaticBody());
    JointSpring spring(Math::Point2D(1.0f, 0.0f), Math::Vector2D(0, 2), 10.0f, 1.0f, 0.5f);
    Attach(spring, ground, second);
    second->SetOrientation(90.0f);
    rows.Fill(spring);
    // The axis (0, 2) comes out as the unit vector (0, 1). Body 1 is the static body, so turning
    // body 2 by 90 degrees does not rotate the axis.
    EXPECT_EQ(spring.GetWorldAxis(), Math::Vector2D(0, 1));
    EXPECT_EQ(rows.Row(0)[1], 1.0f);
}

TEST_F(Joints, SpringWithZeroAxisConstrainsNothingButTheLimit)
{
    JointSpring spring(Math::Point2D(0.5f, 0.0f), Math::Vector2D(0, 0), 10.0f, 1.0f, 0.5f);
    Attach(spring, first, second);
    second->SetPosition({2.0f, 3.0f});
    rows.Fill(spring);
    // A zero axis gives all-zero Jacobian rows, even with body 2 displaced by (1, 3).
    EXPECT_EQ(rows.Row(0), (std::array<float, 6>{}));
    EXPECT_EQ(rows.Row(1), (std::array<float, 6>{}));
}

TEST_F(Joints, SliderAndFixedAngleErrorsAreNotWrapped)
{
    JointSlider slider(Math::Vector2D(1, 0), 0.5f);
    JointFixed fixed(0.5f);
    for (Joint* joint : std::initializer_list<Joint*>{&slider, &fixed}) {
        second->SetOrientation(0.0f);
        Attach(*joint, first, second);
        // A turn of 350 degrees is used as it stands, not as -10. The right-hand side is 25 * 350
        // degrees in radians, about 152.7. The angle row is row 0 for the slider and row 2 for the
        // fixed joint.
        second->SetOrientation(350.0f);
        rows = {};
        rows.Fill(*joint);
        const int angleRow = joint == &slider ? 0 : 2;
        EXPECT_CLOSE(rows.rightHandSides[angleRow], 25.0f * 350.0f * Math::kDegreesToRadians);
    }
}

TEST_F(Joints, FixedJointThatHasNotMovedHasNoError)
{
    first->SetOrientation(30.0f);
    JointFixed fixed(0.5f);
    Attach(fixed, first, second);
    // Body 1 is turned before Attach. The fixed joint records that pose, so all three rows show no
    // error and are unbounded below.
    ASSERT_EQ(rows.Fill(fixed), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_NEAR(rows.rightHandSides[row], 0.0f, 1e-5) << row;
        EXPECT_EQ(rows.lower[row], minus);
    }
    // Offset (1, 0): row 0 body 2 angular -r.y = 0, row 1 body 2 angular r.x = 1.
    EXPECT_NEAR(rows.Row(0)[5], 0.0f, 1e-6);
    EXPECT_CLOSE(rows.Row(1)[5], 1.0f);
}

TEST_F(Joints, SliderErrorIsTheOffsetAcrossTheAxis)
{
    JointSlider slider(Math::Vector2D(1, 0), 0.5f);
    Attach(slider, first, second);
    second->SetPosition({3.0f, 0.2f});
    // The slider has two rows: the angle row 0 and row 1 across the axis.
    ASSERT_EQ(rows.Fill(slider), 2);
    // n = (0, 1); error = (2, 0.2); q = half offset (1.5, 0.1) x n = 1.5.
    EXPECT_CLOSE(rows.rightHandSides[1], 0.2f * 25.0f);
    const auto row1 = rows.Row(1);
    EXPECT_EQ(row1[1], 1.0f);
    EXPECT_EQ(row1[4], -1.0f);
    EXPECT_CLOSE(row1[2], 1.5f);
    EXPECT_CLOSE(row1[5], 1.5f);
}

TEST_F(Joints, MotorRowTargetsTheSpeedWithinTheTorqueBounds)
{
    JointAngularMotor motor(2.0f, 5.0f);
    Attach(motor, first, second);
    // A single angular row: the right-hand side is the target speed 2, and the bounds are plus and
    // minus the maximum torque 5.
    ASSERT_EQ(rows.Fill(motor), 1);
    EXPECT_EQ(rows.Row(0), (std::array<float, 6>{0, 0, 1, 0, 0, -1}));
    EXPECT_EQ(rows.rightHandSides[0], 2.0f);
    EXPECT_EQ(rows.lower[0], -5.0f);
    EXPECT_EQ(rows.upper[0], 5.0f);
}

TEST_F(Joints, EveryKindRoundTripsByteExactly)
{
    // Body 2 is turned before Attach, so each joint stores a nonzero reference angle that the
    // round trip must carry.
    second->SetOrientation(20.0f);
    const Core::SmartPointer<Joint> joints[] = {
        new (__FILE__, __LINE__) JointNail(Math::Point2D(0.5f, 0.0f), 0.2f),
        new (__FILE__, __LINE__) JointHinge(Math::Point2D(0.5f, 0.0f), 10.0f, 0.2f),
        new (__FILE__, __LINE__) JointSpring(Math::Point2D(0.5f, 0.0f), Math::Vector2D(1, 1), 3.0f, 1.0f, 0.2f),
        new (__FILE__, __LINE__) JointSlider(Math::Vector2D(0, 1), 0.2f),
        new (__FILE__, __LINE__) JointFixed(0.2f),
        new (__FILE__, __LINE__) JointAngularMotor(2.0f, 5.0f),
    };
    for (const auto& joint : joints) {
        Attach(*joint, first, second);
        // Filling rows first puts computed vectors into the joint, so the saved bytes cover them
        // too.
        rows.Fill(*joint);
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*joint);
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetType(), joint->GetType());
        // The copy's body references are restored: its body 2 sits where the fixture's body 2
        // does.
        EXPECT_EQ(copy->GetBody2()->GetPosition(), second->GetPosition());
    }
}

TEST_F(Joints, SavedFormIsTheBaseThenTheNailFieldsInOrder)
{
    second->SetOrientation(20.0f);
    JointSpring spring(Math::Point2D(0.5f, 0.0f), Math::Vector2D(0, 2), 100.0f, 10.0f, 0.3f);
    Attach(spring, first, second);
    // Only the row count is updated before saving, so u and v are still zero in the saved form.
    // The global post-collision flag is set so the saved base records it as true.
    spring.UpdateRowCount();
    PhysicsEngine::SetPostCollision(true);
    Core::MemoryFile file;
    spring.Save(file);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    const auto base = PhysicsTest::ReadJointBase(reader);
    EXPECT_EQ(base.type, 3);
    EXPECT_EQ(base.baseRowCount, 2);
    EXPECT_EQ(base.rowCount, 2);
    EXPECT_TRUE(base.active);
    EXPECT_EQ(base.erp, 0.3f);
    EXPECT_TRUE(base.postCollision);
    EXPECT_FALSE(base.contact);
    ASSERT_TRUE(base.body1 && base.body2);
    EXPECT_EQ(base.body2->GetPosition(), second->GetPosition());

    // u, v (not filled yet), local axis, world axis, stiffness, damping, angle
    // limit, local anchors, world anchors, arms, reference angle.
    const float c = std::cos(20.0f * Math::kDegreesToRadians);
    const float s = std::sin(20.0f * Math::kDegreesToRadians);
    // Body 2's local anchor is the world offset (-0.5, 0) rotated by -20 degrees, about (-0.470,
    // 0.171). The reference angle is 20 because body 1 is unturned.
    const float expected[] = {0, 0, 0, 0, 0, 1, 0, 2, 100, 10, 360, 0.5f, 0, -0.5f * c, 0.5f * s,
                              0.5f, 0, 0.5f, 0, 0, 0, 0, 0, 20};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        float value = -1.0f;
        reader >> value;
        // The tolerance is 1e-5, relative above magnitude 1 and absolute below it, so zeros and
        // the stiffness of 100 are both checked sensibly.
        EXPECT_NEAR(value, expected[i], 1e-5 * std::max(1.0f, std::fabs(expected[i]))) << "float " << i;
    }
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.GetRemaining(), 0u);
}

// Scenes: each kind of joint in a world, stepped for a while.
class JointScenes : public PhysicsTest::PhysicsFixture {
protected:
    // Adds a body of mass 1. When it falls, it also gets gravity of 9.8 downward. Returns the
    // world's id for it.
    std::int32_t AddBody(const Math::Point2D& position, bool falls)
    {
        auto body = MakeBody(1.0f, 1.0f, position);
        if (falls) {
            body->AddForce(new (__FILE__, __LINE__) GravityForce(Math::Vector2D(0, -1), 9.8f));
        }
        return world.AddRigidBody(body);
    }
    RigidBody& Body(std::int32_t id) { return *world.GetRigidBody(id); }
    void Run(int steps)
    {
        for (int step = 0; step < steps; ++step) {
            world.Update(0.01f);
        }
    }
};

TEST_F(JointScenes, NailPendulumKeepsItsLength)
{
    const auto bob = AddBody({1.0f, 0.0f}, true);
    // Id 0 is the static body, so the nail pins the bob at the origin: a pendulum of length 1. The
    // distance must stay within 0.02 on every step.
    ASSERT_NE(world.AddJoint(0, bob, new (__FILE__, __LINE__) JointNail(Math::Point2D(0, 0), 0.2f)), nullptr);
    for (int step = 0; step < 150; ++step) {
        world.Update(0.01f);
        ASSERT_NEAR(Body(bob).GetPosition().Length(), 1.0f, 0.02f) << step;
    }
    // After 1.5 s the bob has swung below the pivot, well past x = 0.5.
    EXPECT_LT(Body(bob).GetPosition().x, 0.5f);
}

TEST_F(JointScenes, HingeStopsTheTurnAtItsLimit)
{
    const auto wheel = AddBody({0.0f, 0.0f}, false);
    // The wheel, pinned at the origin to the static body, turns under a constant force until the
    // hinge's 30-degree limit holds it, and it stays in place.
    Body(wheel).AddForce(new (__FILE__, __LINE__) ConstantForce(50.0f, 0.0f));
    world.AddJoint(wheel, 0, new (__FILE__, __LINE__) JointHinge(Math::Point2D(0, 0), 30.0f, 0.2f));
    Run(200);
    EXPECT_NEAR(Body(wheel).GetOrientation(), 30.0f, 1.0f);
    EXPECT_NEAR(Body(wheel).GetPosition().Length(), 0.0f, 1e-3);
}

TEST_F(JointScenes, SpringOscillatesAlongItsAxisOnly)
{
    const auto mass = AddBody({1.0f, 0.0f}, false);
    world.AddJoint(mass, 0,
                   new (__FILE__, __LINE__) JointSpring(Math::Point2D(1, 0), Math::Vector2D(1, 0), 50.0f, 0.5f, 0.2f));
    // The y part of the velocity is removed by the row across the spring's axis. The x part sets
    // off an oscillation around x = 1.
    Body(mass).SetVelocity({1.0f, 1.0f});
    float least = 1.0f;
    float most = 1.0f;
    for (int step = 0; step < 200; ++step) {
        world.Update(0.01f);
        least = std::min(least, Body(mass).GetPosition().x);
        most = std::max(most, Body(mass).GetPosition().x);
        ASSERT_NEAR(Body(mass).GetPosition().y, 0.0f, 0.02f);
    }
    EXPECT_LT(least, 0.95f);
    EXPECT_GT(most, 1.05f);
    // The swing must reach both sides of 1 by at least 0.05, yet stay under 0.6 from end to end.
    EXPECT_LT(most - least, 0.6f);
}

TEST_F(JointScenes, SliderLetsTheBodyMoveAlongTheAxisOnly)
{
    const auto carriage = AddBody({0.0f, 0.0f}, false);
    // The force is applied off-centre at (0, 0.5) along (1, 1). The slider lets only its x part
    // move the carriage and holds y and the angle.
    Body(carriage).AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Point2D(0.0f, 0.5f), Math::Vector2D(1, 1), 0.0f));
    world.AddJoint(0, carriage, new (__FILE__, __LINE__) JointSlider(Math::Vector2D(1, 0), 0.2f));
    Run(100);
    EXPECT_GT(Body(carriage).GetPosition().x, 0.3f);
    EXPECT_NEAR(Body(carriage).GetPosition().y, 0.0f, 1e-3);
    EXPECT_NEAR(Body(carriage).GetOrientation(), 0.0f, 0.1f);
}

TEST_F(JointScenes, FixedJointMovesTwoBodiesAsOne)
{
    const auto leader = AddBody({0.0f, 0.0f}, false);
    const auto follower = AddBody({1.0f, 0.0f}, false);
    // Only the leader is pushed. The follower must keep its offset of length 1 and its relative
    // angle.
    Body(leader).AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(0, 2), 0.0f));
    world.AddJoint(leader, follower, new (__FILE__, __LINE__) JointFixed(0.2f));
    Run(100);
    const Math::Vector2D offset = Body(follower).GetPosition() - Body(leader).GetPosition();
    EXPECT_GT(Body(follower).GetPosition().y, 0.1f);
    EXPECT_NEAR(offset.Length(), 1.0f, 0.01f);
    EXPECT_NEAR(Body(follower).GetOrientation() - Body(leader).GetOrientation(), 0.0f, 0.5f);
}

TEST_F(JointScenes, MotorDrivesTheRelativeAngularVelocityToItsSpeed)
{
    const auto rotor = AddBody({0.0f, 0.0f}, false);
    world.AddJoint(rotor, 0, new (__FILE__, __LINE__) JointAngularMotor(2.0f, 1000.0f));
    // With a torque bound of 1000, one step is enough to reach the target speed of 2 rad/s.
    Run(1);
    EXPECT_NEAR(Body(rotor).GetAngularVelocityRadians(), 2.0f, 1e-3);

    const auto weak = AddBody({5.0f, 0.0f}, false);
    // A zero torque bound means the motor can apply nothing, so the body never starts turning.
    world.AddJoint(weak, 0, new (__FILE__, __LINE__) JointAngularMotor(2.0f, 0.0f));
    Run(10);
    EXPECT_EQ(Body(weak).GetAngularVelocityRadians(), 0.0f);
}
