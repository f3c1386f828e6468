/*
 * Tests the PhysicsEngine world. It covers id allocation and reuse, calls on missing ids, setting
 * clamps, velocity scaling, contacts and joints tied to bodies, and the post-collision merge and
 * correction pass. It also covers allocation in steady steps, the saved layout, recovery from
 * damaged streams and the lifetime of the process-wide static body. The World fixture adds bodies
 * by id and can run a lambda as the contact-list callback, so a test can add contacts during
 * PostCollisionUpdate, where new contacts are merged with the previous pass's. Id 0 names the
 * static body throughout.
 */
#include "PhysicsTestSupport.h"

#include "tests/support/AllocationCounter.h"

#include "physics/Physics_Contact.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointNail.h"

#include <cstring>
#include <functional>
#include <memory>

using namespace Physics2D;
using PhysicsTest::MakeBody;

class World : public PhysicsTest::PhysicsFixture {
protected:
    std::int32_t Add(const Math::Point2D& position = Math::Point2D(), float mass = 1.0f)
    {
        // Returns the id the world assigns to the new body.
        return world.AddRigidBody(MakeBody(mass, 1.0f, position));
    }

    // Runs the action as the world's contact callback in its next post-collision pass.
    void PostCollision(float dt, std::function<void(PhysicsEngine&)> action)
    {
        // The action is stored in a member so the pointer handed over as callback data stays valid
        // after this function returns. A lambda without captures converts to the plain function
        // pointer the world expects.
        callback = std::move(action);
        world.SetContactListUpdate([](PhysicsEngine* engine, void* data) {
            (*static_cast<std::function<void(PhysicsEngine&)>*>(data))(*engine);
        });
        world.SetContactListUpdateData(&callback);
        world.PostCollisionUpdate(dt);
    }

    // Builds a contact whose normal is (0, 1) at the given point, with the given penetration and a
    // restitution of 0.3 by default.
    static Core::SmartPointer<Contact> Ground(const Math::Point2D& at, float penetration, float restitution = 0.3f)
    {
        return new (__FILE__, __LINE__) Contact(at, Math::Vector2D(0, 1), at, Math::Point2D(), penetration,
                                                restitution, 0.5f, 1);
    }

    std::function<void(PhysicsEngine&)> callback;
};

TEST_F(World, IdsAreReusedLastFreedFirst)
{
    for (std::int32_t expected = 1; expected <= 5; ++expected) {
        // Ids start at 1 because 0 belongs to the static body.
        EXPECT_EQ(Add(), expected);
    }
    EXPECT_TRUE(world.RemoveRigidBody(2));
    EXPECT_TRUE(world.RemoveRigidBody(5));
    // Freed ids come back last-freed first: 5, then 2. Only then does a new id, 6, appear.
    EXPECT_EQ(Add(), 5);
    EXPECT_EQ(Add(), 2);
    EXPECT_EQ(Add(), 6);
    // A null body is refused with id 0.
    EXPECT_EQ(world.AddRigidBody(nullptr), 0);
}

TEST_F(World, EmptyIdsAnswerFalseAndChangeNothing)
{
    Add();
    world.RemoveRigidBody(1);
    Math::Vector2D vector(9, 9);
    float value = 9.0f;
    MassProperties mass;
    std::int32_t index = 9;
    // Covers the static body's id, a freed id, an id never issued and a negative id.
    for (std::int32_t id : {0, 1, 2, -1}) {
        EXPECT_FALSE(world.RemoveRigidBody(id));
        EXPECT_FALSE(world.GetRigidBody(id));
        EXPECT_FALSE(world.SetRigidBodyPosition(id, {1, 1}));
        EXPECT_FALSE(world.GetRigidBodyVelocity(id, vector));
        EXPECT_FALSE(world.GetRigidBodyOrientation(id, value));
        EXPECT_FALSE(world.GetMassProperties(id, mass));
        EXPECT_FALSE(world.AddRigidBodyForce(id, new (__FILE__, __LINE__) GravityForce(), index));
        EXPECT_FALSE(world.RemoveAllRigidBodyForces(id));
        EXPECT_EQ(world.CloneRigidBody(id, nullptr), 0);
    }
    // Failed getters leave their output arguments untouched.
    EXPECT_EQ(vector, Math::Vector2D(9, 9));
    EXPECT_EQ(value, 9.0f);
    EXPECT_EQ(index, 9);
}

