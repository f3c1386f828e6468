/*
 * Runs the game through every level and checks what it builds against the content tables and the
 * resource files, then checks the Help level's objects once play starts. LevelTour uses
 * GameLevelTest's game and Step. For each level it counts the built objects, compares each layer's
 * static collision shapes with what ReadStaticCollisionFile returns, and rejects any loaded
 * texture that matches the missing-image pattern. HelpLevel uses HelpPlayTest's Find and Frame. It
 * reads the HUD before the first frame and the layers after it.
 */
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Layer.h"
#include "game/levels/RVN_LevelContent.h"
#include "game/levels/RVN_LevelTable.h"
#include "pal/PAL_Path.h"
#include "renderer/Renderer_ITexture.h"
#include "renderer/Renderer_TextureManager.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "tests/game/levels/HelpPlayFixture.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Text.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_StaticCollisionFile.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using LevelTour = GameLevels::GameLevelTest;

// The texture cache's stand-in for an image that does not load: 256 x 256 grey, the
// pixel in row i, column j being i XOR j.
bool IsMissingImagePattern(const Renderer::ITexture& texture)
{
    // Any texture that is not 256 by 256 returns false at once, so it never counts as the pattern.
    constexpr int kSide = 256;
    if (texture.GetWidth() != kSide || texture.GetHeight() != kSide) {
        return false;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide * kSide * 4));
    glBindTexture(GL_TEXTURE_2D, texture.GetID());
    // Reading the pixels back needs a current GL context, which the game's renderer provides.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            const std::uint8_t* pixel = &pixels[static_cast<std::size_t>((row * kSide + column) * 4)];
            const auto grey = static_cast<std::uint8_t>(row ^ column);
            // Only red, green and blue are compared; alpha is ignored. For example, the pixel at
            // row 3, column 5 must be grey 6, since 3 XOR 5 is 6.
            if (pixel[0] != grey || pixel[1] != grey || pixel[2] != grey) {
                return false;
            }
        }
    }
    return true;
}

template <class Shape>
std::size_t CountShapes(const std::vector<std::unique_ptr<Shape>>& table)
{
    // A table may hold empty slots, and only non-null shapes are counted.
    return static_cast<std::size_t>(
        std::count_if(table.begin(), table.end(), [](const std::unique_ptr<Shape>& shape) { return shape != nullptr; }));
}

// Every level in turn, as the screens switch to them: its content's objects (the
// skeleton's camera aside), the static shapes of its three collision files, whole
// images for everything it shows, and the 34 collision actors.
TEST_F(LevelTour, EveryLevelBuildsItsObjectsFromWholeResources)
{
    constexpr std::array<int, kLevelCount> kObjects = {2, 2, 2, 20, 45, 17, 11, 12, 43, 9};
    // The sum checks the array itself, so an edited entry must keep the total at 163 or change it
    // too.
    EXPECT_EQ(std::accumulate(kObjects.begin(), kObjects.end(), 0), 163);
    for (std::uint32_t index = 0; index < kLevelCount; ++index) {
        game->GoToLevel(index);
        Step();
        Zorvex::Level* level = game->GetCurrentLevel();
        ASSERT_NE(level, nullptr);
        SCOPED_TRACE(level->GetName().ToStd());
        // The camera is one object in one layer, so starting at -1 leaves it out of the count.
        int objects = -1; // the camera
        for (std::uint32_t layer = 0; layer < kLayersPerLevel; ++layer) {
            objects += level->GetLayer(layer)->GetGameObjectsCount();
            // The path is built with backslashes, and PAL::ToNativePath converts it before the
            // file is tested.
            const Core::String file = game->GetDirectory() + "\\Resources\\Layers Collisions\\level" +
                                      Core::String::FromInt(static_cast<std::int32_t>(index)) + "_layer" +
                                      Core::String::FromInt(static_cast<std::int32_t>(layer)) + ".txt";
            ASSERT_TRUE(std::filesystem::is_regular_file(PAL::ToNativePath(file.c_str()))) << file.c_str();
            const Zorvex::StaticCollisionContents contents = Zorvex::ReadStaticCollisionFile(file, true);
            const Collision2D::CollisionLayer& shapes = *level->GetLayer(layer)->GetLayerCollision();
            // The layer must hold as many non-null segments and circles as the file lists.
            EXPECT_EQ(CountShapes(shapes.GetLineSegments()), contents.segments.size()) << layer;
            EXPECT_EQ(CountShapes(shapes.GetCircles()), contents.circles.size()) << layer;
        }
        EXPECT_EQ(objects, kObjects[index]);
        EXPECT_EQ(game->GetCollisionAssets().size(), 34u);
        // This checks every texture the manager holds at this point, not only those the current
        // level loaded.
        for (const Core::SmartPointer<Renderer::ITexture>& texture : Renderer::GetTextureManager()->HoldAll()) {
            EXPECT_FALSE(IsMissingImagePattern(*texture)) << texture->GetFileName().c_str();
        }
    }
    // The main menu's walls prove the files are read, not only found.
    game->GoToLevel(3);
    Step();
    // Four segments show that the file's shapes reached the layer.
    EXPECT_EQ(CountShapes(game->GetCurrentLevel()->GetLayer(1)->GetLayerCollision()->GetLineSegments()), 4u);
}

