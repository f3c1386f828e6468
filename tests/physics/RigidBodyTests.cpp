/*
 * Tests of rigid bodies: stepping under forces, integrator choice by kind, the angular speed
 * clamp, matrices built about the centre of mass, callbacks, copying, and saving and loading,
 * including streams edited or assembled by hand. Every test runs under PhysicsFixture, so it
 * starts at scale 1 and step 0.02. The stream tests patch bytes at kMaximumAngularSpeedOffset and
 * kIntegratorsOffset, so those offsets must follow any change to the order in which a body saves
 * itself. In hand-built streams, an object reference is written as a byte 1, the class name and an
 * id; an id seen before resolves to the object already read under it.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

using namespace Physics2D;
using PhysicsTest::MakeBody;

// Adds nothing to the fixture; it exists to give these tests their own suite name.
class RigidBodies : public PhysicsTest::PhysicsFixture {};

namespace {

// Counts callback calls through the data pointer that a body is constructed with.
struct CallbackLog {
    int updates = 0;
    int postCollisionUpdates = 0;
};

// The data pointer is cast back to CallbackLog, so each body given these callbacks must be given a
// CallbackLog as its data.
void CountUpdate(RigidBody*, void* data) { ++static_cast<CallbackLog*>(data)->updates; }
void CountPostCollision(RigidBody*, void* data) { ++static_cast<CallbackLog*>(data)->postCollisionUpdates; }

// Offsets in the saved form of a body without forces: mass properties 24, force
// list 8, accumulators 12, motion 12, pose 12, matrices 108, centre of mass 8;
// then the maximum angular speed and the integrator kind, then the integrators.
constexpr std::size_t kMaximumAngularSpeedOffset = 24 + 8 + 12 + 12 + 12 + 108 + 8;
// The maximum angular speed sits at byte 184 (24+8+12+12+12+108+8); a 4-byte float and a 4-byte
// integrator kind follow it, so the integrators start at byte 192.
constexpr std::size_t kIntegratorsOffset = kMaximumAngularSpeedOffset + 4 + 4;

} // namespace

TEST_F(RigidBodies, FreeFallIsSemiImplicitEuler)
{
    auto body = MakeBody(2.0f, 1.0f);
    body->AddForce(static_cast<Force*>(Core::CreateObject("Physics2D::GravityForce")));
    // UpdateForces comes before Update in each step, so the force acts within the same step.
    for (int step = 0; step < 10; ++step) {
        body->UpdateForces(0.02f);
        body->Update(0.02f);
    }
    // The expected numbers imply gravity of 9.8 acting as an acceleration, independent of mass.
    // Speed gains 0.196 per step, so after 10 steps it is 1.96. Semi-implicit Euler moves with the
    // new speed, giving a drop of 0.02·0.196·(1+…+10) = 0.00392·55 = 0.2156; moving with the old
    // speed would give 0.1764.
    EXPECT_CLOSE(body->GetVelocity().y, -1.96f);
    EXPECT_CLOSE(body->GetPosition().y, -0.2156f);
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
}

// Kinds 0, 1 and 2 choose Euler, Heun and fourth-order Runge-Kutta; any other value, negative
// included, falls back to Euler, for both the velocity and the pose integrator.
TEST_F(RigidBodies, IntegratorKindSelectsTheMethodWithEulerForUnknownKinds)
{
    const struct {
        std::int32_t kind;
        const char* className;
    } cases[] = {{0, "Physics2D::ODESolverEuler"},       {1, "Physics2D::ODESolverHeun"},
                 {2, "Physics2D::ODESolverRungeKuttaN4"}, {3, "Physics2D::ODESolverEuler"},
                 {7, "Physics2D::ODESolverEuler"},       {-1, "Physics2D::ODESolverEuler"}};
    for (const auto& c : cases) {
        auto body = MakeBody(1.0f, 1.0f, {}, c.kind);
        EXPECT_STREQ(body->GetVelocityIntegrator().GetClassName(), c.className) << c.kind;
        EXPECT_STREQ(body->GetPoseIntegrator().GetClassName(), c.className) << c.kind;
    }
}

TEST_F(RigidBodies, AngularVelocityIsClampedAtScaleTimesTwoPi)
{
    for (float scale : {1.0f, 2.0f}) {
        PhysicsEngine::SetScale(scale);
        // The clamp scales with the engine scale: 2π at scale 1 and 4π at scale 2.
        const float limit = scale * RigidBody::GetMaximumAngularSpeed();
        // 400 degrees is about 6.98 radians, above 2π, and 800 degrees is about 13.96, above 4π,
        // so both signs are clamped in both scales.
        for (float degrees : {400.0f * scale, -400.0f * scale}) {
            auto body = MakeBody(1.0f, 1.0f);
            body->SetAngularVelocity(degrees);
            body->Update(0.01f);
            EXPECT_CLOSE(body->GetAngularVelocityRadians(), std::copysign(limit, degrees));
            // State index 2 of the velocity integrator holds the angular speed, after the x and y
            // speeds, so the clamp reaches the integrator and not just the reading.
            EXPECT_CLOSE(body->GetVelocityIntegrator().GetState()[2], std::copysign(limit, degrees));
        }
    }
    // 6.2831855f is the float nearest 2π.
    EXPECT_EQ(RigidBody::GetMaximumAngularSpeed(), 6.2831855f);
}

TEST_F(RigidBodies, AngularVelocityOfExactlyTheLimitStays)
{
    const float limit = RigidBody::GetMaximumAngularSpeed();
    float degrees = 359.99f;
    // Steps one float at a time from just below 360 degrees until the conversion to radians equals
    // the limit exactly; the ASSERT stops the test if no such float exists in the range.
    while (degrees * Math::kDegreesToRadians != limit && degrees < 360.01f) {
        degrees = std::nextafter(degrees, 361.0f);
    }
    ASSERT_EQ(degrees * Math::kDegreesToRadians, limit);
    auto body = MakeBody(1.0f, 1.0f);
    body->SetAngularVelocity(degrees);
    body->Update(0.01f);
    // A speed exactly at the limit comes back bit for bit, so only speeds beyond it are clamped.
    EXPECT_EQ(body->GetAngularVelocityRadians(), limit);
}

TEST_F(RigidBodies, NegligibleVelocityReadsZeroWhileTheIntegratorKeepsIt)
{
    auto body = MakeBody(1.0f, 1.0f);
    body->SetVelocity({1e-10f, 2.0f});
    body->Update(0.5f);
    // The x speed of 1e-10 reads as zero and leaves the position at zero, while the integrator
    // state still holds it; y moves 2·0.5 = 1.
    EXPECT_EQ(body->GetVelocity().x, 0.0f);
    EXPECT_EQ(body->GetVelocityIntegrator().GetState()[0], 1e-10f);
    EXPECT_EQ(body->GetPosition().x, 0.0f);
    EXPECT_CLOSE(body->GetPosition().y, 1.0f);
}

TEST_F(RigidBodies, OrientationTurnsBodyPointsAboutTheCentreOfMass)
{
    const Math::Point2D center(0.5f, 0.25f);
    // The position given is where the centre of mass lands, which is why the centre of mass reads
    // (3, 4).
    auto body = MakeBody(1.0f, 1.0f, {3.0f, 4.0f}, RigidBody::Euler, center);
    body->SetOrientation(90.0f);
    EXPECT_CLOSE(body->GetOrientation(), 90.0f);
    // The body point one unit right of the centre, (1.5, 0.25), turns a quarter turn to one unit
    // above the world centre: (3, 5). The inverse maps (3, 5) back to (1.5, 0.25).
    const auto mapped = Math::Matrix3x3::TransformPoint(body->GetMatrix(), center + Math::Vector2D(1, 0));
    EXPECT_CLOSE(mapped.x, 3.0f);
    EXPECT_CLOSE(mapped.y, 5.0f);
    EXPECT_CLOSE(body->GetCenterOfMass().x, 3.0f);
    EXPECT_CLOSE(body->GetCenterOfMass().y, 4.0f);
    const auto back = Math::Matrix3x3::TransformPoint(body->GetInverseMatrix(), mapped);
    EXPECT_CLOSE(back.x, 1.5f);
    EXPECT_CLOSE(back.y, 0.25f);
}

// Setting the pose again unchanged after the centre of mass moved builds the matrices
// about the new centre.
TEST_F(RigidBodies, MatricesFollowACentreOfMassMovedBetweenEqualPoses)
{
    auto body = MakeBody(1.0f, 1.0f, {3.0f, 4.0f});
    body->SetOrientation(90.0f);
    MassProperties moved = body->GetMassProperties();
    moved.SetCenterOfMass({1.0f, 0.0f});
    body->SetMassProperties(moved);
    // The orientation is the same 90 degrees as before, yet the matrices must be rebuilt about the
    // centre (1, 0).
    body->SetOrientation(90.0f);
    EXPECT_CLOSE(body->GetCenterOfMass().x, 3.0f);
    EXPECT_CLOSE(body->GetCenterOfMass().y, 4.0f);
    // Body point (1, 1) lies 1 above the centre (1, 0): a quarter turn puts it 1 to its left.
    const auto mapped = Math::Matrix3x3::TransformPoint(body->GetMatrix(), {1.0f, 1.0f});
    EXPECT_CLOSE(mapped.x, 2.0f);
    EXPECT_CLOSE(mapped.y, 4.0f);
}

// A body's matrices are built without the products by the known entries of translations
// and rotations; they must equal the general products and inverse to the last bit, signs
// of zeros included, and a pose too large for that shortcut takes the general way.
TEST_F(RigidBodies, MatricesEqualTheGeneralProductsToTheLastBit)
{
    struct Case {
        float degrees;
        Math::Point2D position;
        Math::Point2D center;
    };
    // 3e38 is near the float maximum: position minus centre is then 6e38, which overflows to
    // infinity and sends the pose down the general path.
    const float huge = 3.0e38f;
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f}, {0.0f, 0.0f}},        {0.0f, {-0.0f, 0.0f}, {0.0f, -0.0f}},
        {0.0f, {3.0f, -4.0f}, {-0.0f, -0.0f}},     {-0.0f, {-0.0f, -0.0f}, {-0.0f, -0.0f}},
        {90.0f, {1.0f, 2.0f}, {0.5f, -0.25f}},     {180.0f, {-7.5f, 0.0f}, {0.0f, 0.5f}},
        {-90.0f, {0.0f, -0.0f}, {-1.0f, 0.0f}},    {33.3f, {1.0e20f, -1.0e20f}, {2.0f, 3.0f}},
        {-123.0f, {0.001f, 1.0e-30f}, {-0.0f, 1.0f}}, {45.0f, {huge, 0.0f}, {-huge, 0.0f}},
        {45.0f, {huge, huge}, {1.0f, 1.0f}},       {1.0e-6f, {2.0f, 2.0f}, {2.0f, 2.0f}},
    };
    // Compares bit patterns, so +0 and -0 differ and a NaN matches only the same NaN.
    const auto bits = [](const Math::Matrix3x3& m) {
        return std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(m.m00), std::bit_cast<std::uint32_t>(m.m01),
                                          std::bit_cast<std::uint32_t>(m.m02), std::bit_cast<std::uint32_t>(m.m10),
                                          std::bit_cast<std::uint32_t>(m.m11), std::bit_cast<std::uint32_t>(m.m12),
                                          std::bit_cast<std::uint32_t>(m.m20), std::bit_cast<std::uint32_t>(m.m21),
                                          std::bit_cast<std::uint32_t>(m.m22)};
    };
    for (const Case& pose : cases) {
        auto body = MakeBody(1.0f, 1.0f, pose.position, RigidBody::Euler, pose.center);
        body->SetOrientation(pose.degrees);
        const Math::Point2D& c = pose.center;
        // The reference takes the centre to the origin, rotates, moves it back and then translates
        // by position minus centre, so the centre lands at the position. The products associate
        // left to right, and bit-exact equality depends on this exact order.
        const Math::Matrix3x3 transform = Math::Matrix3x3::Translation(pose.position.x - c.x, pose.position.y - c.y) *
                                          Math::Matrix3x3::Translation(c.x, c.y) * body->GetRotationMatrix() *
                                          Math::Matrix3x3::Translation(-c.x, -c.y);
        Math::Matrix3x3 inverse;
        Math::Matrix3x3::GetInverse(transform, inverse);
        EXPECT_EQ(bits(body->GetMatrix()), bits(transform)) << pose.degrees << " at " << pose.position.x;
        EXPECT_EQ(bits(body->GetInverseMatrix()), bits(inverse)) << pose.degrees << " at " << pose.position.x;
    }
}

TEST_F(RigidBodies, CallbacksReportEveryMove)
{
    CallbackLog both;
    // With both callbacks set, Update fires only the update callback and UpdateMatrices(true) only
    // the post-collision one.
    RigidBody body(MassProperties(1, 1, {}), RigidBody::Euler, &CountUpdate, &CountPostCollision, &both);
    body.Update(0.02f);
    body.UpdateMatrices(true);
    EXPECT_EQ(both.updates, 1);
    EXPECT_EQ(both.postCollisionUpdates, 1);

    CallbackLog postOnly;
    RigidBody late(MassProperties(1, 1, {}), RigidBody::Euler, nullptr, &CountPostCollision, &postOnly);
    late.Update(0.02f);
    late.UpdateMatrices(true);
    // Without an update callback, Update fires the post-collision callback instead, so the count
    // reaches 2.
    EXPECT_EQ(postOnly.postCollisionUpdates, 2);

    late.SetPosition({1, 1});
    late.SetOrientation(10);
    // Setting position or orientation directly fires no callback.
    EXPECT_EQ(postOnly.postCollisionUpdates, 2);
}

TEST_F(RigidBodies, CloneCompactsForcesAndTakesTheNewOwner)
{
    int owner = 0;
    auto body = MakeBody(3.0f, 2.0f, {1.0f, 2.0f}, RigidBody::Heun);
    body->SetVelocity({4.0f, 5.0f});
    body->SetOrientation(30.0f);
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1, 0), 0.0f));
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(2, 0), 0.0f));
    body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(3, 0), 0.0f));
    // Leaves slot 1 free between two live forces.
    body->RemoveForce(1);

    // The copy keeps only the live forces, in order, packed into slots 0 and 1; each force points
    // at the copy, and the data pointer is the new owner.
    RigidBody copy(*body, &owner);
    EXPECT_EQ(copy.GetData(), &owner);
    ASSERT_EQ(copy.GetForces().GetSlotCount(), 2u);
    EXPECT_EQ(copy.GetForces().GetSlot(0)->GetVector().x, 1.0f);
    EXPECT_EQ(copy.GetForces().GetSlot(1)->GetVector().x, 3.0f);
    EXPECT_EQ(copy.GetForces().GetSlot(1)->GetBody(), &copy);
    EXPECT_EQ(copy.GetPosition(), body->GetPosition());
    EXPECT_EQ(copy.GetVelocity(), body->GetVelocity());
    EXPECT_CLOSE(copy.GetOrientation(), 30.0f);
    EXPECT_STREQ(copy.GetVelocityIntegrator().GetClassName(), "Physics2D::ODESolverHeun");
    EXPECT_EQ(copy.GetMassProperties().GetMass(), 3.0f);
}

TEST_F(RigidBodies, SaveAndLoadRoundTripByteExactly)
{
    for (std::int32_t kind : {0, 1, 2}) {
        auto body = MakeBody(2.0f, 3.0f, {1.0f, -2.0f}, kind, {0.5f, 0.5f});
        body->SetVelocity({1.0f, 2.0f});
        body->SetAngularVelocity(45.0f);
        body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(1, 0), 0.0f));
        body->AddForce(new (__FILE__, __LINE__) ConstantForce(Math::Vector2D(2, 0), 0.0f));
        // The free slot and the earlier step make the saved form include a force list with a hole
        // and integrator state that is not fresh.
        body->RemoveForce(0);
        body->UpdateForces(0.02f);
        body->Update(0.02f);
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*body);
        ASSERT_TRUE(copy);
        // One more step on both bodies must match exactly, showing that the integrator state
        // survived the round trip.
        body->UpdateForces(0.02f);
        body->Update(0.02f);
        copy->UpdateForces(0.02f);
        copy->Update(0.02f);
        EXPECT_EQ(copy->GetPosition(), body->GetPosition()) << kind;
        EXPECT_EQ(copy->GetVelocity(), body->GetVelocity()) << kind;
    }
}

TEST_F(RigidBodies, SavedFormStartsWithMassPropertiesAndForceList)
{
    auto body = MakeBody(2.0f, 4.0f, {}, RigidBody::Euler, {1.0f, -1.0f});
    Core::MemoryFile file;
    body->Save(file);
    const auto floats = PhysicsTest::FloatsOf(file);
    // Mass, inverse mass, inertia, inverse inertia and the centre of mass: 2, 1/2, 4, 1/4, 1, -1.
    EXPECT_EQ(std::vector<float>(floats.begin(), floats.begin() + 6),
              (std::vector<float>{2.0f, 0.5f, 4.0f, 0.25f, 1.0f, -1.0f}));
    // No free slots, no slots, then the accumulators.
    std::int32_t counts[2];
    // Byte 24 is the end of those six floats.
    std::memcpy(counts, file.GetData() + 24, sizeof(counts));
    EXPECT_EQ(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
}

TEST_F(RigidBodies, LoadedBodySetsTheSharedMaximumAngularSpeed)
{
    auto body = MakeBody(1.0f, 1.0f);
    Core::MemoryFile file;
    body->Save(file);
    auto bytes = PhysicsTest::BytesOf(file);
    const float edited = 3.0f;
    std::memcpy(bytes.data() + kMaximumAngularSpeedOffset, &edited, sizeof(edited));

    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    RigidBody loaded;
    loaded.Load(reader);
    EXPECT_FALSE(reader.HasError());
    // Load writes the saved speed into the one limit shared by all bodies.
    EXPECT_EQ(RigidBody::GetMaximumAngularSpeed(), 3.0f);

    Core::MemoryFile original(file.GetData(), file.GetSize());
    loaded.Load(original);
    // Loading the unedited stream sets the shared limit back to 2π, which ResetSettings does not
    // do, so later tests see the default.
    EXPECT_EQ(RigidBody::GetMaximumAngularSpeed(), 6.2831855f);
}

TEST_F(RigidBodies, BodyWithoutUsableIntegratorsInTheStreamGetsNewOnes)
{
    auto body = MakeBody(1.0f, 1.0f, {5.0f, 6.0f});
    body->SetVelocity({1.0f, 0.0f});
    Core::MemoryFile file;
    body->Save(file);
    // Cut the stream where the integrators begin: a null reference for each.
    auto bytes = PhysicsTest::BytesOf(file);
    bytes.resize(kIntegratorsOffset);
    // Two zero bytes, one null reference each for the velocity and the pose integrator.
    bytes.push_back(0);
    bytes.push_back(0);
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    RigidBody loaded;
    loaded.Load(reader);
    loaded.Update(1.0f);
    // The new integrators start from the loaded speed (1, 0), so one second moves x from 5 to 6.
    EXPECT_CLOSE(loaded.GetPosition().x, 6.0f);
    EXPECT_CLOSE(loaded.GetPosition().y, 6.0f);
}

// A damaged stream may hand a body the integrators of a body read before it: the
// later body gets integrators of its own, so that neither steps through the other.
TEST_F(RigidBodies, BodyWhoseStreamNamesAnotherBodysIntegratorsGetsItsOwn)
{
    auto first = MakeBody(1.0f, 1.0f, {0.0f, 0.0f});
    first->SetVelocity({1.0f, 0.0f});
    auto second = MakeBody(1.0f, 1.0f, {5.0f, 0.0f});
    Core::MemoryFile own;
    second->Save(own);

    Core::MemoryFile file;
    file.WriteObject(first);
    // A reference header with id 99, followed by the second body's bytes up to its integrators.
    file << static_cast<unsigned char>(1) << Core::String("Physics2D::RigidBody") << std::int32_t{99};
    file.Write(own.GetData(), static_cast<std::uint32_t>(kIntegratorsOffset));
    // The first body's integrators were already written with it, so these become references to ids
    // seen before.
    file.WriteObject(const_cast<ODESolver*>(&first->GetVelocityIntegrator()));
    file.WriteObject(const_cast<ODESolver*>(&first->GetPoseIntegrator()));

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPointer<RigidBody> loadedFirst;
    Core::SmartPointer<RigidBody> loadedSecond;
    ASSERT_TRUE(reader.ReadObject(loadedFirst));
    ASSERT_TRUE(reader.ReadObject(loadedSecond));
    ASSERT_TRUE(loadedFirst && loadedSecond);
    EXPECT_NE(&loadedSecond->GetVelocityIntegrator(), &loadedFirst->GetVelocityIntegrator());
    EXPECT_NE(&loadedSecond->GetPoseIntegrator(), &loadedFirst->GetPoseIntegrator());

    // Releasing the second body before stepping the first shows that the first still steps on its
    // own integrators: 0 + 1·1 = 1.
    loadedSecond = nullptr;
    loadedFirst->Update(1.0f);
    EXPECT_CLOSE(loadedFirst->GetPosition().x, 1.0f);
}

// A body whose stream names one integrator for both roles replaces them and drops
// the one read; a later reference to that integrator still finds it alive.
TEST_F(RigidBodies, IntegratorABodyDroppedStaysValidForLaterReferences)
{
    auto body = MakeBody(1.0f, 1.0f);
    Core::MemoryFile own;
    body->Save(own);
    const Core::String integratorClass(body->GetVelocityIntegrator().GetClassName());

    Core::MemoryFile file;
    file << static_cast<unsigned char>(1) << Core::String("Physics2D::RigidBody") << std::int32_t{99};
    file.Write(own.GetData(), static_cast<std::uint32_t>(kIntegratorsOffset));
    file.WriteObject(const_cast<ODESolver*>(&body->GetVelocityIntegrator())); // id 1, in full
    file << static_cast<unsigned char>(1) << integratorClass << std::int32_t{1}; // again as the pose integrator
    // Read as a separate top-level object into dropped.
    file << static_cast<unsigned char>(1) << integratorClass << std::int32_t{1}; // and once more at the top

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    Core::SmartPointer<RigidBody> loaded;
    Core::SmartPointer<ODESolver> dropped;
    ASSERT_TRUE(reader.ReadObject(loaded));
    ASSERT_TRUE(reader.ReadObject(dropped));
    ASSERT_TRUE(loaded && dropped);
    EXPECT_NE(&loaded->GetVelocityIntegrator(), &loaded->GetPoseIntegrator());
    EXPECT_NE(&loaded->GetVelocityIntegrator(), dropped.Get());
    // A state size of 3 (x speed, y speed and angular speed) shows that the dropped integrator is
    // still intact.
    EXPECT_TRUE(dropped->HasStateSize(3));
    // Every byte written was consumed, including the final reference.
    EXPECT_EQ(reader.GetRemaining(), 0u);
}