TEST_F(World, SettingsFollowTheirRules)
{
    // Accuracy is clamped into [10, kMaximumIterations].
    world.SetAccuracy(3);
    EXPECT_EQ(world.GetAccuracy(), 10u);
    world.SetAccuracy(150);
    EXPECT_EQ(world.GetAccuracy(), 150u);
    world.SetAccuracy(UINT32_MAX);
    EXPECT_EQ(world.GetAccuracy(), PhysicsEngine::kMaximumIterations);

    float dt = 0.05f;
    // The step is taken by reference and written back clamped to the maximum step: 0.05 becomes
    // 0.02, with inverse 50.
    PhysicsEngine::SetSimulationStep(dt);
    EXPECT_EQ(dt, 0.02f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 50.0f);
    dt = 0.0f;
    // A zero step gives an inverse of 0 rather than a division by zero.
    PhysicsEngine::SetSimulationStep(dt);
    EXPECT_EQ(PhysicsEngine::GetSimulationStep(), 0.0f);
    EXPECT_EQ(PhysicsEngine::GetSimulationInverseStep(), 0.0f);

    // A scale of zero is ignored, and scale returns to 1. A maximum step of zero or below keeps
    // 0.02.
    PhysicsEngine::SetScale(0.0f);
    EXPECT_EQ(PhysicsEngine::GetScale(), 1.0f);
    for (float maximum : {0.0f, -1.0f}) {
        PhysicsEngine::SetMaximumSimulationStep(maximum);
        EXPECT_EQ(PhysicsEngine::GetMaximumSimulationStep(), 0.02f);
    }
    EXPECT_EQ(PhysicsEngine::GetMinusInfinity(), -PhysicsEngine::GetPlusInfinity());
    EXPECT_EQ(PhysicsEngine::GetEpsilon(), 1e-10f);
}

TEST_F(World, VelocityByIdIsScaled)
{
    // With a scale of 15, a velocity set as 10 is stored as 150 and read back as 10.
    PhysicsEngine::SetScale(15.0f);
    const struct {
        float dt;
        float moved;
    } cases[] = {{1.0f / 60.0f, 2.5f}, {0.05f, 3.0f}};
    for (const auto& c : cases) {
        const auto id = Add({0.0f, 0.0f});
        ASSERT_TRUE(world.SetRigidBodyVelocity(id, {10.0f, 0.0f}));
        EXPECT_CLOSE(world.GetRigidBody(id)->GetVelocity().x, 150.0f);
        Math::Vector2D velocity;
        ASSERT_TRUE(world.GetRigidBodyVelocity(id, velocity));
        EXPECT_CLOSE(velocity.x, 10.0f);
        world.Update(c.dt);
        Math::Point2D position;
        world.GetRigidBodyPosition(id, position);
        EXPECT_CLOSE(position.x, c.moved);
        world.RemoveRigidBody(id);
    }
}

TEST_F(World, ContactsNeedAtLeastOneBody)
{
    const auto id = Add({2.0f, 3.0f});
    // Refused: a contact between two static bodies, unknown ids, a null contact and a joint with
    // no moving body. None of these leaves an entry behind.
    EXPECT_EQ(world.AddContact(0, 0, Ground({0, 0}, 0.1f)), nullptr);
    EXPECT_EQ(world.AddContact(7, 9, Ground({0, 0}, 0.1f)), nullptr);
    EXPECT_EQ(world.AddContact(0, 0, nullptr), nullptr);
    EXPECT_EQ(world.AddJoint(0, 0, new (__FILE__, __LINE__) JointNail({}, 0.2f)), nullptr);
    EXPECT_TRUE(world.GetContacts().empty());
    EXPECT_TRUE(world.GetJoints().empty());

    // With id 0 as the second body, the contact's body 2 is the static body.
    Contact* contact = world.AddContact(id, 0, Ground({2, 3}, 0.1f));
    ASSERT_NE(contact, nullptr);
    EXPECT_EQ(contact->GetBody2(), PhysicsEngine::GetStaticBody());
    world.RemoveContact(contact);
    EXPECT_TRUE(world.GetContacts().empty());
}

