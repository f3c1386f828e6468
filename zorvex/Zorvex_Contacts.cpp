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

// The other objects of every body's geometric hits, looked up once a pass: each hit of
// a pair reads the other side's list for its anchor. Scratch of the thread's passes,
// kept for its capacity.
struct HitOwners {
    // Per body slot: where its owners start in the list, how many, and its results.
    struct Span {
        std::size_t first = 0;
        std::int32_t count = 0;
        const GameObject* object = nullptr;
        Collision2D::CollisionResultPool* pool = nullptr;
    };
    std::vector<Span> spans;
    std::vector<GameObject*> owners;
};

thread_local HitOwners contactsHitOwners;

class ContactMaker {
public:
    ContactMaker(Physics2D::PhysicsEngine& physics, ContactFilter filter, void* data)
        : physics_(physics), filter_(filter), data_(data), hits_(contactsHitOwners)
    {
    }

    void LookUpHitOwners(const Physics2D::PhysicsEngine::BodyTable& bodies)
    {
        hits_.spans.assign(bodies.size(), HitOwners::Span{});
        hits_.owners.clear();
        for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
            const GameObject* object = OwnerOf(bodies[slot]);
            if (object == nullptr) {
                continue;
            }
            const CollisionResults results = object->GetCollisionResults();
            HitOwners::Span& span = hits_.spans[slot];
            span = {hits_.owners.size(), results.GetNumberOfCollidedSprites(true), object, results.GetPool()};
            for (std::int32_t h = 0; h < span.count; ++h) {
                hits_.owners.push_back(results.GetCollidedSprite(h, true));
            }
        }
    }

    void MakeForBody(std::int32_t bodyId, GameObject& object)
    {
        const HitOwners::Span& span = hits_.spans[static_cast<std::size_t>(bodyId) - 1];
        const CollisionResults results(span.pool);
        MakeForGeometricHits(bodyId, object, span, results);
        MakeForStaticHits(bodyId, object, results);
    }

    static GameObject* OwnerOf(const Core::SmartPointer<Physics2D::RigidBody>& body)
    {
        return body ? static_cast<GameObject*>(body->GetData()) : nullptr;
    }

private:
    void MakeForGeometricHits(std::int32_t bodyId, GameObject& object, const HitOwners::Span& span,
                              const CollisionResults& results)
    {
        for (std::int32_t h = 0; h < span.count; ++h) {
            const Collision2D::DGEO_C* hit = results.GetCollidedSpriteGeometricData(h);
            GameObject* other = hits_.owners[span.first + static_cast<std::size_t>(h)];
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
            std::clamp(record.numberOfIntersectedPoints, 0, Collision2D::ShapeContactRecord::kMaxContacts);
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
            const Core::SmartPointer<Physics2D::Contact> contact =
                physics_.NewContact(record.contactPoint[point], record.normal[point], side.anchorA, side.anchorB,
                                    record.penetrationDistance, restitution, friction, side.twoBodies ? 1 : 0);
            const std::int32_t bodyB = side.twoBodies && !oneWayCollision ? side.bodyB : kStaticBody;
            physics_.AddContact(side.bodyA, bodyB, contact);
        }
    }

    // Where the other object met this one: its own contact position in its latest
    // geometric hit with this object, else its position. (An object that owns no body of
    // this world gets the static body, whose anchor is (0, 0) whatever this gives.)
    Math::Point2D AnchorOf(const GameObject& other, const GameObject& object) const
    {
        Math::Point2D anchor = other.GetPosition();
        const std::int32_t id = other.GetPhysicsId();
        if (id <= 0 || static_cast<std::size_t>(id) > hits_.spans.size()) {
            return anchor;
        }
        const HitOwners::Span& span = hits_.spans[static_cast<std::size_t>(id) - 1];
        for (std::int32_t j = 0; span.object == &other && j < span.count; ++j) {
            if (hits_.owners[span.first + static_cast<std::size_t>(j)] == &object) {
                anchor = span.pool->geometricResults[static_cast<std::size_t>(j)].contactPosition;
            }
        }
        return anchor;
    }

    Physics2D::PhysicsEngine& physics_;
    ContactFilter filter_;
    void* data_;
    HitOwners& hits_;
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
    maker.LookUpHitOwners(bodies);
    for (std::size_t slot = 0; slot < bodies.size(); ++slot) {
        if (GameObject* owner = ContactMaker::OwnerOf(bodies[slot])) {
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
