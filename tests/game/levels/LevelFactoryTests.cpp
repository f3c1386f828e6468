/*
 * Tests the level factory: exact name lookup, the layer grid table, the actor animation table
 * against the sprite sheets, and the collision actors built at each level switch. The
 * CollisionActors fixture builds one factory and one Game for the whole suite, and only when a
 * display exists. Each case reaches a level through SwitchTo, which clears the game's collision
 * assets, resets the factory and then builds. The cases share that game, so each one sees the
 * actors left by the switch it made last.
 */
#include "collision/Collision_CollisionActor.h"
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "game/levels/RVN_SpriteSheets.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

namespace {

using Collision2D::FlipVariant;

struct ActorTotals {
    std::size_t animations = 0;
    std::size_t frames = 0;
    std::size_t circles = 0;
    std::size_t segments = 0;
};

// Sums over actors, then each actor's animations, then each animation's frames, adding every
// frame's circles and line segments.
ActorTotals CountShapes(const std::vector<Collision2D::CollisionActor*>& actors)
{
    ActorTotals totals;
    for (const Collision2D::CollisionActor* actor : actors) {
        totals.animations += actor->animations.size();
        for (const Collision2D::CollisionAnimation* animation : actor->animations) {
            totals.frames += animation->frames.size();
            for (const Collision2D::CollisionFrame* frame : animation->frames) {
                totals.circles += frame->circles.size();
                totals.segments += frame->lineSegments.size();
            }
        }
    }
    return totals;
}

// Argument order is top, left, right, bottom, matching the fields compared, not the usual x-then-y
// order.
void ExpectBox(const Collision2D::QelRect& box, float top, float left, float right, float bottom)
{
    EXPECT_FLOAT_EQ(box.top, top);
    EXPECT_FLOAT_EQ(box.left, left);
    EXPECT_FLOAT_EQ(box.right, right);
    EXPECT_FLOAT_EQ(box.bottom, bottom);
}

TEST(LevelTable, NamesLevelsExactly)
{
    MyLevelFactory factory;
    EXPECT_EQ(factory.GetLevelCount(), 10);
    // A value no level has, so the failing lookups below can prove they leave the output
    // untouched.
    std::int32_t index = -7;
    EXPECT_TRUE(factory.GetLevelIndex("MainMenu", index));
    EXPECT_EQ(index, 3);
    // Matching is exact and case-sensitive: a different case, a trailing space, an empty name and
    // a prefix all fail.
    for (const char* name : {"mainmenu", "MainMenu ", "", "MainMen"}) {
        index = -7;
        EXPECT_FALSE(factory.GetLevelIndex(name, index)) << name;
        EXPECT_EQ(index, -7) << name;
    }
    // Every table name must map back to its own index.
    for (std::int32_t level = 0; level < 10; ++level) {
        ASSERT_TRUE(factory.GetLevelIndex(Core::String(kLevelTable[level].name), index));
        EXPECT_EQ(index, level);
    }
}

TEST(LevelTable, GridsDifferOnlyWhereTheLevelsNeedIt)
{
    // Level 3 layer 1 uses its own origin and size; other grids are checked only where they are
    // expected to differ.
    const LayerGrid& mainMenu = kLevelTable[3].grids[1];
    EXPECT_EQ(mainMenu.originX, -406.0f);
    EXPECT_EQ(mainMenu.originY, -301.0f);
    EXPECT_EQ(mainMenu.width, 810.0f);
    EXPECT_EQ(mainMenu.height, 601.0f);
    const LayerGrid& intro = kLevelTable[0].grids[2];
    EXPECT_EQ(intro.originX, -400.0f);
    EXPECT_EQ(intro.width, 800.0f);
    EXPECT_EQ(kLevelTable[8].grids[0].width, 993.0f);
}

// Every actor animation serves one sprite sheet frame for frame.
TEST(CollisionActorTable, AgreesWithTheSpriteSheets)
{
    for (const ActorAnimation& animation : kActorAnimations) {
        const SpriteSheet* sheet = FindSpriteSheet(animation.image);
        ASSERT_NE(sheet, nullptr) << animation.image;
        EXPECT_EQ(animation.frames, sheet->frames) << animation.image;
        // A sheet's frames must fit its grid: a sheet with 4 columns and 3 rows holds at most 12.
        EXPECT_LE(sheet->frames, sheet->columns * sheet->rows) << animation.image;
    }
}

class CollisionActors : public ::testing::Test {
protected:
    // Runs once per suite. Without a display, factory and game stay null and SetUp skips every
    // case.
    static void SetUpTestSuite()
    {
        if (TestSupport::HasDisplay()) {
            factory = QEL_NEW MyLevelFactory();
            game = QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0);
        }
    }
    static void TearDownTestSuite()
    {
        // The held images are released before the game reference is dropped.
        loadedImages.clear();
        game = nullptr;
        factory = nullptr;
    }
    void SetUp() override
    {
        if (!game) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
    }