TEST_F(World, RemovingABodyMovesItsJointsToTheStaticBodyAndErasesItsContacts)
{
    const auto a = Add({0, 0});
    const auto b = Add({1, 0});
    Joint* first = world.AddJoint(a, b, new (__FILE__, __LINE__) JointNail({0.5f, 0}, 0.2f));
    Joint* second = world.AddJoint(b, a, new (__FILE__, __LINE__) JointNail({0.5f, 0}, 0.2f));
    Joint* self = world.AddJoint(a, a, new (__FILE__, __LINE__) JointNail({0.5f, 0}, 0.2f));
    world.AddContact(a, b, Ground({0, 0}, 0.1f));
    world.AddContact(b, 0, Ground({1, 0}, 0.1f));
    RigidBody* removed = world.GetRigidBody(a).Get();

    // Removing a rebinds every joint side that named a to the static body. For the self joint only
    // body 1 changes, and body 2 still points at the removed body.
    EXPECT_TRUE(world.RemoveRigidBody(a));
    EXPECT_EQ(first->GetBody1(), PhysicsEngine::GetStaticBody());
    EXPECT_EQ(second->GetBody2(), PhysicsEngine::GetStaticBody());
    EXPECT_EQ(self->GetBody1(), PhysicsEngine::GetStaticBody());
    EXPECT_EQ(self->GetBody2(), removed);
    // The a-b contact is erased, and only b's contact with the ground remains.
    ASSERT_EQ(world.GetContacts().size(), 1u);
    EXPECT_EQ(world.GetContacts()[0]->GetBody1(), world.GetRigidBody(b).Get());
    // A step must still run with the rebound joints.
    world.Update(0.02f);
}

TEST_F(World, PositionCorrectionPushesABodyOutOfTheGround)
{
    const auto id = Add({2.0f, 1.0f});
    // A penetration of 0.1 along the normal (0, 1) lifts y from 1 to 1.1. The contact's
    // penetration is then zeroed, and the velocity stays zero.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(id, 0, Ground({2.0f, 1.0f}, 0.1f)); });
    Math::Point2D position;
    world.GetRigidBodyPosition(id, position);
    EXPECT_CLOSE(position.y, 1.1f);
    EXPECT_CLOSE(position.x, 2.0f);
    ASSERT_EQ(world.GetContacts().size(), 1u);
    EXPECT_EQ(world.GetContacts()[0]->GetPenetration(), 0.0f);
    EXPECT_EQ(world.GetRigidBody(id)->GetVelocity(), Math::Vector2D());

    // The correction moved the body, not its integrators: the next step goes on
    // from the integrated position.
    world.Update(0.02f);
    world.GetRigidBodyPosition(id, position);
    // The next step starts again from the integrated y of 1.0, because the lift did not reach the
    // integrators.
    EXPECT_CLOSE(position.y, 1.0f);
}

TEST_F(World, ContactReturnsTheRestitutionOfTheNormalVelocity)
{
    const auto id = Add({2.0f, 1.0f});
    world.GetRigidBody(id)->SetVelocity({0.0f, -10.0f});
    world.AddContact(id, 0, Ground({2.0f, 1.0f}, 0.1f, 0.3f));
    world.Update(0.02f);
    // A downward normal velocity of 10 with restitution 0.3 comes back as 3 upward. The x
    // component stays zero.
    EXPECT_CLOSE(world.GetRigidBody(id)->GetVelocity().y, 3.0f);
    EXPECT_CLOSE(world.GetRigidBody(id)->GetVelocity().x, 0.0f);
}

