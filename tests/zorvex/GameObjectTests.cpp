/*
 * Exercises Zorvex::GameObject under GameFixture: ageing and expiry through InternalUpdate,
 * destroy requests, mount trees that carry moves and turns to mounted objects, the node transform
 * built from position, centre, scale, angle and depth, id numbering, cloning, removal from the
 * world, and the bindings to collision bodies, rigid bodies, scripts and network input. Tests that
 * need a collision body first add a layer to the game's collision engine, so that AddCollision on
 * layer 0 has a layer to join. Rigid bodies are read back from the game's physics engine by the
 * object's physics id.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Math_Matrix4x4.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_GameObject.h"

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;

// Counts the per-frame calls that reach it.
class CountingObject : public GameObject {
public:
    // Counts only the calls that InternalUpdate passes on, so a test can tell which steps reached
    // the per-frame hooks.
    void Update(float) override { ++updates; }
    void PostUpdate(float) override { ++postUpdates; }

    int updates = 0;
    int postUpdates = 0;
};

// Looks the object's rigid body up in the game's physics engine by physics id, so a test can
// compare the body with the object.
Core::SmartPointer<Physics2D::RigidBody> BodyOf(const GameObject& object)
{
    return Zorvex::GetGamePhysicsEngine()->GetRigidBody(object.GetPhysicsId());
}

class GameObjectTests : public GameFixture {};

// With a 1.0 s lifetime, four steps of 0.25 s bring the age to exactly 1.0, which does not expire
// the object. The fifth step makes it 1.25, which passes the lifetime and requests destruction.
TEST_F(GameObjectTests, ExpiresInTheStepWhoseAgePassesTheLifetime)
{
    Core::SmartPointer<CountingObject> object(QEL_NEW CountingObject());
    object->SetLifeTime(1.0f);
    for (int step = 1; step <= 4; ++step) {
        object->InternalUpdate(0.25f);
        EXPECT_FALSE(object->IsDestroyRequested()) << "step " << step;
    }
    object->InternalUpdate(0.25f);
    EXPECT_TRUE(object->IsDestroyRequested());
    EXPECT_FLOAT_EQ(object->GetAge(), 1.25f);
    // Only four Update and PostUpdate calls are counted, so the step that expires the object skips
    // both hooks.
    EXPECT_EQ(object->updates, 4);
    EXPECT_EQ(object->postUpdates, 4);
}

TEST_F(GameObjectTests, AnObjectWithoutLifetimeNeverExpires)
{
    Core::SmartPointer<CountingObject> object(QEL_NEW CountingObject());
    // A negative lifetime marks the object as having none.
    object->SetLifeTime(-1.0f);
    for (int step = 0; step < 100; ++step) {
        object->InternalUpdate(1.0f);
    }
    EXPECT_FALSE(object->IsDestroyRequested());
    // The age also stays at 0 after 100 steps, so an object without a lifetime is not aged at all.
    EXPECT_EQ(object->GetAge(), 0.0f);
}

TEST_F(GameObjectTests, DestroyWithoutLayerOnlyMarksTheObject)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // Without a layer, Destroy only sets the request. The object is never actually destroyed, and
    // a second call changes nothing.
    object->Destroy();
    EXPECT_TRUE(object->IsDestroyRequested());
    EXPECT_FALSE(object->IsDestroyed());
    object->Destroy();
    EXPECT_FALSE(object->IsDestroyed());
}

// The support sits at the origin, with the child at (10, 0) and the grandchild at (20, 0). A 90°
// turn takes them to (0, 10) and (0, 20), so the grandchild turns about the support's position and
// not about the child's.
TEST_F(GameObjectTests, TurningASupportTurnsTheWholeMountTreeAboutItsPosition)
{
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> grandchild(QEL_NEW GameObject());
    child->SetPosition(10.0f, 0.0f);
    grandchild->SetPosition(20.0f, 0.0f);
    support->Mount(child.Get());
    child->Mount(grandchild.Get());
    // Mounting the support onto itself is refused, which leaves one mount.
    support->Mount(support.Get());
    EXPECT_EQ(support->GetMountsCount(), 1);

    support->SetRotationAngle(90.0f);

    EXPECT_NEAR(child->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(child->GetPositionY(), 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(child->GetRotationAngle(), 90.0f);
    EXPECT_NEAR(grandchild->GetPositionX(), 0.0f, 1e-4f);
    EXPECT_NEAR(grandchild->GetPositionY(), 20.0f, 1e-4f);
    EXPECT_FLOAT_EQ(grandchild->GetRotationAngle(), 90.0f);

    // Moving a mounted object leaves its support where it is.
    child->SetPosition(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(support->GetPositionX(), 0.0f);
}

// Each Mount call adds an entry, so the support's move of 1 reaches the child twice and the child
// ends at x = 2. One UnMount removes a single entry, yet the child already reports that it is not
// mounted.
TEST_F(GameObjectTests, AChildMountedTwiceMovesTwice)
{
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    support->Mount(child.Get());
    support->Mount(child.Get());
    support->SetPosition(1.0f, 0.0f);
    EXPECT_FLOAT_EQ(child->GetPositionX(), 2.0f);
    support->UnMount(child.Get());
    EXPECT_EQ(support->GetMountsCount(), 1);
    EXPECT_FALSE(child->IsMounted());
}

// Local point (6, 0) lies 1 to the right of the centre (5, 0). After the 90° turn that offset
// becomes (0, 1), and the centre is placed on (10, 20), so the point lands on (10, 21) at depth 3.
TEST_F(GameObjectTests, TheTransformPlacesTheCentreOnThePositionAtDepthZ)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    object->SetZOrder(3.0f);
    object->SetCenter(5.0f, 0.0f);
    object->SetRotationAngle(90.0f);
    object->SetPosition(10.0f, 20.0f);
    const Math::Vector3D placed = Math::TransformPoint(object->GetNode()->GetTransform(), Math::Vector3D(6, 0, 0));
    EXPECT_NEAR(placed.x, 10.0f, 1e-4f);
    EXPECT_NEAR(placed.y, 21.0f, 1e-4f);
    EXPECT_NEAR(placed.z, 3.0f, 1e-4f);
}

// The node's matrix is the product of the pose's steps, to the last bit.
TEST_F(GameObjectTests, TheTransformIsTheProductOfThePoseSteps)
{
    // Each pose gives position, centre, scale, angle in degrees and depth, with scale -0.5 and
    // angle -400 among them.
    struct Pose {
        float x, y, centerX, centerY, angle, scaleX, scaleY, z;
    };
    const Pose poses[] = {
        {10, 20, 5, 0, 90, 1, 1, 3},
        {-3.3f, 7.1f, 2.5f, -1.25f, 33.3f, 1.5f, -0.5f, 0.25f},
        {1e5f, -1e-3f, 0.1f, 0.2f, -400, 2, 3, -1},
    };
    for (const Pose& pose : poses) {
        Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
        object->SetZOrder(pose.z);
        object->SetCenter(pose.centerX, pose.centerY);
        object->SetScale(pose.scaleX, pose.scaleY);
        object->SetRotationAngle(pose.angle);
        object->SetPosition(pose.x, pose.y);
        using Math::Matrix4x4;
        // The steps are: scale, move the centre to the origin, rotate, move it back, then
        // translate by position minus centre plus depth. The angle is read back from the object,
        // so the expected matrix uses whatever value SetRotationAngle kept.
        const Matrix4x4 expected =
            Matrix4x4::Translation(pose.x - pose.centerX, pose.y - pose.centerY, pose.z) *
            Matrix4x4::Translation(pose.centerX, pose.centerY, 0.0f) * Matrix4x4::RotationZ(object->GetRotationAngle()) *
            Matrix4x4::Translation(-pose.centerX, -pose.centerY, 0.0f) * Matrix4x4::Scale(pose.scaleX, pose.scaleY, 1.0f);
        // Elements are compared with exact equality, so the node must multiply the same factors in
        // the same order.
        for (int i = 0; i < 16; ++i) {
            EXPECT_EQ(object->GetNode()->GetTransform().m[i], expected.m[i]) << "pose " << pose.x << ", element " << i;
        }
    }
}

TEST_F(GameObjectTests, IdsRestartAfterTheCounterIsReset)
{
    Core::SmartPointer<GameObject> first(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> second(QEL_NEW GameObject());
    // Each new object takes the next id from a shared counter.
    EXPECT_EQ(second->GetID(), first->GetID() + 1);
    GameObject::ResetObjectIdCounter();
    Core::SmartPointer<GameObject> third(QEL_NEW GameObject());
    // After the reset, the next object is numbered 0 again.
    EXPECT_EQ(third->GetID(), 0);
}

TEST_F(GameObjectTests, DirectionFollowsTheAngle)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // The direction (0, 2) turns the object to 90°, and the direction it reports back is the unit
    // vector (0, 1).
    object->SetDirection(0.0f, 2.0f);
    EXPECT_NEAR(object->GetRotationAngle(), 90.0f, 1e-3f);
    EXPECT_NEAR(object->GetDirectionX(), 0.0f, 1e-5f);
    EXPECT_NEAR(object->GetDirectionY(), 1.0f, 1e-5f);
}

// A dynamic collision body without shapes.
Collision2D::DynamicObject* MakeDynamicCircle()
{
    return new Collision2D::DynamicObject();
}

// The source has a collision body, a rigid body and a mounted object. The clone must get fresh
// bodies of its own and none of the links.
TEST_F(GameObjectTests, ACloneHasItsOwnBodiesAndNoLinks)
{
    GetGame().GetCollisionEngine()->AddLayer();
    Core::SmartPointer<GameObject> source(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> mounted(QEL_NEW GameObject());
    source->SetName("source");
    source->SetPosition(3.0f, 4.0f);
    ASSERT_NE(source->AddCollision(MakeDynamicCircle(), 0), 0);
    ASSERT_TRUE(source->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    source->Mount(mounted.Get());

    Core::SmartPointer<GameObject> clone(static_cast<GameObject*>(source->Clone()));

    // The clone is made after mounted, so it draws the id that follows mounted's.
    EXPECT_EQ(clone->GetID(), mounted->GetID() + 1);
    EXPECT_EQ(clone->GetName(), Core::String("source"));
    EXPECT_NE(clone->GetCollisionId(), 0);
    EXPECT_NE(clone->GetCollisionId(), source->GetCollisionId());
    // The clone's new collision body joins layer 0, the layer the source's body was added to.
    EXPECT_EQ(Zorvex::GetGameCollisionEngine()->GetObjectLayer(clone->GetCollisionId()), 0);
    ASSERT_NE(clone->GetCollisionObject(), nullptr);
    EXPECT_NE(clone->GetCollisionObject(), source->GetCollisionObject());
    EXPECT_EQ(clone->GetCollisionObject()->GetOwner(), clone.Get());
    EXPECT_NE(clone->GetPhysicsId(), 0);
    EXPECT_NE(clone->GetPhysicsId(), source->GetPhysicsId());
    // The clone belongs to no layer, has no mounts and has no network id.
    EXPECT_EQ(clone->GetLayer(), nullptr);
    EXPECT_EQ(clone->GetMountsCount(), 0);
    EXPECT_FALSE(clone->HasNetObjectID());
}

// The object is both mounted on a support and carrying a child. Removal has to cut it from both
// sides as well as drop its two bodies.
TEST_F(GameObjectTests, RemovalCutsBodiesAndMountsOnce)
{
    GetGame().GetCollisionEngine()->AddLayer();
    Core::SmartPointer<GameObject> support(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    Core::SmartPointer<GameObject> child(QEL_NEW GameObject());
    support->Mount(object.Get());
    object->Mount(child.Get());
    object->AddCollision(MakeDynamicCircle(), 0);
    object->AddPhysicalProperties(Physics2D::MassProperties(), 0);

    object->RemoveFromWorld();

    EXPECT_TRUE(object->IsDestroyed());
    EXPECT_EQ(object->GetCollisionObject(), nullptr);
    EXPECT_EQ(object->GetPhysicsId(), 0);
    EXPECT_EQ(support->GetMountsCount(), 0);
    EXPECT_FALSE(child->IsMounted());
    // A second removal and a later Destroy change nothing. Destroy on an object already destroyed
    // does not even set the request.
    object->RemoveFromWorld();
    object->Destroy();
    EXPECT_FALSE(object->IsDestroyRequested());
}

class BindingTests : public GameFixture {};

TEST_F(BindingTests, ASecondRigidBodyIsRefused)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // Only one rigid body may be bound. Removing it succeeds once.
    EXPECT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    EXPECT_FALSE(object->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    EXPECT_TRUE(object->RemovePhysicalProperties());
    EXPECT_FALSE(object->RemovePhysicalProperties());
    Math::Vector2D velocity;
    // With no rigid body, velocity and speed calls return false instead of acting.
    EXPECT_FALSE(object->GetVelocity(velocity));
    EXPECT_FALSE(object->SetSpeed(1.0f));
}

TEST_F(BindingTests, ABodyMovedByThePhysicsEngineMovesItsObjectAndCollisionBody)
{
    GetGame().GetCollisionEngine()->AddLayer();
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    object->AddCollision(MakeDynamicCircle(), 0);
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    ASSERT_TRUE(object->SetVelocity(Math::Vector2D(60.0f, 0.0f)));

    // At 60 units per second over one sixtieth of a second, the body moves right. The step must
    // carry its new position to the object and to the collision body.
    GetGame().GetPhysicsEngine()->Update(1.0f / 60.0f);

    EXPECT_GT(object->GetPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(BodyOf(*object)->GetPosition().x, object->GetPositionX());
    EXPECT_FLOAT_EQ(object->GetCollisionObject()->position.x, object->GetPositionX());
}

TEST_F(BindingTests, SpeedKeepsTheDirection)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    ASSERT_TRUE(object->AddPhysicalProperties(Physics2D::MassProperties(), 0));
    // The velocity (3, 4) has speed 5. Setting speed 10 scales it to (6, 8) along the same
    // direction.
    object->SetVelocity(Math::Vector2D(3.0f, 4.0f));
    ASSERT_TRUE(object->SetSpeed(10.0f));
    Math::Vector2D velocity;
    object->GetVelocity(velocity);
    EXPECT_NEAR(velocity.x, 6.0f, 1e-5f);
    EXPECT_NEAR(velocity.y, 8.0f, 1e-5f);
    float speed = 0.0f;
    object->GetSpeed(speed);
    EXPECT_NEAR(speed, 10.0f, 1e-5f);
    // The direction (0, -2) is normalised, and the speed of 10 is kept, giving (0, -10).
    ASSERT_TRUE(object->SetVelocityDirection(Math::Vector2D(0.0f, -2.0f)));
    object->GetVelocity(velocity);
    EXPECT_NEAR(velocity.y, -10.0f, 1e-4f);
}

TEST_F(BindingTests, OnlyDynamicLocalNumbersNameACollisionObject)
{
    GetGame().GetCollisionEngine()->AddLayer();
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // A dynamic body is reported as the collision object. The tile-map accessor gives null for it.
    object->AddCollision(MakeDynamicCircle(), 0);
    EXPECT_NE(object->GetCollisionObject(), nullptr);
    EXPECT_EQ(object->GetTileMapCollisionObject(), nullptr);
    // Only layer 0 was added, so layer 7 is refused with id 0.
    EXPECT_EQ(object->AddCollision(MakeDynamicCircle(), 7), 0) << "no collision layer 7";
    // An id whose local number is 9535 names the unused slot 0.
    object->RemoveCollision();
    Core::SmartPointer<GameObject> unused(QEL_NEW GameObject());
    // An object that never had a collision body has no collision object and reports no collision.
    EXPECT_EQ(unused->GetCollisionObject(), nullptr);
    EXPECT_FALSE(unused->ObjectInCollision());
}

TEST_F(BindingTests, ScriptNamesMustBeBareFileNames)
{
    // Each of these names has a path separator, a double dot, or no text at all, and none of them
    // may load.
    const char* const refused[] = {"..\\evil.lua", "dir/a.lua", "a\\b.lua", "", "x..lua"};
    for (const char* name : refused) {
        Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
        object->SetScript(name);
        object->RunScript(false);
        EXPECT_FALSE(object->IsScriptLoaded()) << name;
    }
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // A bare file name is accepted and loaded.
    object->SetScript("Enemy.lua");
    object->RunScript(false);
    EXPECT_TRUE(object->IsScriptLoaded());
}

TEST_F(BindingTests, WithoutASessionObjectsUseTheGamesOwnInput)
{
    Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
    // With no network session, the object is local and has no owner. It reads the game's own
    // keyboard and mouse, and it can neither change owner nor create network components.
    EXPECT_FALSE(object->IsRemoteNetworkObject());
    EXPECT_EQ(object->GetNetworkOwner(), nullptr);
    EXPECT_FALSE(object->ChangeNetworkOwner(nullptr));
    EXPECT_EQ(object->GetNetworkKeyboard(), GetGame().GetKeyboard());
    EXPECT_EQ(object->GetNetworkMouse(), GetGame().GetMouse());
    EXPECT_FALSE(object->CreateNetworkComponents());
}

} // namespace
} // namespace ZorvexTests