    // What the game does at a level switch, then the factory's build. The images that
    // the levels built so far loaded stay loaded, as the game keeps those that the next
    // level shows: the actors are what these cases judge, and decoding every level's
    // images again at each of a hundred switches took most of the suite's time.
    static Core::SmartPointer<Zorvex::Level> SwitchTo(std::int32_t level)
    {
        // Order matters: the old actors go first, then the factory is reset, and only then is the
        // new level built.
        game->DeleteCollisionAssets();
        factory->Reset();
        Core::SmartPointer<Zorvex::Level> built = factory->CreateLevel(level);
        // The call takes a hold on every texture the manager has now. The assignment releases the
        // previous holds only after the new ones exist, so nothing loaded so far is freed in
        // between.
        loadedImages = Renderer::GetTextureManager()->HoldAll();
        return built;
    }

    // These static members are shared by every case in the suite.
    static inline MyLevelFactory* factory = nullptr;
    static inline Core::SmartPointer<Zorvex::Game> game;
    static inline std::vector<Core::SmartPointer<Renderer::ITexture>> loadedImages;
};

TEST_F(CollisionActors, AreRebuiltWholeBeforeEveryLevel)
{
    // switches % 10 cycles through levels 1 to 9 and then 0. The checks at 1, 10 and 100 therefore
    // see level 1, then level 0 twice.
    for (int switches = 1; switches <= 100; ++switches) {
        SwitchTo(switches % 10);
        if (switches == 1 || switches == 10 || switches == 100) {
            const std::vector<Collision2D::CollisionActor*> actors = game->GetCollisionAssets();
            ASSERT_EQ(actors.size(), 34u);
            for (std::int32_t index = 0; index < 34; ++index) {
                // The game's list and the factory's index must give the same actor pointers in the
                // same order.
                EXPECT_EQ(actors[static_cast<std::size_t>(index)], factory->GetCollisionActor(index));
            }
            const ActorTotals totals = CountShapes(actors);
            EXPECT_EQ(totals.animations, 35u);
            EXPECT_EQ(totals.frames, 363u);
            EXPECT_EQ(totals.circles, 55u);
            EXPECT_EQ(totals.segments, 1u);
        }
    }
}

TEST_F(CollisionActors, AnUnknownLevelStillGetsEveryActor)
{
    // Level 10 lies past the table, so no level is built, yet all 34 actors still are. Index 34 is
    // one past the last actor.
    EXPECT_FALSE(SwitchTo(10));
    EXPECT_EQ(game->GetCollisionAssets().size(), 34u);
    EXPECT_EQ(factory->GetCollisionActor(34), nullptr);
}

TEST_F(CollisionActors, HoldTheShapesOfTheirSprites)
{
    SwitchTo(3);
    const Collision2D::CollisionFrame* titleLeft = factory->GetCollisionActor(4)->GetFrame(0, 0);
    ExpectBox(titleLeft->GetBoundingRectangle(FlipVariant::NoFlip), 65, -139, 140, -65);
    // A horizontal flip mirrors left and right: left becomes -140, the negated right, and right
    // becomes 139, the negated left.
    ExpectBox(titleLeft->GetBoundingRectangle(FlipVariant::HorizontalFlip), 65, -140, 139, -65);
    EXPECT_TRUE(titleLeft->circles.empty());

    const Collision2D::CollisionActor* dot = factory->GetCollisionActor(27);
    ExpectBox(dot->GetFrame(0, 3)->GetBoundingRectangle(FlipVariant::NoFlip), 8, -8, 120, -120);
    ExpectBox(dot->GetFrame(0, 2)->GetBoundingRectangle(FlipVariant::NoFlip), 8, -8, 8, -8);
    ExpectBox(dot->GetFrame(0, 13)->GetBoundingRectangle(FlipVariant::NoFlip), 8, -8, 120, -120);
    ASSERT_EQ(dot->GetFrame(0, 3)->circles.size(), 1u);
    EXPECT_FLOAT_EQ(dot->GetFrame(0, 3)->circles[0]->Variant(FlipVariant::NoFlip).radius, 6.0f);
    ExpectBox(dot->GetFrame(1, 20)->GetBoundingRectangle(FlipVariant::NoFlip), 32, -32, 32, -32);
    EXPECT_TRUE(dot->GetFrame(1, 20)->circles.empty());

    // With the vertical flip, the player's circle at this frame is centred at (-1, -1) with radius
    // 13.
    const Math::Circle2D& player = factory->GetCollisionActor(15)->GetFrame(0, 40)->circles[0]->Variant(FlipVariant::VerticalFlip);
    EXPECT_FLOAT_EQ(player.center.x, -1.0f);
    EXPECT_FLOAT_EQ(player.center.y, -1.0f);
    EXPECT_FLOAT_EQ(player.radius, 13.0f);

    EXPECT_EQ(factory->GetCollisionActor(17)->GetFrame(0, 0)->lineSegments.size(), 1u);
}

} // namespace