TEST_F(World, MergeKeepsAtMostTwentyFivePerContactAndStopsAfterFiveHundred)
{
    const auto a = Add({0, 0});
    const auto b = Add({5, 0});
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        for (int i = 0; i < 499; ++i) {
            engine.AddContact(a, 0, Ground({0, 0}, 0.0f));
        }
        for (int i = 0; i < 30; ++i) {
            engine.AddContact(b, 0, Ground({5, 0}, 0.0f));
        }
    });
    // With no previous contacts, all 529 new ones are kept as they are.
    ASSERT_EQ(world.GetContacts().size(), 529u);
    // 19 new contacts of body a keep 25 each, the 20th the last 24 (499 in all), the
    // first of body b then keeps 25 more; no later contact is examined.
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        for (int i = 0; i < 20; ++i) {
            engine.AddContact(a, 0, Ground({0, 0}, 0.0f));
        }
        for (int i = 0; i < 2; ++i) {
            engine.AddContact(b, 0, Ground({5, 0}, 0.0f));
        }
    });
    // 22 new contacts plus 499 + 25 kept ones give 546.
    EXPECT_EQ(world.GetContacts().size(), 22u + 524u);

    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(a, 0, Ground({0, 0}, 0.0f)); });
    // One new contact on body a keeps 25 of a's previous contacts.
    EXPECT_EQ(world.GetContacts().size(), 1u + 25u);
}

TEST_F(World, PreviousContactIsKeptThroughASharedBodyOtherThanTheStaticBody)
{
    const auto k = Add({0, 0});
    const auto l = Add({1, 0});
    const auto m = Add({2, 0});
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        engine.AddContact(k, m, Ground({0, 0}, 0.0f));
        engine.AddContact(0, m, Ground({2, 0}, 0.0f));
    });
    // K-L keeps K-M (same body 1); static-M shares nothing but is not kept either.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(k, l, Ground({0, 0}, 0.0f)); });
    ASSERT_EQ(world.GetContacts().size(), 2u);
    EXPECT_EQ(world.GetContacts()[1]->GetBody2(), world.GetRigidBody(m).Get());
    // L-static shares nothing with K-L and K-M but through sides that do not match.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(l, 0, Ground({1, 0}, 0.0f)); });
    // After this pass a single contact is left: the new L-static one.
    EXPECT_EQ(world.GetContacts().size(), 1u);
    // Static-L shares only the static body with L-static.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(0, l, Ground({1, 0}, 0.0f)); });
    EXPECT_EQ(world.GetContacts().size(), 1u);
}

TEST_F(World, DroppedContactsComeBackFromNewContactAsNewOnesUnlessHeldElsewhere)
{
    const auto a = Add({0, 0});
    const auto b = Add({5, 0});
    Core::SmartPointer<Contact> held;
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        // An outside reference keeps this contact alive after the world drops it.
        held = engine.AddContact(a, 0, Ground({0, 0}, 0.0f));
        engine.AddContact(a, 0, Ground({0, 0}, 0.0f));
    });
    // b's contact shares no body with a's: both of a's are dropped.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(b, 0, Ground({5, 0}, 0.0f)); });
    ASSERT_EQ(world.GetContacts().size(), 1u);
    EXPECT_EQ(held->GetBody1(), world.GetRigidBody(a).Get());

    // Counts allocations made from this point on.
    const TestSupport::TrackedAllocationCounter tracked;
    const auto make = [&] { return world.NewContact({1, 2}, {0, 3}, {4, 5}, {6, 7}, 0.25f, 0.5f, 0.75f, 1); };
    // NewContact takes a dropped contact that nothing else holds instead of allocating, and the
    // caller becomes its only owner.
    const Core::SmartPointer<Contact> reused = make();
    EXPECT_EQ(tracked.GetCount(), 0u);
    EXPECT_NE(reused.Get(), held.Get());
    EXPECT_EQ(reused->GetReferenceCount(), 1);
    // The held one is not taken: the next contact is a new one.
    const Core::SmartPointer<Contact> fresh = make();
    EXPECT_EQ(tracked.GetCount(), 1u);
    Core::MemoryFile savedReused;
    Core::MemoryFile savedFresh;
    reused->Save(savedReused);
    fresh->Save(savedFresh);
    // The reused contact is reset to the same bytes as a new one, with no body left from its
    // earlier use.
    EXPECT_EQ(PhysicsTest::BytesOf(savedReused), PhysicsTest::BytesOf(savedFresh));
    EXPECT_EQ(reused->GetBody1(), nullptr);
}

