/*
 * Builds the sprite and text rows of the level content into real layers and checks what comes out.
 * One test, needing no game, makes a sprite from every class name in every row of every level and
 * layer and checks the unknown-name case. The fixture tests create a MyLevelFactory and a Game
 * around it, then build chosen layers through BuildLayer. They check class, scale, HUD flag,
 * collision actor and body, frame sizes, animation, velocity, z order, text, opacity and
 * visibility against fixed values for the main-menu and text layers.
 */
#include "collision/Collision_DynamicObject.h"
#include "game/RVN_CreditsButton.h"
#include "game/RVN_MuteButton.h"
#include "game/RVN_PhasingClass.h"
#include "game/levels/RVN_ContentBuilders.h"
#include "game/levels/RVN_LevelTable.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

#include <gtest/gtest.h>

namespace {

// Builds the sprite and text rows of a level's layers into fresh layers of a real
// game, whose factory has built the collision actors.
class ContentBuilders : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creating the game needs a display, so without one every fixture test is skipped before
        // anything is made.
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        factory = QEL_NEW MyLevelFactory();
        game = QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0);
        // The level is kept only so it lives as long as the layers built from its content.
        level = factory->CreateLevel(0);
    }
    void TearDown() override
    {
        // Layers are unloaded and dropped while the level and game they were built against are
        // still held, and only then are those two released.
        for (const Core::SmartPointer<Zorvex::Layer>& layer : layers) {
            layer->Unload();
        }
        layers.clear();
        level = nullptr;
        game = nullptr;
    }

    // Each call adds a fresh layer, kept in layers until TearDown, so a test can build several and
    // hold references to all of them.
    Zorvex::Layer& BuildLayer(std::size_t level, std::size_t layerIndex)
    {
        layers.emplace_back(QEL_NEW Zorvex::Layer(0.0f));
        Zorvex::Layer& layer = *layers.back();
        // Only layer index 0 is built as HUD content, which is why the main-menu checks see
        // IsHUDObject true on layer 0 and false on layer 1.
        const bool hud = layerIndex == 0;
        for (const ContentRow& row : GetLayerContent(level, layerIndex)) {
            if (const auto* sprite = std::get_if<SpriteRow>(&row)) {
                // Each sprite gets the factory's collision actor named by its row; streaming the
                // row name makes a failed build report which row it was.
                EXPECT_NE(BuildSprite(*sprite, layer, hud, factory->GetCollisionActor(sprite->actor)), nullptr)
                    << sprite->name;
            } else if (const auto* text = std::get_if<TextRow>(&row)) {
                EXPECT_NE(BuildText(*text, layer, hud), nullptr) << text->name;
            }
        }
        return layer;
    }

    MyLevelFactory* factory = nullptr;
    Core::SmartPointer<Zorvex::Game> game;
    Core::SmartPointer<Zorvex::Level> level;
    std::vector<Core::SmartPointer<Zorvex::Layer>> layers;
};

TEST(SpriteClasses, EveryClassOfTheContentIsKnown)
{
    for (std::size_t level = 0; level < kLevelCount; ++level) {
        for (std::size_t layer = 0; layer < kLayersPerLevel; ++layer) {
            for (const ContentRow& row : GetLayerContent(level, layer)) {
                if (const auto* sprite = std::get_if<SpriteRow>(&row)) {
                    // An empty argument list is enough here; the test only needs the class name to
                    // resolve and round-trip through GetClassName.
                    Core::SmartPointer<Zorvex::Sprite> made(MakeSpriteOfClass(sprite->className, {}));
                    ASSERT_NE(made.Get(), nullptr) << sprite->className;
                    EXPECT_EQ(std::string_view(made->GetClassName()), sprite->className);
                }
            }
        }
    }
    EXPECT_EQ(MakeSpriteOfClass("NoSuchClass", {}), nullptr);
}

TEST_F(ContentBuilders, MainMenuSpritesGetTheirClassesBodiesAndPlayback)
{
    Zorvex::Layer& hud = BuildLayer(3, 0);
    Zorvex::Layer& world = BuildLayer(3, 1);

    auto* mute = hud.FindObjectByName<MuteButton>("muteButton");
    ASSERT_NE(mute, nullptr);
    EXPECT_FALSE(mute->IsPlaying());
    EXPECT_FALSE(mute->GetLoop());
    EXPECT_EQ(mute->GetScaleX(), 0.5f);
    EXPECT_TRUE(mute->IsHUDObject());
    EXPECT_EQ(mute->GetCollisionActorIndex(), 7);
    EXPECT_EQ(mute->GetFrameWidth(0), 64);

    auto* title = hud.FindObjectByName<PhasingClass>("title_left");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(title->GetCollisionObject(), nullptr);
    EXPECT_EQ(title->GetCollisionObject()->GetCollisionType(), 1);
    EXPECT_TRUE(title->GetCollisionObject()->GetUpdateOnIdle());
    EXPECT_EQ(title->GetPositionX(), -140.0f);

    auto* start = hud.FindObjectByName<GameButton>("startButton");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->GetFrameWidth(0), 156);
    EXPECT_EQ(start->GetFramesCount(0), 40);
    EXPECT_EQ(start->GetAnimationSpeed(), 12.0f);
    EXPECT_EQ(start->GetCurrentAnimationName(), "STARTBUTTON");
    EXPECT_EQ(start->GetCollisionObject()->GetCollisionType(), 0);
    EXPECT_FALSE(start->GetCollisionObject()->GetUpdateOnIdle());

    auto* credits = world.FindObjectByName<CreditsButton>("creditsButton");
    ASSERT_NE(credits, nullptr);
    EXPECT_FALSE(credits->IsHUDObject());
    Math::Vector2D velocity;
    ASSERT_TRUE(credits->GetVelocity(velocity));
    EXPECT_NEAR(velocity.x, 15.0f, 1e-4f);
    EXPECT_NEAR(velocity.y, 15.0f, 1e-4f);
    EXPECT_EQ(credits->GetZOrder(), 1.0f);
}

TEST_F(ContentBuilders, TextsTakeTheirWordsOpacityAndVisibility)
{
    Zorvex::Layer& scores = BuildLayer(6, 0);
    auto* hint = scores.FindObjectByName<Zorvex::Text>("text0");
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetText(), "the secret lies within the dididado vod...");
    EXPECT_EQ(hint->GetOpacity(), 0.2f);
    EXPECT_TRUE(hint->IsHUDObject());

    Zorvex::Layer& credits = BuildLayer(7, 1);
    auto* closing = credits.FindObjectByName<Zorvex::Text>("text2");
    ASSERT_NE(closing, nullptr);
    EXPECT_FALSE(closing->GetVisible());
    EXPECT_FALSE(closing->IsHUDObject());
    EXPECT_EQ(closing->GetZOrder(), 0.1f);
}

} // namespace
