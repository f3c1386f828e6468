/*
 * Builds the shared scene for the snapshot tests: one layer and grid; an actor frame holding a
 * circle, a segment and a hot spot; eight movers; a static circle, a static segment and a tile
 * map. Each static kind is added once, removed, then added again, and one dynamic slot is freed,
 * so a snapshot holds empty slots below its counts. Frame raises the frame count and places every
 * mover at start + velocity × frame, turned by turn × frame degrees. It then runs one 1/60 s
 * update. Place alone lets an engine read from the snapshot be driven to the same positions, so
 * the two engines' results can be compared.
 */
#include "SnapshotScene.h"

#include "core/Core_MemoryFile.h"

#include <string>

using namespace Collision2D;

namespace CollisionTests {

namespace {

// 10 x 10 cells of 10 units; row 5 is used by tile 0 (two frames, ids 7 and 8), cell (2, 2) by tile 1.
const std::string kTileMapText = "LLL10\nLLL10\nLLLLL10\nLLLLLLLLLLLL2\nT0\nLLLLL2\nLLLLLLLLLLL0.1 0.1\n"
                                "LLLLLLLLLLLLL1 2\nLLLL7 8\n\nT1\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL3\nLLLL9\n\n"
                                "LLLLLLLLLLLL11\n(0,5,0)\n(1,5,0)\n(2,5,0)\n(3,5,0)\n(4,5,0)\n(5,5,0)\n(6,5,0)\n"
                                "(7,5,0)\n(8,5,0)\n(9,5,0)\n(2,2,1)\n";

constexpr std::uint8_t kRectangleType = 0;
constexpr std::uint8_t kGeometricType = 1;

} // namespace

// Clear also resets the process-wide id counters, as the snapshot tests note, so every scene
// numbers its static shapes from the same start.
SnapshotScene::SnapshotScene(std::int32_t cellSize)
{
    engine.Clear();
    CollisionFrame& frame = test.AddFrame();
    // Top 5, left -5, right 5, bottom -5 make a 10 × 10 box around the origin. The radius-5 circle
    // fills it, the segment runs along its bottom and the hot spot sits at the bottom's middle.
    frame.SetBoundingRectangle(QelRect(5, -5, 5, -5), true);
    frame.AddCollisionCircle(Math::Point2D(0, 0), 5, 1, true);
    frame.AddCollisionLineSegment(Math::Point2D(-5, -5), Math::Point2D(5, -5), 2, true);
    frame.AddCollisionHotSpot(Math::Point2D(0, -5), true);
    // The layer must exist before SetGrid addresses it as layer 0.
    engine.AddLayer();
    engine.SetGrid(0, Math::Vector2D(-400, -300), 800, 600, cellSize);

    // Worked case: the first two movers are at -50 + 4f and -20 - 4f, 30 - 8f apart. With radii of
    // 5 they touch once the gap is 10 or less, first at frame 3.
    AddMover({-50, 0}, {4, 0}, 3, kGeometricType); // meets the next one shape to shape
    AddMover({-20, 0}, {-4, 0}, 0, kGeometricType);
    AddMover({0, 60}, {5, 0}, 0, kRectangleType); // meets the next one by rectangles
    AddMover({24, 60}, {0, 0}, 0, kRectangleType);
    AddMover({0, -80}, {0, -3}, 0, kGeometricType);  // runs into the static circle below it
    AddMover({-60, -128}, {0, -4}, 0, kGeometricType); // falls onto the static segment
    AddMover({150, 30}, {0, 4}, 0, kRectangleType);   // enters the tile map's used row
    // A freed slot in the middle of the table.
    const CollisionId freed = engine.AddObject(std::make_unique<DynamicObject>(), 0, Math::Vector2D(300, 200));
    engine.RemoveObject(freed);
    AddMover({-200, 200}, {1, 1}, 10, kGeometricType);

    // The radius-40 circle takes slot 1 and is removed. The radius-10 circle then takes slot 2,
    // and the count stays 3 with slot 1 empty. The segments and tile maps below follow the same
    // pattern.
    engine.RemoveObject(AddStaticCircle({0, -110}, 40));
    AddStaticCircle({0, -110}, 10);
    engine.RemoveObject(AddStaticSegment({-300, 100}, {-200, 100}));
    AddStaticSegment({-100, -150}, {50, -150});
    engine.RemoveObject(AddTileMap({-300, -300}));
    AddTileMap({100, 0});
}

void SnapshotScene::AddMover(const Math::Vector2D& start, const Math::Vector2D& velocity, float turn,
                             std::uint8_t type)
{
    auto object = std::make_unique<DynamicObject>();
    // Every mover shares the scene actor's one frame; the type then chooses rectangle or shape
    // tests.
    object->AddCollisionData(&test.actor, 0, 0);
    object->SetCollisionType(type);
    object->SetCanCollid(0, true);
    object->SetPosition(start);
    object->ResetMotion();
    // Keeping start, velocity and turn lets Place work out any frame's position from scratch
    // instead of adding steps together.
    movers_.push_back(Mover{engine.AddObject(std::move(object), 0, start), start, velocity, turn});
}

CollisionId SnapshotScene::AddStaticCircle(const Math::Point2D& centre, float radius)
{
    auto circle = std::make_unique<StaticCollisionCircle>();
    circle->SetCircle(new Math::Circle2D(centre, radius));
    // User ids 11 and 12 are what the snapshot tests look for after a load.
    circle->SetUserId(11);
    return engine.AddObject(std::move(circle), 0, Math::Vector2D());
}

CollisionId SnapshotScene::AddStaticSegment(const Math::Point2D& first, const Math::Point2D& second)
{
    auto segment = std::make_unique<StaticCollisionLineSegment>();
    segment->SetLineSegment(new Math::LineSegment2D(first, second));
    segment->SetUserId(12);
    return engine.AddObject(std::move(segment), 0, Math::Vector2D());
}

CollisionId SnapshotScene::AddTileMap(const Math::Vector2D& position)
{
    auto map = std::make_unique<TileMap>();
    map->ReadInformationFromText(kTileMapText.data(), kTileMapText.size());
    // The tile map text is parsed before the bounding rectangle is set and the map added to layer
    // 0.
    map->SetBoundingRectangle(100, 0, 100, 0);
    return engine.AddObject(std::move(map), 0, position);
}

void SnapshotScene::Frame()
{
    // The count rises before placing, so the first pass sees frame 1 and no pass sees the movers
    // at their starts.
    ++frames;
    Place(engine, frames);
    engine.Update(1.0f / 60.0f);
}

void SnapshotScene::Place(CollisionEngine& target, int frame) const
{
    for (const Mover& mover : movers_) {
        // Example: the mover starting at (-50, 0) with velocity (4, 0) and turn 3 stands at (-38,
        // 0), turned 9 degrees, in frame 3.
        target.SetObjectPosition(mover.id, mover.start + mover.velocity * static_cast<float>(frame));
        target.SetObjectOrientation(mover.id, mover.turn * static_cast<float>(frame));
    }
}

void SnapshotScene::AttachActor(CollisionEngine& target)
{
    for (const Mover& mover : movers_) {
        // A read engine has no actor on its objects. Ids the engine does not hold give nullptr and
        // are skipped.
        DynamicObject* object = target.FindDynamicObject(mover.id);
        if (object != nullptr) {
            object->AddCollisionData(&test.actor, 0, 0);
        }
    }
}

std::vector<std::uint8_t> SnapshotOf(const CollisionEngine& engine)
{
    Core::MemoryFile file;
    // The bytes are exactly what Write puts into an empty memory file.
    engine.Write(file);
    return std::vector<std::uint8_t>(file.GetData(), file.GetData() + file.GetSize());
}

} // namespace CollisionTests