TEST_F(World, KeptContactsFollowTheirPreviousOrderWhicheverSideMatched)
{
    const auto a = Add({0, 0});
    const auto b = Add({1, 0});
    const auto x = Add({2, 0});
    const auto y = Add({3, 0});
    std::vector<Contact*> previous;
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        // Matched by body 2, by both, by body 1, by neither, by body 2.
        for (const auto& [id1, id2] : std::vector<std::pair<std::int32_t, std::int32_t>>{
                 {x, b}, {a, b}, {a, y}, {b, a}, {y, b}}) {
            previous.push_back(engine.AddContact(id1, id2, Ground({0, 0}, 0.0f)));
        }
    });
    std::vector<Contact*> added;
    PostCollision(0.02f, [&](PhysicsEngine& engine) {
        added.push_back(engine.AddContact(a, b, Ground({0, 0}, 0.0f)));
        added.push_back(engine.AddContact(b, a, Ground({0, 0}, 0.0f)));
    });
    std::vector<Contact*> contacts;
    for (const auto& contact : world.GetContacts()) {
        contacts.push_back(contact.Get());
    }
    // New contacts come first, in the order they were added. Kept ones follow, grouped by the
    // first new contact they match. Previous 0, 1, 2 and 4 each share a side with (a, b) and keep
    // their order. Previous 3 matches only (b, a), so it comes last.
    EXPECT_EQ(contacts, (std::vector<Contact*>{added[0], added[1], previous[0], previous[1], previous[2],
                                               previous[4], previous[3]}));
}

TEST_F(World, CorrectionPassSolvesOnlyJointsThatContactsReach)
{
    const auto a = Add({0, 0});
    const auto b = Add({1, 0});
    const auto c = Add({5, 0});
    const auto d = Add({6, 0});
    Joint* reached = world.AddJoint(a, b, new (__FILE__, __LINE__) JointNail({0.5f, 0}, 0.2f));
    Joint* apart = world.AddJoint(c, d, new (__FILE__, __LINE__) JointNail({5.5f, 0}, 0.2f));
    // A contact on b reaches the a-b joint through b. The c-d joint is reached by nothing.
    PostCollision(0.02f, [&](PhysicsEngine& engine) { engine.AddContact(b, 0, Ground({1, 0}, 0.0f)); });
    const auto& active = world.GetActiveConstraints();
    // The two active constraints are the contact and the joint it reaches.
    EXPECT_EQ(active.size(), 2u);
    EXPECT_NE(std::find(active.begin(), active.end(), reached), active.end());
    EXPECT_EQ(std::find(active.begin(), active.end(), apart), active.end());

    world.Update(0.02f);
    // A full Update solves all three constraints: both joints and the contact.
    EXPECT_EQ(world.GetActiveConstraints().size(), 3u);
}

TEST_F(World, ASteadyStepAllocatesNothing)
{
    // Two jointed bodies, one of them on the ground, and a third touching it: each
    // step gathers bodies through contacts and joints and keeps last step's contacts,
    // up to 25 for each new one, which the warm-up reaches.
    const auto a = Add({0, 0});
    const auto b = Add({1, 0});
    const auto c = Add({2, 0});
    world.AddJoint(a, b, new (__FILE__, __LINE__) JointNail({0.5f, 0}, 0.2f));
    const auto step = [&] {
        world.Update(0.02f);
        world.PostCollisionUpdate(0.02f);
    };
    callback = [&](PhysicsEngine& engine) {
        engine.AddContact(b, 0, Ground({1, 0}, 0.01f));
        engine.AddContact(b, c, Ground({1.5f, 0}, 0.01f));
    };
    // Later step calls reuse the same stored callback, because the listener data already points at
    // this member.
    PostCollision(0.02f, callback);
    for (int warmUp = 0; warmUp < 30; ++warmUp) {
        step();
    }
    // After the warm-up every pool has reached its steady size, so no later step should need to
    // grow one.
    const std::size_t before = TestSupport::AllocationCount();
    for (int frame = 0; frame < 5; ++frame) {
        step();
    }
    EXPECT_EQ(TestSupport::AllocationCount() - before, 0u);
}

