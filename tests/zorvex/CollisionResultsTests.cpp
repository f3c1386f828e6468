/*
 * Tests for Zorvex::CollisionResults, the read-only view of a game object's collision result pool.
 * The fixture adds collision layer 0 and gives each object a dynamic body there. It then writes
 * pool records by hand: each record is filled at the current slot, and the matching Next call
 * advances the count the results read. The queries are checked with no body, with stale records
 * past the count, with hits on objects whose body is gone, across the separate rectangle,
 * geometric and static lists, and against the tile-map entry filters.
 */
#include "tests/zorvex/GameFixture.h"

#include "collision/Collision_Engine.h"
#include "zorvex/Zorvex_CollisionResults.h"
#include "zorvex/Zorvex_GameObject.h"

namespace ZorvexTests {
namespace {

using Zorvex::CollisionResults;
using Zorvex::GameObject;

// Objects with dynamic bodies in collision layer 0 whose result pools the tests fill
// as a collision pass would: the record at the count, then the matching Next.
class CollisionResultsTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        if (!IsSkipped()) {
            // MakeObject puts bodies in layer 0, so the layer must exist before any test body
            // runs; a skipped fixture adds nothing.
            GetGame().GetCollisionEngine()->AddLayer();
        }
    }

    Core::SmartPointer<GameObject> MakeObject(const char* name)
    {
        Core::SmartPointer<GameObject> object(QEL_NEW GameObject());
        object->SetName(name);
        // Without a collision body the object has no pool, and PoolOf would dereference null.
        object->AddCollision(new Collision2D::DynamicObject(), 0);
        return object;
    }

    static Collision2D::CollisionResultPool& PoolOf(const GameObject& object)
    {
        // Dereferences the pool, so it is only usable on objects from MakeObject.
        return *object.GetCollisionResults().GetPool();
    }

    static void AddCircleHit(Collision2D::CollisionResultPool& pool, std::uint32_t userId, std::int32_t myCircleId)
    {
        // Two intersected points, with the own circle id placed in the second slot.
        Collision2D::CIR_C& record = pool.CurrentCIR_C();
        record.userId = userId;
        record.numberOfIntersectedPoints = 2;
        record.myCircleUserId[1] = myCircleId;
        pool.NextCIR_C();
    }

    static void AddRectangleHit(Collision2D::CollisionResultPool& pool, const GameObject& other)
    {
        // A rectangle hit carries only the other object's collision id, which the results map back
        // to that object.
        pool.CurrentRectangleResult().id = other.GetCollisionId();
        pool.NextRectangleResult();
    }

    // A geometric hit with two segment contacts: (user id 11, own ids 21 then 22) and
    // (user id 12, own id 23), and one circle contact (user id 13, own id 24).
    static void AddGeometricHit(Collision2D::CollisionResultPool& pool, const GameObject& other)
    {
        Collision2D::DGEO_C& hit = pool.CurrentDGEO_C();
        hit.id = other.GetCollisionId();
        hit.lineSegments[0].userId = 11;
        hit.lineSegments[0].myLineSegmentUserId = {21, 22, Collision2D::NoUserId, Collision2D::NoUserId};
        // Each Next call counts the contact just written; without it, that contact would not be
        // seen.
        hit.NextLineSegment();
        hit.lineSegments[1].userId = 12;
        hit.lineSegments[1].myLineSegmentUserId[0] = 23;
        hit.NextLineSegment();
        hit.circles[0].userId = 13;
        hit.circles[0].myCircleUserId[0] = 24;
        hit.NextCircle();
        pool.NextDGEO_C();
    }
};

