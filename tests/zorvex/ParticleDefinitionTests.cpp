/*
 * Tests how a ParticleSystem comes back from storage and copies. A system saved with a texture
 * from a subfolder reloads the same-named texture from the particle folder itself, and a
 * hand-written texture name cannot climb out of that folder. A clone shares the texture but owns
 * its drawable, emitter and particle records. Visibility depends on a viewport's camera. The
 * fixture writes two same-named PNGs of different sizes before each test and deletes the folder
 * afterwards, so the loaded size shows which file was found.
 */
#include "tests/zorvex/GameFixture.h"

#include "core/Core_MemoryFile.h"
#include "core/Math_Random.h"
#include "pal/PAL_Path.h"
#include "tests/support/ImageFiles.h"
#include "tests/support/RendererFixture.h"
#include "tests/zorvex/TestLevels.h"
#include "zorvex/Zorvex_Camera.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"

#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace ZorvexTests {
namespace {

using Zorvex::ParticleSystem;

// Particle textures in the game's "Resources\ParticleSystems" folder: a 32 x 16
// "Spark.png" directly in it and a 64 x 64 one of the same name in "Sub".
class ParticleDefinitionTests : public GameFixture {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The subfolder must exist before its PNG can be written.
        std::filesystem::create_directories(Folder() / "Sub");
        WritePng(Folder() / "Spark.png", 32, 16);
        WritePng(Folder() / "Sub" / "Spark.png", 64, 64);
    }

    void TearDown() override { std::filesystem::remove_all(Folder()); }

    static std::filesystem::path Folder()
    {
        // Built from the executable directory, while EnginePath starts from the game directory.
        // The tests rely on both naming the same folder.
        return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "ParticleSystems";
    }