TEST_F(World, SaveResetLoadRestoresIdsFreeOrderJointsAndSettings)
{
    for (int i = 1; i <= 5; ++i) {
        Add({static_cast<float>(i), 0.0f});
    }
    world.AddJoint(1, 3, new (__FILE__, __LINE__) JointNail({2.0f, 0.0f}, 0.3f));
    // The free list now holds 2 and then 4. Load must keep that order.
    world.RemoveRigidBody(2);
    world.RemoveRigidBody(4);
    world.SetAccuracy(150);
    PhysicsEngine::SetScale(15.0f);
    Core::MemoryFile file;
    world.Save(file);

    world.Reset();
    // These values are changed so the checks show that Load brings back the saved ones.
    PhysicsEngine::SetScale(1.0f);
    world.SetAccuracy(10);
    EXPECT_TRUE(world.GetRigidBodyList().empty());
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    world.Load(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.GetRemaining(), 0u);

    EXPECT_EQ(PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(world.GetAccuracy(), 150u);
    ASSERT_EQ(world.GetJoints().size(), 1u);
    EXPECT_EQ(world.GetJoints()[0]->GetBody2(), world.GetRigidBody(3).Get());
    for (std::int32_t id : {1, 3, 5}) {
        Math::Point2D position;
        ASSERT_TRUE(world.GetRigidBodyPosition(id, position));
        EXPECT_EQ(position.x, static_cast<float>(id));
    }
    EXPECT_TRUE(world.GetContacts().empty());
    // Free ids come back in the saved order, last freed first: 4, then 2.
    EXPECT_EQ(Add(), 4);
    EXPECT_EQ(Add(), 2);
    world.Update(0.02f);
}

TEST_F(World, RoundTripsByteExactlyThroughTheClassRegistry)
{
    Add({1, 2});
    Add({3, 4});
    world.RemoveRigidBody(1);
    world.AddJoint(2, 0, new (__FILE__, __LINE__) JointNail({3, 3}, 0.3f));
    world.Update(0.02f);
    // The world is recreated through the class registry and reloaded. Its bytes must match the
    // original's.
    auto copy = PhysicsTest::ExpectByteExactRoundTrip(world);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetRigidBodyList().size(), 2u);
}

TEST_F(World, SavedFormFollowsFieldOrder)
{
    Add({1, 0});
    Add({2, 0});
    Add({3, 0});
    world.RemoveRigidBody(1);
    world.RemoveRigidBody(3);
    world.AddJoint(2, 0, new (__FILE__, __LINE__) JointNail({2, 1}, 0.3f));
    world.SetAccuracy(150);
    PhysicsEngine::SetScale(15.0f);
    Core::MemoryFile file;
    world.Save(file);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    std::int32_t tag = 0, freeCount = 0, lastFreed = 0, firstFreed = 0;
    Core::SmartPointer<RigidBody> staticBody;
    reader >> tag;
    reader.ReadObject(staticBody);
    reader >> freeCount >> lastFreed >> firstFreed;
    EXPECT_EQ(tag, 245);
    ASSERT_TRUE(staticBody);
    EXPECT_EQ(staticBody->GetMassProperties().GetMass(), 0.0f);
    EXPECT_EQ(freeCount, 2);
    // The free list is saved as a count followed by ids, last freed first: 3, then 1.
    EXPECT_EQ(lastFreed, 3);
    EXPECT_EQ(firstFreed, 1);
    std::vector<Core::SmartPointer<RigidBody>> bodies, touched;
    std::vector<Core::SmartPointer<Joint>> joints;
    Core::ReadVector(reader, bodies);
    Core::ReadVector(reader, touched);
    Core::ReadVector(reader, joints);
    ASSERT_EQ(bodies.size(), 3u);
    // The body table keeps a null entry for each removed id, so entry i stands for id i + 1.
    EXPECT_FALSE(bodies[0] || bodies[2]);
    EXPECT_TRUE(touched.empty());
    ASSERT_EQ(joints.size(), 1u);

    std::int32_t iterations = 0, maximumKept = 0, maximumKeptPerContact = 0;
    bool warmStart = true;
    float relaxation = 0.0f;
    reader >> iterations >> warmStart >> relaxation >> maximumKept >> maximumKeptPerContact;
    EXPECT_EQ(iterations, 150);
    EXPECT_FALSE(warmStart);
    EXPECT_EQ(relaxation, 1.0f);
    // The merge limits are the 500 and 25 that the merge test depends on.
    EXPECT_EQ(maximumKept, 500);
    EXPECT_EQ(maximumKeptPerContact, 25);
    float values[6] = {};
    for (float& value : values) {
        reader >> value;
    }
    // Plus infinity, step, inverse step, maximum step, scale, epsilon.
    EXPECT_EQ(values[0], PhysicsEngine::GetPlusInfinity());
    EXPECT_EQ(values[1], 0.02f);
    EXPECT_EQ(values[2], 50.0f);
    EXPECT_EQ(values[3], 0.02f);
    EXPECT_EQ(values[4], 15.0f);
    EXPECT_EQ(values[5], 1e-10f);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(reader.GetRemaining(), 0u);
}

