/*
 * Builds the benchmark scenes from fixed random seeds, so each run of one build sees the same
 * scene, and sets them up in this collision engine. QuivalaWorld makes three chains of frame,
 * animation and actor: bullet circle, player circle and sweeper segment. It adds one dynamic
 * object per mover and one static object per placement. moverIds_ and sweeperIds_ are parallel by
 * index to scene_.movers and scene_.sweepers. Frame moves each mover by its own bounce rule,
 * writes the new position into the engine and only then runs the collision pass.
 */
#include "bench/collision/CollisionScenes.h"

#include <cmath>
#include <random>

namespace CollisionScenes {

namespace {

// Spawns keep 20 units inside each wall; the velocity is per frame, from a speed and an angle in
// [0, 2π), e.g. speed 4 at angle 0 gives (4, 0).
std::vector<Mover> RandomMovers(int count, float radius, float minSpeed, float maxSpeed, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> xs(kFieldLeft + 20, kFieldLeft + kFieldWidth - 20);
    std::uniform_real_distribution<float> ys(kFieldBottom + 20, kFieldBottom + kFieldHeight - 20);
    std::uniform_real_distribution<float> speeds(minSpeed, maxSpeed);
    std::uniform_real_distribution<float> turns(0.0f, 6.2831853f);
    std::vector<Mover> movers;
    for (int k = 0; k < count; ++k) {
        const float speed = speeds(random);
        const float angle = turns(random);
        movers.push_back({xs(random), ys(random), speed * std::cos(angle), speed * std::sin(angle), radius});
    }
    return movers;
}

// Each wall is cut into five pieces, 160 units long along x and 120 along y, 20 segments in all;
// the end points are ordered so the border is traced clockwise with y up.
std::vector<StaticSegmentPlacement> BorderSegments()
{
    std::vector<StaticSegmentPlacement> segments;
    for (int k = 0; k < 5; ++k) {
        const float x0 = kFieldLeft + kFieldWidth * static_cast<float>(k) / 5;
        const float x1 = kFieldLeft + kFieldWidth * static_cast<float>(k + 1) / 5;
        const float y0 = kFieldBottom + kFieldHeight * static_cast<float>(k) / 5;
        const float y1 = kFieldBottom + kFieldHeight * static_cast<float>(k + 1) / 5;
        segments.push_back({x1, kFieldBottom, x0, kFieldBottom});
        segments.push_back({x0, kFieldBottom + kFieldHeight, x1, kFieldBottom + kFieldHeight});
        segments.push_back({kFieldLeft, y0, kFieldLeft, y1});
        segments.push_back({kFieldLeft + kFieldWidth, y1, kFieldLeft + kFieldWidth, y0});
    }
    return segments;
}

} // namespace

// After a step past a wall, the velocity is negated and the position moved by twice the new
// velocity, e.g. x 390, vx 8, radius 6: x becomes 398, 404 exceeds 400, so vx is -8 and x is 382.
void Mover::Advance()
{
    x += vx;
    y += vy;
    if (x - radius < kFieldLeft || x + radius > kFieldLeft + kFieldWidth) {
        vx = -vx;
        x += 2 * vx;
    }
    if (y - radius < kFieldBottom || y + radius > kFieldBottom + kFieldHeight) {
        vy = -vy;
        y += 2 * vy;
    }
}

// The player comes first at the origin with radius 13; the bars start at y -250 and 250, move 3
// units a frame toward each other and, with radius 0, turn at the field's edge.
Scene GameLikeScene(int bullets)
{
    Scene scene;
    scene.movers.push_back({0, 0, 2.5f, 1.5f, 13});
    for (const Mover& bullet : RandomMovers(bullets, 6, 1, 8, 7)) {
        scene.movers.push_back(bullet);
    }
    scene.sweepers = {{0, -250, 0, 3, 0}, {0, 250, 0, -3, 0}};
    scene.staticSegments = BorderSegments();
    return scene;
}

// With bulletsMeetEachOther set, no mover is the player and every one can meet every other; the
// scene has no static shapes.
Scene AllPairsScene(int count)
{
    Scene scene;
    scene.movers = RandomMovers(count, 6, 1, 8, 11);
    scene.bulletsMeetEachOther = true;
    return scene;
}

// Even indices make circles of radius 8, odd ones segments of 20 by 10, so an odd count gets one
// circle more, e.g. 5 gives 3 circles and 2 segments; a segment may reach past the right or top
// edge.
Scene StaticHeavyScene(int statics)
{
    Scene scene;
    scene.movers = RandomMovers(200, 6, 1, 8, 13);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> xs(kFieldLeft, kFieldLeft + kFieldWidth);
    std::uniform_real_distribution<float> ys(kFieldBottom, kFieldBottom + kFieldHeight);
    for (int k = 0; k < statics; ++k) {
        const float x = xs(random);
        const float y = ys(random);
        if (k % 2 == 0) {
            scene.staticCircles.push_back({x, y, 8});
        } else {
            scene.staticSegments.push_back({x, y, x + 20, y + 10});
        }
    }
    return scene;
}


// The grid of 100-unit cells covers the field in 8 by 6 cells. The frames must be added in the
// order circle, player, sweeper, since AddFrame picks the actor slot by how many actors exist.
QuivalaWorld::QuivalaWorld(const Scene& scene) : scene_(scene)
{
    engine_.Clear();
    engine_.AddLayer();
    engine_.SetGrid(0, Math::Vector2D(kFieldLeft, kFieldBottom), static_cast<int>(kFieldWidth),
                    static_cast<int>(kFieldHeight), 100);
    Collision2D::CollisionFrame& circleFrame = AddFrame();
    circleFrame.SetBoundingRectangle(Collision2D::QelRect(6, -6, 6, -6), false);
    circleFrame.AddCollisionCircle(Math::Point2D(0, 0), 6, 1, false);
    Collision2D::CollisionFrame& playerFrame = AddFrame();
    playerFrame.SetBoundingRectangle(Collision2D::QelRect(13, -13, 13, -13), false);
    playerFrame.AddCollisionCircle(Math::Point2D(0, 0), 13, 2, false);
    Collision2D::CollisionFrame& sweeperFrame = AddFrame();
    sweeperFrame.SetBoundingRectangle(Collision2D::QelRect(2, -400, 400, -2), false);
    sweeperFrame.AddCollisionLineSegment(Math::Point2D(-400, 0), Math::Point2D(400, 0), 3, false);
    for (std::size_t k = 0; k < scene.movers.size(); ++k) {
        // The same rule as the Box2D world, so both engines treat the same mover as the player.
        const bool player = !scene.bulletsMeetEachOther && k == 0;
        moverIds_.push_back(AddMover(scene.movers[k], player ? playerActor_ : circleActor_, player ? 0 : 1));
    }
    for (const Mover& sweeper : scene.sweepers) {
        sweeperIds_.push_back(AddMover(sweeper, sweeperActor_, 0));
    }
    for (const StaticCirclePlacement& circle : scene.staticCircles) {
        auto shape = std::make_unique<Collision2D::StaticCollisionCircle>();
        shape->SetCircle(new Math::Circle2D(Math::Point2D(circle.x, circle.y), circle.radius));
        engine_.AddObject(std::move(shape), 0, Math::Vector2D());
    }
    for (const StaticSegmentPlacement& segment : scene.staticSegments) {
        auto shape = std::make_unique<Collision2D::StaticCollisionLineSegment>();
        shape->SetLineSegment(new Math::LineSegment2D(Math::Point2D(segment.ax, segment.ay),
                                                      Math::Point2D(segment.bx, segment.by)));
        engine_.AddObject(std::move(shape), 0, Math::Vector2D());
    }
}

// Positions are written before Update, so the pass tests this frame's places.
void QuivalaWorld::Frame()
{
    Advance(scene_.movers, moverIds_);
    Advance(scene_.sweepers, sweeperIds_);
    engine_.Update(kFrameTime);
}

// The unique_ptrs keep frames, animations and actors at fixed addresses as the vectors grow, so
// the raw pointers linked between them stay valid.
Collision2D::CollisionFrame& QuivalaWorld::AddFrame()
{
    frames_.push_back(std::make_unique<Collision2D::CollisionFrame>());
    animations_.push_back(std::make_unique<Collision2D::CollisionAnimation>());
    animations_.back()->AddCollisionFrame(frames_.back().get());
    actors_.push_back(std::make_unique<Collision2D::CollisionActor>());
    actors_.back()->AddCollisionAnimation(animations_.back().get());
    Collision2D::CollisionActor* actor = actors_.back().get();
    (actors_.size() == 1 ? circleActor_ : actors_.size() == 2 ? playerActor_ : sweeperActor_) = actor;
    return *frames_.back();
}

// Group 0 may collide with group 1 and group 1 with group 0; in the all-pairs scene each group may
// also collide with itself.
Collision2D::CollisionId QuivalaWorld::AddMover(const Mover& mover, Collision2D::CollisionActor* actor,
                                                std::uint8_t group)
{
    auto object = std::make_unique<Collision2D::DynamicObject>();
    object->AddCollisionData(actor, 0, 0);
    object->SetCollisionType(1);
    object->SetCollisionThickness(4.0f);
    object->SetZCollision(group);
    object->SetCanCollid(group == 0 ? 1 : 0, true);
    if (scene_.bulletsMeetEachOther) {
        object->SetCanCollid(group, true);
    }
    object->SetPosition(Math::Point2D(mover.x, mover.y));
    object->ResetMotion();
    return engine_.AddObject(std::move(object), 0, Math::Vector2D(mover.x, mover.y));
}

// ids[k] must belong to movers[k]; the constructor builds both lists in the same loop.
void QuivalaWorld::Advance(std::vector<Mover>& movers, const std::vector<Collision2D::CollisionId>& ids)
{
    for (std::size_t k = 0; k < movers.size(); ++k) {
        movers[k].Advance();
        engine_.SetObjectPosition(ids[k], Math::Vector2D(movers[k].x, movers[k].y));
    }
}

} // namespace CollisionScenes
