// The scene benchmark's sprite, text and particle scenes drawn for a few frames and
// compared with reference frames (tests/support/ReferenceFrames.h).

#include "bench/scene/SceneBenchScenes.h"
#include "bench/scene/SceneBenchStage.h"
#include "tests/support/ReferenceFrames.h"
#include "tests/support/RendererFixture.h"

#include <GL/gl.h>

#include <memory>

namespace ReferenceFrameTests {
namespace {

constexpr int kFrames = 3;

class SceneReferenceFrame : public TestSupport::RendererFixture<SceneBench::kWidth, SceneBench::kHeight> {
protected:
    void SetUp() override
    {
        RendererFixture::SetUp();
        if (!IsSkipped()) {
            resources_ = std::make_unique<SceneBench::Resources>();
        }
    }
    void TearDown() override
    {
        resources_.reset();
        RendererFixture::TearDown();
    }

    // The scene of that many items drawn for kFrames frames, the last one compared.
    template <class Scene>
    void ExpectFrames(const char* name, int count)
    {
        SceneBench::Stage stage(GetRenderer());
        Scene scene(stage, *resources_, count);
        for (int frame = 0; frame < kFrames; ++frame) {
            scene.Move(frame);
            stage.Update();
            stage.Draw();
        }
        glFinish();
        TestSupport::ExpectReferenceFrame(GetRenderer(), name, kWidth, kHeight);
    }

private:
    std::unique_ptr<SceneBench::Resources> resources_;
};

TEST_F(SceneReferenceFrame, Sprites)
{
    ExpectFrames<SceneBench::SpriteScene>("scene_sprites_500", 500);
}

TEST_F(SceneReferenceFrame, Glyphs)
{
    ExpectFrames<SceneBench::TextScene>("scene_glyphs_1000", 1000);
}

TEST_F(SceneReferenceFrame, Particles)
{
    ExpectFrames<SceneBench::ParticleScene>("scene_particles_1000", 1000);
}

} // namespace
} // namespace ReferenceFrameTests