// Counts out of range would turn into billions of solver sweeps or merge steps a
// frame: the settings of such a stream are not taken.
TEST_F(World, OutOfRangeCountsInTheSettingsAreNotTaken)
{
    world.SetAccuracy(150);
    Core::MemoryFile file;
    world.Save(file);
    auto bytes = PhysicsTest::BytesOf(file);
    // The settings tail: iterations, warm start, relaxation, two merge limits, six floats.
    const std::size_t tail = 4 + 1 + 4 + 4 + 4 + 6 * 4;
    const std::size_t iterations = bytes.size() - tail;
    const struct {
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {iterations, -1},
        {iterations, static_cast<std::int32_t>(PhysicsEngine::kMaximumIterations) + 1},
        {iterations, 0x7fffffff},
        {iterations + 9, -1},
        {iterations + 13, -1},
    };
    for (const auto& c : cases) {
        auto damaged = bytes;
        std::memcpy(damaged.data() + c.offset, &c.value, sizeof(c.value));
        PhysicsEngine loaded;
        Core::MemoryFile reader(damaged.data(), static_cast<std::uint32_t>(damaged.size()));
        loaded.Load(reader);
        // When any count is out of range, the stream's settings are not taken, so accuracy stays
        // at the default 75 instead of the saved 150.
        EXPECT_EQ(loaded.GetAccuracy(), 75u) << c.offset << ": " << c.value;
        // The loaded world must still be able to step.
        loaded.Update(0.02f);
    }
}

// Loading into a world that already holds bodies, joints and contacts leaves the
// world read, not the two mixed.
TEST_F(World, LoadReplacesTheWorldItIsReadInto)
{
    Add({1, 0});
    Add({2, 0});
    world.AddJoint(1, 2, new (__FILE__, __LINE__) JointNail({1.5f, 0.0f}, 0.3f));
    Core::MemoryFile file;
    world.Save(file);
    // This contact is added after saving, so a correct load must remove it.
    world.AddContact(1, 0, new (__FILE__, __LINE__) Contact());

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    world.Load(reader);
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(world.GetRigidBodyList().size(), 2u);
    EXPECT_EQ(world.GetJoints().size(), 1u);
    EXPECT_TRUE(world.GetContacts().empty());
    EXPECT_EQ(world.GetJoints()[0]->GetBody1(), world.GetRigidBody(1).Get());
}

// A world destroyed after another was built must not leave the process-wide
// static body dangling: it falls back to the newest world still alive.
TEST_F(World, StaticBodyFollowsTheWorldsThatAreAlive)
{
    // The fixture's own world supplies the current static body.
    RigidBody* fixtureStatic = PhysicsEngine::GetStaticBody();
    auto older = std::make_unique<PhysicsEngine>();
    RigidBody* olderStatic = PhysicsEngine::GetStaticBody();
    auto newer = std::make_unique<PhysicsEngine>();
    RigidBody* newerStatic = PhysicsEngine::GetStaticBody();
    // Each new world makes its own static body the current one.
    EXPECT_NE(olderStatic, newerStatic);

    older.reset();
    // Destroying the older world leaves the newer one's static body in place.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), newerStatic);
    newer.reset();
    // With the newer world gone, the fixture's static body becomes current again.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), fixtureStatic);
}