TEST_F(CollisionResultsTests, AnObjectWithoutABodySeesNothing)
{
    // There is no AddCollision call, so there is no pool, and every query must give zero, null or
    // false.
    GameObject object;
    const CollisionResults results = object.GetCollisionResults();
    EXPECT_EQ(results.GetPool(), nullptr);
    EXPECT_EQ(results.GetNumberOfCollidedSprites(false) + results.GetNumberOfCollidedSprites(true) +
                  results.GetNumberOfCollidedCircles() + results.GetNumberOfCollidedLineSegments() +
                  results.GetNumberOfCollidedTileMaps(),
              0);
    EXPECT_EQ(results.GetCollidedSprite(0, true), nullptr);
    EXPECT_EQ(results.GetCollidedTileMap(0), nullptr);
    EXPECT_EQ(results.GetCollidedSpriteData(0), nullptr);
    EXPECT_EQ(results.GetCollidedCircleData(0), nullptr);
    EXPECT_FALSE(results.IsCollidedWithSprite("", false));
    EXPECT_FALSE(results.IsCollidedWithCircle(0));
    EXPECT_FALSE(results.IsMyCircleCollided(Collision2D::NoUserId));
    // Holds one stale byte to show that a failed query still clears the output vector.
    std::vector<std::uint8_t> entries{1};
    EXPECT_FALSE(results.GetTileMapNewEntries_UsingBoundingRectangle(-1, -1, -1, 0, 0, entries, 0));
    EXPECT_TRUE(entries.empty());
}

TEST_F(CollisionResultsTests, OnlyTheLatestPassCounts)
{
    Core::SmartPointer<GameObject> object = MakeObject("object");
    Collision2D::CollisionResultPool& pool = PoolOf(*object);
    AddCircleHit(pool, 1, 7);
    AddCircleHit(pool, 2, 8);
    AddCircleHit(pool, 3, 9);
    // Reset starts a new pass; the three earlier records stay in memory but lie past the new
    // count.
    pool.Reset();
    AddCircleHit(pool, 5, 6);
    // A leftover record that still carries an own id, as a later pass may leave it.
    pool.circleResults[1].myCircleUserId[1] = 8;

    const CollisionResults results = object->GetCollisionResults();
    EXPECT_EQ(results.GetNumberOfCollidedCircles(), 1);
    EXPECT_TRUE(results.IsCollidedWithCircle(5));
    EXPECT_FALSE(results.IsCollidedWithCircle(2));
    EXPECT_TRUE(results.IsMyCircleCollided(6));
    // With a second argument, the own circle must have met that user id: 6 met 5, not 4.
    EXPECT_TRUE(results.IsMyCircleCollided(6, 5));
    EXPECT_FALSE(results.IsMyCircleCollided(6, 4));
    // 8 sits only in record 1, past the count of 1, so it is ignored.
    EXPECT_FALSE(results.IsMyCircleCollided(8));
    EXPECT_FALSE(results.IsMyLineSegmentCollided(6));
    EXPECT_NE(results.GetCollidedCircleData(0), nullptr);
    EXPECT_EQ(results.GetCollidedCircleData(1), nullptr) << "past the count";
    EXPECT_EQ(results.GetCollidedCircleData(-1), nullptr);
}

TEST_F(CollisionResultsTests, EachHitListAnswersForItself)
{
    Core::SmartPointer<GameObject> object = MakeObject("object");
    Core::SmartPointer<GameObject> masterdot = MakeObject("masterdot");
    Core::SmartPointer<GameObject> other = MakeObject("other");
    Collision2D::CollisionResultPool& pool = PoolOf(*object);
    AddRectangleHit(pool, *masterdot);
    AddGeometricHit(pool, *other);

    const CollisionResults results = object->GetCollisionResults();
    // The flag picks the list: false reads rectangle hits and true reads geometric hits, so
    // masterdot is found only with false.
    EXPECT_TRUE(results.IsCollidedWithSprite("masterdot", false));
    EXPECT_FALSE(results.IsCollidedWithSprite("masterdot", true));
    EXPECT_TRUE(results.IsCollidedWithSprite("other", true));
    EXPECT_FALSE(results.IsCollidedWithSprite("othe", true)) << "names match whole";
    EXPECT_EQ(results.GetCollidedSprite(0, false), masterdot.Get());
    EXPECT_EQ(results.GetCollidedSprite(0, true), other.Get());
    EXPECT_EQ(results.GetCollidedSprite(1, false), nullptr);

    // The results hold a collision id, and once masterdot's body is removed that id resolves to no
    // object.
    masterdot->RemoveCollision();
    EXPECT_EQ(results.GetCollidedSprite(0, false), nullptr) << "the other body is gone";
    EXPECT_FALSE(results.IsCollidedWithSprite("masterdot", false));
}