using HelpLevel = GamePlay::HelpPlayTest;

template <class T>
int CountOfClass(const std::vector<Zorvex::GameObject*>& objects)
{
    // dynamic_cast also matches derived classes, so a tutorial sprite class counts as a Sprite
    // here.
    return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](Zorvex::GameObject* object) {
        return dynamic_cast<T*>(object) != nullptr;
    }));
}

// The Help level as built: its score texts before the director first writes them and
// the HUD objects hidden before the pause button hides itself; then, once every object has started, its three layers with their kinds, the HUD
// flags, the collision groups and the one looping sound.
TEST_F(HelpLevel, IsBuiltAsItsTablesSay)
{
    // Read before any frame runs, so these are the values the content table gave.
    EXPECT_EQ(Find<Zorvex::Text>("HighScore").GetText(), "0000000000");
    EXPECT_EQ(Find<Zorvex::Text>("HighScore2").GetText(), "0000000000");
    std::vector<std::string> hidden;
    // Names come from the HUD table rows, and each is looked up among the built objects.
    for (const ContentRow& row : GetLayerContent(8, 0)) {
        const std::string name(std::visit([](const auto& content) { return content.name; }, row));
        if (!Find<Zorvex::GameObject>(name.c_str()).GetVisible()) {
            hidden.push_back(name);
        }
    }
    EXPECT_EQ(hidden, (std::vector<std::string>{"timer", "PauseText", "countdown1", "countdown2", "pointer"}));
    Frame({});
    Zorvex::Level& level = *game->GetCurrentLevel();
    std::vector<Zorvex::GameObject*> hud;
    level.GetLayer(0)->GetGameObjects(hud);
    ASSERT_EQ(hud.size(), 18u);
    EXPECT_EQ(CountOfClass<Zorvex::Text>(hud), 8);
    EXPECT_EQ(CountOfClass<Zorvex::Sprite>(hud), 10);
    for (Zorvex::GameObject* object : hud) {
        const auto* sprite = dynamic_cast<Zorvex::Sprite*>(object);
        const auto* text = dynamic_cast<Zorvex::Text*>(object);
        // An object that is not a sprite is taken to be text. The counts of 8 texts and 10 sprites
        // above cover all 18 objects.
        EXPECT_TRUE(sprite != nullptr ? sprite->IsHUDObject() : text->IsHUDObject()) << object->GetName().c_str();
    }

    std::vector<Zorvex::GameObject*> world;
    level.GetLayer(1)->GetGameObjects(world);
    ASSERT_EQ(world.size(), 25u);
    EXPECT_EQ(CountOfClass<Zorvex::Sound>(world), 15);
    EXPECT_EQ(CountOfClass<Zorvex::Sprite>(world), 7);
    EXPECT_EQ(CountOfClass<Zorvex::ParticleSystem>(world), 3);
    for (Zorvex::GameObject* object : world) {
        if (const auto* sound = dynamic_cast<Zorvex::Sound*>(object)) {
            EXPECT_EQ(sound->GetLooping(), sound->GetName() == "almostFever") << sound->GetName().c_str();
        }
        // Only objects that have a collision body are checked; the rest are skipped.
        if (const Collision2D::DynamicObject* body = object->GetCollisionObject()) {
            const bool bullet = object->GetName() == "masterdot";
            // Group 0 is open to every body except the bullet, and group 1 only to the bullet.
            EXPECT_EQ(body->GetCanCollid(0), !bullet) << object->GetName().c_str();
            EXPECT_EQ(body->GetCanCollid(1), bullet) << object->GetName().c_str();
            EXPECT_EQ(body->GetZCollision(), object->GetName() == "morphingone" ? 1 : 0) << object->GetName().c_str();
        }
    }
    const auto& bullet = Find<HelpBullet>("masterdot");
    // The bullet has two animations and starts on the one named DOT.
    EXPECT_EQ(bullet.GetAnimationsCount(), 2);
    EXPECT_EQ(bullet.GetCurrentAnimationName(), "DOT");

    std::vector<Zorvex::GameObject*> back;
    level.GetLayer(2)->GetGameObjects(back);
    // Layer 2 holds only the camera, named camera0.
    ASSERT_EQ(back.size(), 1u);
    EXPECT_NE(dynamic_cast<Zorvex::Camera*>(back.front()), nullptr);
    EXPECT_EQ(back.front()->GetName(), "camera0");
}

} // namespace