TEST(WorldLifetime, StaticBodyIsNullOnceNoWorldIsLeft)
{
    {
        PhysicsEngine only;
        EXPECT_NE(PhysicsEngine::GetStaticBody(), nullptr);
    }
    // With no world alive, the static body is null.
    EXPECT_EQ(PhysicsEngine::GetStaticBody(), nullptr);
}

// Loading trusts no count of the stream: cut or damaged streams fail the stream
// and leave a world that can still be stepped.
TEST_F(World, DamagedStreamsLeaveAUsableWorld)
{
    Add({1, 0});
    Add({2, 0});
    Add({3, 0});
    world.AddJoint(1, 2, new (__FILE__, __LINE__) JointNail({1.5f, 0.0f}, 0.3f));
    world.RemoveRigidBody(3);
    Core::MemoryFile file;
    world.Save(file);
    const auto bytes = PhysicsTest::BytesOf(file);

    // Tries every seventh prefix, starting with the empty one. Each must fail the stream and leave
    // defaults that can still be stepped.
    for (std::size_t length = 0; length < bytes.size(); length += 7) {
        PhysicsEngine loaded;
        Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(length));
        loaded.Load(reader);
        EXPECT_TRUE(reader.HasError()) << length;
        loaded.Update(0.02f);
        loaded.PostCollisionUpdate(0.02f);
        // The world still accepts bodies and keeps the default scale, epsilon and accuracy.
        EXPECT_GT(loaded.AddRigidBody(MakeBody(1, 1)), 0);
        EXPECT_EQ(PhysicsEngine::GetScale(), 1.0f);
        EXPECT_EQ(PhysicsEngine::GetEpsilon(), 1e-10f);
        EXPECT_EQ(loaded.GetAccuracy(), 75u);
    }

    // A huge free-id count: nothing is allocated for it.
    auto hugeCount = bytes;
    const std::int32_t huge = 0x7fffffff;
    std::memcpy(hugeCount.data() + 4, &huge, sizeof(huge));
    PhysicsEngine loaded;
    Core::MemoryFile reader(hugeCount.data(), static_cast<std::uint32_t>(hugeCount.size()));
    loaded.Load(reader);
    EXPECT_TRUE(reader.HasError());
    // Loading must fail the stream, and the world must still be able to step.
    loaded.Update(0.02f);
}

TEST_F(World, FreeIdThatNamesNoEmptyEntryIsDropped)
{
    Add();
    Add();
    world.RemoveRigidBody(2);
    Core::MemoryFile file;
    world.Save(file);
    auto bytes = PhysicsTest::BytesOf(file);
    // The single free id follows the static body's reference; find it as the int32 2
    // right after the count 1.
    std::size_t offset = 0;
    // Looks for the free count 1 followed by id 2. A table length of 2 right after confirms the
    // match, so offset points at the free id itself.
    for (std::size_t i = 4; i + 8 <= bytes.size(); ++i) {
        std::int32_t pair[2];
        std::memcpy(pair, bytes.data() + i, sizeof(pair));
        if (pair[0] == 1 && pair[1] == 2) {
            std::int32_t tableLength = 0;
            std::memcpy(&tableLength, bytes.data() + i + 8, sizeof(tableLength));
            if (tableLength == 2) {
                offset = i + 4;
                break;
            }
        }
    }
    ASSERT_NE(offset, 0u);
    const std::int32_t outside = 7;
    // Id 7 is beyond the two-entry table, so Load drops it. Id 2 stays empty but is not free, so
    // the next Add issues a new id, 3.
    std::memcpy(bytes.data() + offset, &outside, sizeof(outside));

    world.Reset();
    Core::MemoryFile reader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    world.Load(reader);
    EXPECT_EQ(Add(), 3);
}