TEST_F(CollisionResultsTests, GeometricContactsMatchTheirFirstOwnShapeOnly)
{
    Core::SmartPointer<GameObject> object = MakeObject("object");
    Core::SmartPointer<GameObject> other = MakeObject("other");
    AddGeometricHit(PoolOf(*object), *other);

    const CollisionResults results = object->GetCollisionResults();
    // Segment ids are matched only against segment contacts and circle ids only against circle
    // contacts: 12 is a segment and 13 a circle.
    EXPECT_TRUE(results.IsCollidedWithSpriteLineSegment(12));
    EXPECT_FALSE(results.IsCollidedWithSpriteLineSegment(13));
    EXPECT_TRUE(results.IsCollidedWithSpriteCircle(13));
    EXPECT_TRUE(results.IsMyLineSegmentCollided(21));
    // Own ids are matched only in each contact's first slot, so 21 and 23 are found while 22,
    // written second, is not.
    EXPECT_FALSE(results.IsMyLineSegmentCollided(22)) << "second contact point";
    EXPECT_TRUE(results.IsMyLineSegmentCollided(23, 12));
    EXPECT_FALSE(results.IsMyLineSegmentCollided(23, 11));
    EXPECT_TRUE(results.IsMyCircleCollided(24, 13));
    EXPECT_FALSE(results.IsCollidedWithLineSegment(11)) << "static hits are another list";
}

TEST_F(CollisionResultsTests, TileMapEntriesFilterByEveryCriterionSet)
{
    Core::SmartPointer<GameObject> object = MakeObject("object");
    Collision2D::CollisionResultPool& pool = PoolOf(*object);
    Collision2D::TMAP_C& hit = pool.CurrentTMAP_C();
    // 300 entries, more than a one-byte index can number, each added to both the new and static
    // lists. Entry i has id i%2, cell (i, 4), side 1 when i%3 == 0 and 2 otherwise, and hot spot
    // i%5.
    for (std::int32_t i = 0; i < 300; ++i) {
        Collision2D::TMAP_DATA entry;
        entry.id = static_cast<std::uint8_t>(i % 2);
        entry.cellX = i;
        entry.cellY = 4;
        entry.collisionSide = i % 3 == 0 ? 1 : 2;
        entry.hotSpotIndex = i % 5;
        hit.AddNewEntry(entry);
        hit.AddStaticEntry(entry);
    }
    pool.NextTMAP_C();
    const CollisionResults results = object->GetCollisionResults();

    std::vector<std::uint8_t> entries;
    // With -1 and side 0 matching anything, only the start index 250 limits the result.
    ASSERT_TRUE(results.GetTileMapNewEntries_UsingBoundingRectangle(-1, -1, -1, 0, 0, entries, 250));
    EXPECT_EQ(entries.size(), 6u) << "every entry from 250 up to index 255";
    EXPECT_EQ(entries.front(), 250);

    // Asks for id 1, row 4 and side 1, so only odd indices divisible by 3 qualify.
    ASSERT_TRUE(results.GetTileMapNewEntries_UsingBoundingRectangle(1, -1, 4, 1, 0, entries, 0));
    for (std::uint8_t index : entries) {
        EXPECT_EQ(index % 2, 1);
        EXPECT_EQ(index % 3, 0);
    }
    // Row 5 matches nothing, since every entry sits in row 4.
    EXPECT_FALSE(results.GetTileMapStaticEntries_UsingBoundingRectangle(-1, 7, 5, 0, 0, entries, 0));
    // Only entry 8 has both hot spot 3 (8 % 5) and cell x 8.
    ASSERT_TRUE(results.GetTileMapNewEntries_UsingHotSpot(-1, 3, 8, -1, 0, 0, entries, 0));
    EXPECT_EQ(entries, std::vector<std::uint8_t>{8});
    // The first entry with id 0 and hot spot 4 is index 4.
    ASSERT_TRUE(results.GetTileMapStaticEntries_UsingHotSpot(0, 4, -1, -1, 0, entries, 0));
    EXPECT_EQ(entries.front(), 4);
    EXPECT_FALSE(results.GetTileMapStaticEntries_UsingHotSpot(-1, -1, -1, -1, 1, entries, 0)) << "no hit 1";
}

} // namespace
} // namespace ZorvexTests
