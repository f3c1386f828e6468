/*
 * Tests for Zorvex contact generation, which turns each object's collision results into physics
 * contacts between rigid bodies. The fixture adds collision layer 0 and clears the one-way flag.
 * It builds objects that have both a dynamic collision body and rigid-body properties, then fills
 * their result pools by hand. GenerateContacts applies the game's defaults, while MakeContacts
 * asks a filter callback about each contact point; the callback may refuse the contact, set its
 * restitution and friction, or raise the one-way flag. The checks cover one contact per point,
 * anchor choice, the reach of the one-way flag, refusal, and hits whose object or owner is
 * missing.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_Engine.h"
#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Contacts.h"
#include "zorvex/Zorvex_GameObject.h"

#include <utility>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::GameObject;

// Objects with dynamic bodies in collision layer 0 and rigid bodies, whose result
// pools the tests fill as a collision pass would.
class ContactsTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (!IsSkipped()) {
            GetGame().GetCollisionEngine()->AddLayer();
            // The flag is global state, so clearing it keeps one test's setting from reaching the
            // next.
            Zorvex::SetOneWayCollision(false);
        }
    }

    Physics2D::PhysicsEngine& Physics() { return *GetGame().GetPhysicsEngine(); }

    Core::SmartPointer<GameObject> MakeBody(float x, float y)
    {
        Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
        object->SetPosition(x, y);
        object->AddCollision(new Collision2D::DynamicObject(), 0);
        // Both kinds of body are needed: hits come from the collision pool, and contacts bind the
        // rigid body that BodyOf finds.
        object->AddPhysicalProperties(Physics2D::MassProperties(), 0);
        return object;
    }

    static Collision2D::CollisionResultPool& PoolOf(const GameObject& object)
    {
        return *object.GetCollisionResults().GetPool();
    }

    // A contact record with points at (x, 0), (x + 1, 0) ... and normal (0, 1).
    static void FillContact(Collision2D::ShapeContactRecord& record, std::int32_t points, float x)
    {
        // For points = 2 and x = 10 this writes points (10, 0) and (11, 0), each with normal (0,
        // 1), and a contact position of (10, 5).
        record.numberOfIntersectedPoints = points;
        record.penetrationDistance = 0.25f;
        record.contactPosition = Math::Point2D(x, 5.0f);
        for (std::int32_t i = 0; i < points; ++i) {
            record.contactPoint[static_cast<std::size_t>(i)] = Math::Point2D(x + static_cast<float>(i), 0.0f);
            record.normal[static_cast<std::size_t>(i)] = Math::Vector2D(0.0f, 1.0f);
        }
    }

    static void AddStaticSegmentHit(Collision2D::CollisionResultPool& pool, std::int32_t points)
    {
        FillContact(pool.CurrentLNS_C(), points, 10.0f);
        pool.NextLNS_C();
    }

    // A geometric hit with the other object: one segment contact of the given points.
    static void AddGeometricHit(Collision2D::CollisionResultPool& pool, const GameObject& other, std::int32_t points)
    {
        Collision2D::DGEO_C& hit = pool.CurrentDGEO_C();
        hit.id = other.GetCollisionId();
        // Only the first line-segment slot is filled, with points starting at x = 20.
        FillContact(hit.lineSegments[0], points, 20.0f);
        hit.NextLineSegment();
        pool.NextDGEO_C();
    }

    Physics2D::RigidBody* BodyOf(const GameObject& object)
    {
        return Physics().GetRigidBody(object.GetPhysicsId()).Get();
    }
};

// A filter that records its calls; it accepts all but refused calls and sets the
// one-way flag on the calls listed.
struct RecordingFilter {
    struct Call {
        GameObject* a;
        GameObject* b;
        bool oneWayOnEntry;
    };

    static bool Ask(void* data, GameObject* a, GameObject* b, float& restitution, float& friction)
    {
        // `data` is the filter object that was passed to MakeContacts.
        auto& self = *static_cast<RecordingFilter*>(data);
        const std::size_t index = self.calls.size();
        // The flag is recorded before this call may set it, so the next call shows whether it was
        // cleared in between.
        self.calls.push_back({a, b, Zorvex::GetOneWayCollision()});
        if (index < self.oneWay.size() && self.oneWay[index]) {
            Zorvex::SetOneWayCollision(true);
        }
        // Accepted contacts take these values, which differ from the defaults 0.3 and 0.5, so the
        // test can tell which were applied.
        restitution = 1.0f;
        friction = 0.0f;
        return !self.refuseAll;
    }

    std::vector<bool> oneWay;
    bool refuseAll = false;
    std::vector<Call> calls;
};

TEST_F(ContactsTests, AStaticHitGivesAContactPerPointAgainstTheStaticBody)
{
    Core::SmartPointer<GameObject> object = MakeBody(0.0f, 0.0f);
    AddStaticSegmentHit(PoolOf(*object), 2);

    // Without a filter of its own, each point becomes a contact against the shared static body
    // with restitution 0.3 and friction 0.5.
    Zorvex::GenerateContacts(&Physics(), &GetGame());

    const auto& contacts = Physics().GetContacts();
    ASSERT_EQ(contacts.size(), 2u);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        const Physics2D::Contact& contact = *contacts[i];
        EXPECT_EQ(contact.GetBody1(), BodyOf(*object));
        EXPECT_EQ(contact.GetBody2(), Physics2D::PhysicsEngine::GetStaticBody());
        EXPECT_FLOAT_EQ(contact.GetRestitution(), 0.3f);
        EXPECT_FLOAT_EQ(contact.GetFriction(), 0.5f);
        EXPECT_FLOAT_EQ(contact.GetContactPoint().x, 10.0f + static_cast<float>(i));
        EXPECT_FLOAT_EQ(contact.GetNormal().y, 1.0f);
        EXPECT_FLOAT_EQ(contact.GetPenetration(), 0.25f);
    }
}

TEST_F(ContactsTests, TheOneWayFlagBindsOnlyTheContactItWasSetFor)
{
    Core::SmartPointer<GameObject> a = MakeBody(0.0f, 0.0f);
    Core::SmartPointer<GameObject> b = MakeBody(30.0f, 0.0f);
    AddGeometricHit(PoolOf(*a), *b, 2);
    RecordingFilter filter;
    // The first call raises the one-way flag and the second leaves it alone.
    filter.oneWay = {true, false};

    Zorvex::MakeContacts(Physics(), RecordingFilter::Ask, &filter);

    ASSERT_EQ(filter.calls.size(), 2u);
    EXPECT_EQ(filter.calls[0].a, a.Get());
    EXPECT_EQ(filter.calls[0].b, b.Get());
    EXPECT_FALSE(filter.calls[1].oneWayOnEntry) << "every candidate starts with the flag cleared";
    const auto& contacts = Physics().GetContacts();
    ASSERT_EQ(contacts.size(), 2u);
    // The contact whose call raised the flag goes against the static body; the next one, with the
    // flag cleared again, binds b's body.
    EXPECT_EQ(contacts[0]->GetBody2(), Physics2D::PhysicsEngine::GetStaticBody());
    EXPECT_EQ(contacts[1]->GetBody2(), BodyOf(*b));
    EXPECT_FLOAT_EQ(contacts[1]->GetRestitution(), 1.0f) << "the filter's values";
    EXPECT_FLOAT_EQ(contacts[1]->GetFriction(), 0.0f);
}

// Each side is anchored where it met the other: the object's own contact position, and
// the other's contact position in its last hit with the object, or else its position.
TEST_F(ContactsTests, AContactIsAnchoredWhereEachSideMetTheOther)
{
    Core::SmartPointer<GameObject> a = MakeBody(0.0f, 0.0f);
    Core::SmartPointer<GameObject> b = MakeBody(30.0f, 0.0f);
    Core::SmartPointer<GameObject> c = MakeBody(60.0f, 7.0f);
    // a hits b and then c; b hits a, then c, then a again. Contact 0 pairs a's own (1,1) with b's
    // last hit on a, (33,3). Contact 1 pairs (2,2) with c's position (60,7), because c recorded no
    // hit. b's contacts take a's only hit on b, (1,1).
    AddGeometricHit(PoolOf(*a), *b, 1);
    AddGeometricHit(PoolOf(*a), *c, 1);
    AddGeometricHit(PoolOf(*b), *a, 1);
    AddGeometricHit(PoolOf(*b), *c, 1);
    AddGeometricHit(PoolOf(*b), *a, 1);
    // Contact positions are set after the records are filled, giving each record a distinct value
    // to trace.
    PoolOf(*b).geometricResults[0].contactPosition = Math::Point2D(31.0f, 1.0f);
    PoolOf(*b).geometricResults[1].contactPosition = Math::Point2D(32.0f, 2.0f);
    PoolOf(*b).geometricResults[2].contactPosition = Math::Point2D(33.0f, 3.0f);
    PoolOf(*a).geometricResults[0].contactPosition = Math::Point2D(1.0f, 1.0f);
    PoolOf(*a).geometricResults[1].contactPosition = Math::Point2D(2.0f, 2.0f);

    Zorvex::GenerateContacts(&Physics(), &GetGame());

    const auto& contacts = Physics().GetContacts();
    ASSERT_EQ(contacts.size(), 5u);
    const auto anchors = [&](std::size_t index) {
        return std::pair(contacts[index]->GetAnchor1(), contacts[index]->GetAnchor2());
    };
    EXPECT_EQ(anchors(0), std::pair(Math::Point2D(1.0f, 1.0f), Math::Point2D(33.0f, 3.0f))) << "b's last hit with a";
    EXPECT_EQ(anchors(1), std::pair(Math::Point2D(2.0f, 2.0f), Math::Point2D(60.0f, 7.0f))) << "c saw no hit";
    EXPECT_EQ(anchors(2), std::pair(Math::Point2D(31.0f, 1.0f), Math::Point2D(1.0f, 1.0f)));
    EXPECT_EQ(anchors(3).second, Math::Point2D(60.0f, 7.0f));
    EXPECT_EQ(anchors(4), std::pair(Math::Point2D(33.0f, 3.0f), Math::Point2D(1.0f, 1.0f)));
}

TEST_F(ContactsTests, AFilterRefusingAllLeavesNoContact)
{
    Core::SmartPointer<GameObject> a = MakeBody(0.0f, 0.0f);
    Core::SmartPointer<GameObject> b = MakeBody(30.0f, 0.0f);
    AddGeometricHit(PoolOf(*a), *b, 1);
    // Three points in all, one geometric for a and two static for b, so the filter is asked three
    // times.
    AddStaticSegmentHit(PoolOf(*b), 2);
    RecordingFilter filter;
    filter.refuseAll = true;

    Zorvex::MakeContacts(Physics(), RecordingFilter::Ask, &filter);

    EXPECT_EQ(filter.calls.size(), 3u);
    EXPECT_EQ(filter.calls[2].b, nullptr) << "static shapes have no other object";
    EXPECT_TRUE(Physics().GetContacts().empty());
}

TEST_F(ContactsTests, BodiesWithoutOwnersAndHitsOnGoneObjectsGiveNoContact)
{
    Core::SmartPointer<GameObject> a = MakeBody(0.0f, 0.0f);
    Core::SmartPointer<GameObject> gone = MakeBody(30.0f, 0.0f);
    AddGeometricHit(PoolOf(*a), *gone, 2);
    // Removing the collision body leaves a's hit naming a collision id that no object owns.
    gone->RemoveCollision();
    // A rigid body with no owning object must give no contact.
    Physics().AddRigidBody(QEL_NEW Physics2D::RigidBody(Physics2D::MassProperties(), 0, nullptr, nullptr, nullptr));
    // withoutBody has rigid-body properties but no collision body, so it has no pool to read.
    GameObject withoutBody;
    withoutBody.AddPhysicalProperties(Physics2D::MassProperties(), 0);

    Zorvex::GenerateContacts(&Physics(), &GetGame());

    EXPECT_TRUE(Physics().GetContacts().empty());
}

} // namespace
} // namespace ZorvexTests
