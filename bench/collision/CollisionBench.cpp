// Per-frame cost of the collision pass (CollisionEngine::Update with the position updates
// before it) and heap allocations per frame, on three scenes; the same scenes on Box2D 2.4
// (sensor circles without gravity, pairs found by its dynamic tree) when it is available.

#include "collision/Collision_Engine.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#if QUIVALA_WITH_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

std::atomic<std::size_t> allocationCount{0};

} // namespace

void* operator new(std::size_t size)
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

constexpr float FieldLeft = -400.0f;
constexpr float FieldBottom = -300.0f;
constexpr float FieldWidth = 800.0f;
constexpr float FieldHeight = 600.0f;
constexpr float FrameTime = 1.0f / 60.0f;
// Five seconds of play before measuring, so that the figures show the scene running on
// rather than the first growth of its lists.
constexpr int WarmUpFrames = 300;

// A moving circle that reflects off the walls of the field.
struct Mover {
    float x;
    float y;
    float vx;
    float vy;
    float radius;

    void Advance()
    {
        x += vx;
        y += vy;
        if (x - radius < FieldLeft || x + radius > FieldLeft + FieldWidth) {
            vx = -vx;
            x += 2 * vx;
        }
        if (y - radius < FieldBottom || y + radius > FieldBottom + FieldHeight) {
            vy = -vy;
            y += 2 * vy;
        }
    }
};

struct StaticCirclePlacement {
    float x;
    float y;
    float radius;
};

struct StaticSegmentPlacement {
    float ax;
    float ay;
    float bx;
    float by;
};

// One scene, described once and built in either engine.
struct Scene {
    std::vector<Mover> movers;     // moving circles; the first may be the player
    std::vector<Mover> sweepers;   // moving segments of 800 units along x
    std::vector<StaticCirclePlacement> staticCircles;
    std::vector<StaticSegmentPlacement> staticSegments;
    bool bulletsMeetEachOther = false;
};