    static void WritePng(const std::filesystem::path& path, std::int32_t width, std::int32_t height)
    {
        // Every pixel is opaque white; only the width and height matter to the tests.
        const std::vector<std::uint8_t> png =
            TestSupport::EncodePng(TestSupport::MakeImage(width, height, [](std::int32_t, std::int32_t) {
                return Renderer::PixelRGBA{255, 255, 255, 255};
            }));
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    Core::String EnginePath(const char* relative)
    {
        // Uses backslash separators, the form the engine's texture names are compared in below.
        return GetGame().GetDirectory() + "\\Resources\\ParticleSystems\\" + relative;
    }
};

TEST_F(ParticleDefinitionTests, ATextureInASubfolderIsFoundAgainDirectlyInTheParticleFolder)
{
    Core::SmartPointer<ParticleSystem> source(
        QEL_NEW ParticleSystem(EnginePath("Sub\\Spark.png"), 3, 128.0f, Math::Vector2D(0, -1)));
    // Guards the premise: the source really loaded the 64 x 64 file from "Sub".
    ASSERT_EQ(source->GetDrawable()->GetTexture()->GetWidth(), 64);
    source->SetHUDObject(true);
    source->SetDstBlendFactor(1);
    source->SetVisible(false);
    Core::MemoryFile file;
    file.WriteObject(source);
    Core::SmartPointer<ParticleSystem> loaded;
    ASSERT_TRUE(file.ReadObject(loaded));
    const Core::SmartPointer<Renderer::ITexture>& texture = loaded->GetDrawable()->GetTexture();
    // After loading, the name points directly into the particle folder, and 32 x 16 proves that
    // the top-level file was read.
    EXPECT_EQ(texture->GetFileName(), EnginePath("Spark.png"));
    EXPECT_EQ(texture->GetWidth(), 32);
    EXPECT_EQ(texture->GetHeight(), 16);
    EXPECT_TRUE(loaded->IsHUDObject());
    EXPECT_EQ(loaded->GetDstBlendFactor(), 1);
    EXPECT_EQ(loaded->GetBoundingSize(), 128.0f);
    EXPECT_FALSE(loaded->GetDrawable()->GetVisible());
    // The loaded node's first child is the loaded drawable itself, so the scene graph was rebuilt
    // and not left empty.
    EXPECT_EQ(loaded->GetNode()->GetChild(0).Get(), loaded->GetDrawable().Get());
}

TEST_F(ParticleDefinitionTests, ASavedTextureNameCannotLeaveTheParticleFolder)
{
    // Three escapes are tried: a backslash path, a slash path and a bare parent name.
    for (const char* savedName : {"..\\..\\Secret.png", "../../etc/passwd", ".."}) {
        Core::SmartPointer<ParticleSystem> source(QEL_NEW ParticleSystem(EnginePath("Spark.png"), 1, 8.0f, {}));
        Core::MemoryFile file;
        // Only the GameObject part is saved normally. The particle fields are then written by
        // hand, in the order Load reads them, so that any texture name can be placed in the
        // record.
        source->Zorvex::GameObject::Save(file);
        file << Core::String(savedName) << std::int32_t{0} << 8.0f << std::int32_t{6} << std::int32_t{7} << false
             << true;
        Zorvex::ParticleSystemBase loaded;
        loaded.Load(file);
        EXPECT_FALSE(file.HasError()) << savedName;
        const Core::String path = loaded.GetDrawable()->GetTexture()->GetFileName();
        // An rfind at position 0 is a prefix test: the path must start with the particle folder.
        EXPECT_EQ(path.ToStd().rfind(EnginePath("").ToStd(), 0), 0U) << savedName;
        EXPECT_EQ(path.ToStd().find(".."), std::string::npos) << savedName;
    }
}

TEST_F(ParticleDefinitionTests, ACloneSharesTheTextureAndDrawsTheSameParticlesThenGoesItsOwnWay)
{
    Core::SmartPointer<ParticleSystem> source(
        QEL_NEW ParticleSystem(EnginePath("Spark.png"), 4, 64.0f, Math::Vector2D(0, -10)));
    source->SetParticleSpeed(5.0f, 10.0f);
    // A fixed seed makes the update, and so the particle records compared below, reproducible.
    Math::SetRandomSeed(11);
    // One update before cloning gives the particles values worth comparing.
    source->InternalUpdate(0.25f);
    Core::SmartPointer<ParticleSystem> clone(static_cast<ParticleSystem*>(source->Clone()));
    ASSERT_NE(clone->GetDrawable().Get(), source->GetDrawable().Get());
    EXPECT_EQ(clone->GetDrawable()->GetTexture().Get(), source->GetDrawable()->GetTexture().Get());
    EXPECT_EQ(clone->GetNode()->GetChild(0).Get(), clone->GetDrawable().Get());
    EXPECT_NE(clone->GetEmitter(), source->GetEmitter());
    const auto sameRecord = [&](std::int32_t i) {
        const Engine::ParticleSystem::Particle& a = source->GetParticleRecords()[i];
        const Engine::ParticleSystem::Particle& b = clone->GetParticleRecords()[i];
        return a.x == b.x && a.y == b.y && a.sizeX == b.sizeX && a.angle == b.angle && a.a == b.a;
    };
    for (std::int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(sameRecord(i)) << i;
    }
    const float sourceY = source->GetParticleRecords()[0].y;
    // Updating only the clone must leave the source's first particle where it was, so the two
    // records are separate.
    clone->InternalUpdate(0.25f);
    EXPECT_EQ(source->GetParticleRecords()[0].y, sourceY);
    EXPECT_NE(clone->GetParticleRecords()[0].y, sourceY);
}

// A level of two layers: systems "near" at x 0 and "far" at x 5000 at depth 0, and the
// camera at the game's depth above them; viewport 0 sees through the camera, viewport
// 1 has none.
TEST(ParticleViewportTests, ASystemIsInAViewportWhoseCameraSeesItsCullingBox)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    // The factory gets one level name, and its builder returns a fresh level with two layers and
    // two viewports.
    auto* factory = QEL_NEW BuilderLevelFactory({"particles"}, [](std::int32_t) {
        auto* level = QEL_NEW Zorvex::Level();
        auto* systems = QEL_NEW Zorvex::Layer(0.0f);
        auto* above = QEL_NEW Zorvex::Layer(724.264f);
        level->AddLayer(systems);
        level->AddLayer(above);
        for (const auto& [name, x] : {std::pair{"near", 0.0f}, std::pair{"far", 5000.0f}}) {
            auto* system = QEL_NEW ParticleSystem("", 4, 64.0f, Math::Vector2D());
            system->SetName(name);
            system->SetPosition(x, 0.0f);
            systems->AddGameObject(system);
        }
        auto* camera = QEL_NEW Zorvex::Camera(45.0f);
        above->AddGameObject(camera);
        auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
        viewport->SetCamera(camera);
        level->AddViewport(viewport);
        level->AddViewport(QEL_NEW Zorvex::Viewport(0, 0, 800, 600));
        return level;
    });
    Core::SmartPointer<Zorvex::Game> game(QEL_NEW Zorvex::Game(factory, Engine::ApplicationSettings(800, 600), 0));
    game->Update();
    game->Update();
    const Zorvex::Layer& layer = *game->GetCurrentLevel()->GetLayer(0);
    auto* near = dynamic_cast<ParticleSystem*>(layer.FindObjectByName("near"));
    auto* far = dynamic_cast<ParticleSystem*>(layer.FindObjectByName("far"));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    EXPECT_TRUE(near->IsInViewportByIndex(0));
    EXPECT_FALSE(far->IsInViewportByIndex(0));
    // Viewport 1 has no camera, so nothing can be seen through it.
    EXPECT_FALSE(near->IsInViewportByIndex(1)) << "a viewport without camera";
    // Index 2 is past the two viewports and gives false rather than failing.
    EXPECT_FALSE(near->IsInViewportByIndex(2)) << "past the level's viewports";
    EXPECT_FALSE(near->IsInViewport(nullptr));
    // A default-made system has no drawable and counts as in no viewport.
    EXPECT_FALSE(ParticleSystem().IsInViewport(game->GetCurrentLevel()->GetViewport(0))) << "no drawable";
}

} // namespace
} // namespace ZorvexTests
