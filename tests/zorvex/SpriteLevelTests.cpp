/*
 * Tests how sprites in a two-layer level answer viewport, lookup-by-id and collision-save queries.
 * The fixture builds the level through a BuilderLevelFactory: layer 0 holds three sprites at x 0,
 * 5000 and 40, and layer 1 holds camera0 and one more sprite; viewport 0 looks through the camera
 * and viewport 1 has none. SetUp skips without a display, then updates the game twice before each
 * test. Tests reach sprites through Named, which searches one layer by name.
 */
#include "collision/Collision_Engine.h"
#include "core/Core_MemoryFile.h"
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/TestLevels.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>

namespace ZorvexTests {
namespace {

using Zorvex::Camera;
using Zorvex::Layer;
using Zorvex::Level;
using Zorvex::Sprite;
using Zorvex::Viewport;

// Depth of the second layer, the one that holds the camera.
constexpr float kCameraDepth = 724.264f;

// A level shaped like the game's: "layer1" at depth 0 with sprites, "layer2" at the
// camera's depth with "camera0" and one more sprite; viewport 0 sees through the
// camera, viewport 1 has none. Sprites have dynamic bodies in their layer's collision
// layer; the game has made the level and drawn it once.
class SpriteLevelTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The game opens a window and renders, so the whole fixture is skipped when no display is
        // available.
        if (!TestSupport::HasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        // The factory's callback builds the level when the game asks for it, so every sprite, the
        // camera and both viewports exist before the first test line runs.
        auto* factory = QEL_NEW BuilderLevelFactory({"sprites"}, [](std::int32_t) {
            auto* level = QEL_NEW Level();
            auto* layer1 = QEL_NEW Layer(0.0f);
            auto* layer2 = QEL_NEW Layer(kCameraDepth);
            level->AddLayer(layer1);
            level->AddLayer(layer2);
            AddSprite(*layer1, "near", 0.0f);
            AddSprite(*layer1, "far", 5000.0f);
            AddSprite(*layer1, "neighbour", 40.0f);
            AddSprite(*layer2, "above", 0.0f);
            auto* camera = QEL_NEW Camera(45.0f);
            camera->SetName("camera0");
            layer2->AddGameObject(camera);
            auto* viewport = QEL_NEW Viewport(0, 0, 800, 600);
            viewport->SetCamera(camera);
            level->AddViewport(viewport);
            level->AddViewport(QEL_NEW Viewport(0, 0, 800, 600));
            return level;
        });
        game = QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0);
        game->Update();
        game->Update();
    }

    static void AddSprite(Layer& layer, const char* name, float x)
    {
        auto* sprite = QEL_NEW Sprite(Core::String("missing.png"));
        sprite->SetName(name);
        sprite->SetPosition(x, 0.0f);
        // Each sprite gets a body in its own layer's collision layer. This is what splits the
        // rectangle and geometric lookups in CollidedObjectsComeBackFromTheirIds.
        sprite->AddCollision(new Collision2D::DynamicObject(), layer.GetCollisionId());
        layer.AddGameObject(sprite);
    }

    Level& CurrentLevel() { return *game->GetCurrentLevel(); }
    Sprite* Named(std::uint32_t layer, const char* name)
    {
        // dynamic_cast yields nullptr when the object found is not a Sprite, so a name that
        // belongs to the camera gives no sprite.
        return dynamic_cast<Sprite*>(CurrentLevel().GetLayer(layer)->FindObjectByName(name));
    }

    Core::SmartPointer<Zorvex::Game> game;
};

TEST_F(SpriteLevelTests, ASpriteIsInAViewportWhoseCameraSeesIt)
{
    Sprite* near = Named(0, "near");
    Sprite* far = Named(0, "far");
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    // The sprite at x 0 lies under the camera; the one at x 5000 lies far outside its view.
    EXPECT_TRUE(near->IsInViewport(0));
    EXPECT_FALSE(far->IsInViewport(0));
    EXPECT_FALSE(near->IsInViewport(1)) << "a viewport without camera";
    EXPECT_FALSE(near->IsInViewport(2)) << "past the level's viewports";
    EXPECT_FALSE(near->IsInViewport(-1));
    EXPECT_FALSE(near->IsInViewport(nullptr));
    EXPECT_FALSE(Sprite().IsInViewport(CurrentLevel().GetViewport(0))) << "no engine sprite";
}

TEST_F(SpriteLevelTests, SpritesAreFoundByIdInAnyLayer)
{
    Sprite* above = Named(1, "above");
    ASSERT_NE(above, nullptr);
    // The sprite in layer 1 is found as readily as one in layer 0.
    EXPECT_EQ(Zorvex::FindSpriteById(above->GetID()), above);
    EXPECT_EQ(Zorvex::FindSpriteById(Named(0, "near")->GetID()), Named(0, "near"));
    const Zorvex::GameObject* camera = CurrentLevel().GetLayer(1)->FindObjectByName("camera0");
    EXPECT_EQ(Zorvex::FindSpriteById(camera->GetID()), nullptr) << "not a sprite";
    EXPECT_EQ(Zorvex::FindSpriteById(9999), nullptr);
}

TEST_F(SpriteLevelTests, CollidedObjectsComeBackFromTheirIds)
{
    Sprite& near = *Named(0, "near");
    Sprite& neighbour = *Named(0, "neighbour");
    Sprite& above = *Named(1, "above");
    Collision2D::CollisionResultPool& pool = *near.GetCollisionResults().GetPool();
    // The pool is reset and then filled by hand with two rectangle hits and two geometric hits,
    // whose ids are those of "above" then "neighbour".
    pool.Reset();
    for (const Sprite* other : {&above, &neighbour}) {
        pool.CurrentRectangleResult().id = other->GetCollisionId();
        pool.NextRectangleResult();
        pool.CurrentDGEO_C().id = other->GetCollisionId();
        pool.NextDGEO_C();
    }
    Core::MemoryFile file;
    near.SaveCollidedObjects(file);
    // Two rectangle ids and two geometric ids at four bytes each make 16 bytes.
    EXPECT_EQ(file.GetSize(), 4u * 4u) << "four ids, no counts";
    for (std::int32_t i = 0; i < 2; ++i) {
        // The owners are cleared so that only LoadCollidedObjects can put them back.
        pool.rectangleResults[static_cast<std::size_t>(i)].owner = nullptr;
        pool.geometricResults[static_cast<std::size_t>(i)].owner = nullptr;
    }

    near.LoadCollidedObjects(file);
    EXPECT_FALSE(file.HasError());
    EXPECT_EQ(pool.rectangleResults[0].owner, &above) << "rectangle hits: any layer";
    EXPECT_EQ(pool.rectangleResults[1].owner, &neighbour);
    // "above" lives in layer 1, so its id is not resolved for a geometric hit of a layer-0 sprite.
    EXPECT_EQ(pool.geometricResults[0].owner, nullptr) << "geometric hits: the sprite's own layer only";
    EXPECT_EQ(pool.geometricResults[1].owner, &neighbour);
}

} // namespace
} // namespace ZorvexTests