std::vector<Mover> RandomMovers(int count, float radius, float minSpeed, float maxSpeed, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> xs(FieldLeft + 20, FieldLeft + FieldWidth - 20);
    std::uniform_real_distribution<float> ys(FieldBottom + 20, FieldBottom + FieldHeight - 20);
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

std::vector<StaticSegmentPlacement> BorderSegments()
{
    std::vector<StaticSegmentPlacement> segments;
    for (int k = 0; k < 5; ++k) {
        const float x0 = FieldLeft + FieldWidth * static_cast<float>(k) / 5;
        const float x1 = FieldLeft + FieldWidth * static_cast<float>(k + 1) / 5;
        const float y0 = FieldBottom + FieldHeight * static_cast<float>(k) / 5;
        const float y1 = FieldBottom + FieldHeight * static_cast<float>(k + 1) / 5;
        segments.push_back({x1, FieldBottom, x0, FieldBottom});
        segments.push_back({x0, FieldBottom + FieldHeight, x1, FieldBottom + FieldHeight});
        segments.push_back({FieldLeft, y0, FieldLeft, y1});
        segments.push_back({FieldLeft + FieldWidth, y1, FieldLeft + FieldWidth, y0});
    }
    return segments;
}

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

Scene AllPairsScene(int count)
{
    Scene scene;
    scene.movers = RandomMovers(count, 6, 1, 8, 11);
    scene.bulletsMeetEachOther = true;
    return scene;
}

Scene StaticHeavyScene(int statics)
{
    Scene scene;
    scene.movers = RandomMovers(200, 6, 1, 8, 13);
    std::mt19937 random(17);
    std::uniform_real_distribution<float> xs(FieldLeft, FieldLeft + FieldWidth);
    std::uniform_real_distribution<float> ys(FieldBottom, FieldBottom + FieldHeight);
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

// ---- This engine --------------------------------------------------------------------

// Groups: the player and the sweepers are group 0, bullets group 1.
class QuivalaWorld {
public:
    explicit QuivalaWorld(const Scene& scene) : scene_(scene)
    {
        engine_.Clear();
        engine_.AddLayer();
        engine_.SetGrid(0, Math::Vector2D(FieldLeft, FieldBottom), static_cast<int>(FieldWidth),
                        static_cast<int>(FieldHeight), 100);
        circleFrame_ = &AddFrame();
        circleFrame_->SetBoundingRectangle(Collision2D::QelRect(6, -6, 6, -6), false);
        circleFrame_->AddCollisionCircle(Math::Point2D(0, 0), 6, 1, false);
        playerFrame_ = &AddFrame();
        playerFrame_->SetBoundingRectangle(Collision2D::QelRect(13, -13, 13, -13), false);
        playerFrame_->AddCollisionCircle(Math::Point2D(0, 0), 13, 2, false);
        sweeperFrame_ = &AddFrame();
        sweeperFrame_->SetBoundingRectangle(Collision2D::QelRect(2, -400, 400, -2), false);
        sweeperFrame_->AddCollisionLineSegment(Math::Point2D(-400, 0), Math::Point2D(400, 0), 3, false);
        for (std::size_t k = 0; k < scene.movers.size(); ++k) {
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

    void Frame()
    {
        Advance(scene_.movers, moverIds_);
        Advance(scene_.sweepers, sweeperIds_);
        engine_.Update(FrameTime);
    }

private:
    Collision2D::CollisionFrame& AddFrame()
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

    Collision2D::CollisionId AddMover(const Mover& mover, Collision2D::CollisionActor* actor, std::uint8_t group)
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

    void Advance(std::vector<Mover>& movers, const std::vector<Collision2D::CollisionId>& ids)
    {
        for (std::size_t k = 0; k < movers.size(); ++k) {
            movers[k].Advance();
            engine_.SetObjectPosition(ids[k], Math::Vector2D(movers[k].x, movers[k].y));
        }
    }

    Scene scene_;
    Collision2D::CollisionEngine engine_;
    std::vector<std::unique_ptr<Collision2D::CollisionFrame>> frames_;
    std::vector<std::unique_ptr<Collision2D::CollisionAnimation>> animations_;
    std::vector<std::unique_ptr<Collision2D::CollisionActor>> actors_;
    Collision2D::CollisionFrame* circleFrame_ = nullptr;
    Collision2D::CollisionFrame* playerFrame_ = nullptr;
    Collision2D::CollisionFrame* sweeperFrame_ = nullptr;
    Collision2D::CollisionActor* circleActor_ = nullptr;
    Collision2D::CollisionActor* playerActor_ = nullptr;
    Collision2D::CollisionActor* sweeperActor_ = nullptr;
    std::vector<Collision2D::CollisionId> moverIds_;
    std::vector<Collision2D::CollisionId> sweeperIds_;
};

template <class World>
void RunFrames(benchmark::State& state, World& world)
{
    for (int warm = 0; warm < WarmUpFrames; ++warm) {
        world.Frame();
    }
    const std::size_t before = allocationCount.load();
    std::size_t frames = 0;
    for (auto _ : state) {
        world.Frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocationCount.load() - before) / static_cast<double>(frames > 0 ? frames : 1);
}

void QuivalaGameLike(benchmark::State& state)
{
    QuivalaWorld world(GameLikeScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void QuivalaAllPairs(benchmark::State& state)
{
    QuivalaWorld world(AllPairsScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void QuivalaStaticHeavy(benchmark::State& state)
{
    QuivalaWorld world(StaticHeavyScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

// Each scene is measured five times and reported by mean, median and spread.
void FiveRuns(benchmark::internal::Benchmark* bench)
{
    bench->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
}

BENCHMARK(QuivalaGameLike)->Arg(150)->Arg(300)->Arg(500)->Apply(FiveRuns);
BENCHMARK(QuivalaAllPairs)->Arg(250)->Arg(1000)->Arg(3000)->Apply(FiveRuns);
BENCHMARK(QuivalaStaticHeavy)->Arg(50)->Arg(500)->Arg(2000)->Apply(FiveRuns);

#if QUIVALA_WITH_BOX2D

// ---- Box2D 2.4 ------------------------------------------------------------------------

// Sensor fixtures on dynamic bodies, moved by velocity each step; the broad phase is
// Box2D's dynamic tree and the narrow phase its sensor overlap tests.
class Box2DWorld {
public:
    explicit Box2DWorld(const Scene& scene) : scene_(scene), world_(b2Vec2(0.0f, 0.0f))
    {
        for (std::size_t k = 0; k < scene.movers.size(); ++k) {
            const bool player = !scene.bulletsMeetEachOther && k == 0;
            b2CircleShape circle;
            circle.m_radius = scene.movers[k].radius;
            movers_.push_back(AddBody(scene.movers[k], circle, player ? PlayerBits : BulletBits,
                                      player ? BulletBits : (scene.bulletsMeetEachOther ? BulletBits : PlayerBits)));
        }
        for (const Mover& sweeper : scene.sweepers) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(-400, 0), b2Vec2(400, 0));
            sweepers_.push_back(AddBody(sweeper, edge, PlayerBits, BulletBits));
        }
        b2BodyDef groundDef;
        b2Body* ground = world_.CreateBody(&groundDef);
        for (const StaticCirclePlacement& shape : scene.staticCircles) {
            b2CircleShape circle;
            circle.m_p.Set(shape.x, shape.y);
            circle.m_radius = shape.radius;
            AddStaticFixture(ground, circle);
        }
        for (const StaticSegmentPlacement& shape : scene.staticSegments) {
            b2EdgeShape edge;
            edge.SetTwoSided(b2Vec2(shape.ax, shape.ay), b2Vec2(shape.bx, shape.by));
            AddStaticFixture(ground, edge);
        }
    }

    void Frame()
    {
        Steer(scene_.movers, movers_);
        Steer(scene_.sweepers, sweepers_);
        world_.Step(FrameTime, 1, 1);
    }

private:
    static constexpr std::uint16_t PlayerBits = 1;
    static constexpr std::uint16_t BulletBits = 2;
    static constexpr std::uint16_t StaticBits = 4;

    b2Body* AddBody(const Mover& mover, const b2Shape& shape, std::uint16_t category, std::uint16_t mask)
    {
        b2BodyDef definition;
        definition.type = b2_dynamicBody;
        definition.position.Set(mover.x, mover.y);
        b2Body* body = world_.CreateBody(&definition);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.density = 1.0f;
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = static_cast<std::uint16_t>(mask | StaticBits);
        body->CreateFixture(&fixture);
        return body;
    }

    static void AddStaticFixture(b2Body* ground, const b2Shape& shape)
    {
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.isSensor = true;
        fixture.filter.categoryBits = StaticBits;
        fixture.filter.maskBits = BulletBits | PlayerBits;
        ground->CreateFixture(&fixture);
    }

    static void Steer(std::vector<Mover>& movers, const std::vector<b2Body*>& bodies)
    {
        for (std::size_t k = 0; k < movers.size(); ++k) {
            movers[k].Advance();
            bodies[k]->SetLinearVelocity(b2Vec2((movers[k].x - bodies[k]->GetPosition().x) / FrameTime,
                                                (movers[k].y - bodies[k]->GetPosition().y) / FrameTime));
        }
    }

    Scene scene_;
    b2World world_;
    std::vector<b2Body*> movers_;
    std::vector<b2Body*> sweepers_;
};

void Box2DGameLike(benchmark::State& state)
{
    Box2DWorld world(GameLikeScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void Box2DAllPairs(benchmark::State& state)
{
    Box2DWorld world(AllPairsScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

void Box2DStaticHeavy(benchmark::State& state)
{
    Box2DWorld world(StaticHeavyScene(static_cast<int>(state.range(0))));
    RunFrames(state, world);
}

BENCHMARK(Box2DGameLike)->Arg(150)->Arg(300)->Arg(500)->Apply(FiveRuns);
BENCHMARK(Box2DAllPairs)->Arg(250)->Arg(1000)->Arg(3000)->Apply(FiveRuns);
BENCHMARK(Box2DStaticHeavy)->Arg(50)->Arg(500)->Arg(2000)->Apply(FiveRuns);

#endif

} // namespace

BENCHMARK_MAIN();
