#include "zorvex/Zorvex_Contacts.h"

#include "physics/Physics_PhysicsEngine.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_GameObject.h"

#include <algorithm>

namespace Zorvex {

namespace {

constexpr float kDefaultRestitution = 0.3f;
constexpr float kDefaultFriction = 0.5f;
constexpr std::int32_t kStaticBody = 0;

bool oneWayCollision = false;

// The records of this pass: the first count of the list.
template <class Record>
std::size_t CurrentCount(const std::vector<Record>& records, std::int32_t count)
{
    return std::min(static_cast<std::size_t>(std::max(count, 0)), records.size());
}

// What every contact of one candidate set shares.
struct ContactSide {
    GameObject* a = nullptr;
    GameObject* b = nullptr; // null against static shapes
    std::int32_t bodyA = 0;
    std::int32_t bodyB = 0;  // used while the one-way flag is off
    Math::Point2D anchorA;
    Math::Point2D anchorB;
    bool twoBodies = false;
};

class ContactMaker {
public:
    ContactMaker(Physics2D::PhysicsEngine& physics, ContactFilter filter, void* data)
        : physics_(physics), filter_(filter), data_(data)
    {
    }

    void MakeForBody(std::int32_t bodyId, GameObject& object)
    {
        const CollisionResults results = object.GetCollisionResults();
        MakeForGeometricHits(bodyId, object, results);
        MakeForStaticHits(bodyId, object, results);
    }

private:
    void MakeForGeometricHits(std::int32_t bodyId, GameObject& object, const CollisionResults& results)
    {
        const std::int32_t count = results.GetNumberOfCollidedSprites(true);
        for (std::int32_t h = 0; h < count; ++h) {
            const Collision2D::DGEO_C* hit = results.GetCollidedSpriteGeometricData(h);
            GameObject* other = results.GetCollidedSprite(h, true);
            if (hit == nullptr || other == nullptr) {
                continue;
            }
            const ContactSide side{&object, other, bodyId, other->GetPhysicsId(), hit->contactPosition,
                                   AnchorOf(*other, object), true};
            MakeForRecords(side, hit->lineSegments, hit->currentLineSegmentsNumber);
            MakeForRecords(side, hit->circles, hit->currentCirclesNumber);
        }
    }

    void MakeForStaticHits(std::int32_t bodyId, GameObject& object, const CollisionResults& results)
    {
        const Collision2D::CollisionResultPool* pool = results.GetPool();
        if (pool == nullptr) {
            return;
        }
        MakeForStaticRecords(bodyId, object, pool->circleResults, pool->circleCount);
        MakeForStaticRecords(bodyId, object, pool->lineSegmentResults, pool->lineSegmentCount);
    }

    template <class Record>
    void MakeForStaticRecords(std::int32_t bodyId, GameObject& object, const std::vector<Record>& records,
                              std::int32_t count)
    {
        for (std::size_t s = 0; s < CurrentCount(records, count); ++s) {
            const ContactSide side{&object, nullptr, bodyId, kStaticBody, records[s].contactPosition,
                                   Math::Point2D(), false};
            MakeForRecord(side, records[s]);
        }
    }

    template <class Record>
    void MakeForRecords(const ContactSide& side, const std::vector<Record>& records, std::int32_t count)
    {
        for (std::size_t e = 0; e < CurrentCount(records, count); ++e) {
            MakeForRecord(side, records[e]);
        }
    }

    void MakeForRecord(const ContactSide& side, const Collision2D::ShapeContactRecord& record)
    {
        const std::int32_t points =
            std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContactRecord::MaxContacts);
        for (std::int32_t i = 0; i < points; ++i) {
            float restitution = kDefaultRestitution;
            float friction = kDefaultFriction;
            // A filter sets the flag for the candidate it is asked about; left set, it
            // would bind every later contact to the static body.
            oneWayCollision = false;
            if (!filter_(data_, side.a, side.b, restitution, friction)) {
                continue;
            }
            const auto point = static_cast<std::size_t>(i);
            Core::SmartPointer<Physics2D::Contact> contact(QEL_NEW Physics2D::Contact(
                record.contactPoint[point], record.normal[point], side.anchorA, side.anchorB,
                record.penetrationDistance, restitution, friction, side.twoBodies ? 1 : 0));
            const std::int32_t bodyB = side.twoBodies && !oneWayCollision ? side.bodyB : kStaticBody;
            physics_.AddContact(side.bodyA, bodyB, contact);
        }
    }

    // Where the other object met this one: its own contact position in its latest
    // geometric hit with this object, else its position.
    static Math::Point2D AnchorOf(const GameObject& other, const GameObject& object)
    {
        Math::Point2D anchor = other.GetPosition();
        const CollisionResults results = other.GetCollisionResults();
        const std::int32_t count = results.GetNumberOfCollidedSprites(true);
        for (std::int32_t j = 0; j < count; ++j) {
            if (results.GetCollidedSprite(j, true) == &object) {
                anchor = results.GetCollidedSpriteGeometricData(j)->contactPosition;
            }
        }
        return anchor;
    }

    Physics2D::PhysicsEngine& physics_;
    ContactFilter filter_;
    void* data_;
};

bool AskTheGame(void* game, GameObject* a, GameObject* b, float& restitution, float& friction)
{
    return static_cast<Game*>(game)->GetContactProperties(a, b, restitution, friction);
}

} // namespace

void MakeContacts(Physics2D::PhysicsEngine& physics, ContactFilter filter, void* data)
{
    ContactMaker maker(physics, filter, data);
    const Physics2D::PhysicsEngine::BodyTable& bodies = physics.GetRigidBodyList();
    // Contacts join the contact list, not the body table, so the table stays put.
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
        const Core::SmartPointer<Physics2D::RigidBody>& body = bodies[slot];
        auto* owner = body ? static_cast<GameObject*>(body->GetData()) : nullptr;
        if (owner != nullptr) {
            maker.MakeForBody(static_cast<std::int32_t>(slot + 1), *owner);
        }
    }
}

void GenerateContacts(Physics2D::PhysicsEngine* physics, void* game)
{
    if (physics != nullptr && game != nullptr) {
        MakeContacts(*physics, AskTheGame, game);
    }
}

void SetOneWayCollision(bool oneWay)
{
    oneWayCollision = oneWay;
}

bool GetOneWayCollision()
{
    return oneWayCollision;
}

} // namespace Zorvex
