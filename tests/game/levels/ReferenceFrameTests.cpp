// Reference frames of whole games (tests/support/ReferenceFrames.h): the main-menu, Help
// and Game levels of the real game after a fixed number of frames with a fixed seed,
// and the framework benchmark's level of 300 bouncing sprites.

#include "bench/framework/FrameworkBenchLevel.h"
#include "gui/Gui_HUD.h"
#include "renderer/Renderer_IRenderer.h"
#include "tests/game/levels/GameLevelFixture.h"
#include "tests/support/ReferenceFrames.h"
#include "tests/support/RendererFixture.h"

#include <GL/gl.h>

namespace ReferenceFrameTests {
namespace {

using GameReferenceFrame = GameLevels::GameLevelTest;

struct LevelFrame {
    const char* level;
    int frames;
    const char* fixture;
};

// The Game level's frame shows its HUD: the score and lives texts over their panels.
TEST_F(GameReferenceFrame, LevelsAfterAFixedNumberOfFrames)
{
    const LevelFrame levels[] = {
        {"MainMenu", 30, "level_main_menu"},
        {"Help", 30, "level_help"},
        {"Game", 60, "level_game"},
    };
    for (const LevelFrame& frame : levels) {
        SCOPED_TRACE(frame.level);
        EnterLevel(frame.level);
        Step(frame.frames);
        glFinish();
        TestSupport::ExpectReferenceFrame(*game->GetRenderer(), frame.fixture, 800, 600);
    }
}

TEST(FrameworkReferenceFrame, ThreeHundredSprites)
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    FrameworkBench::WriteResources();
    Core::SmartPointer<FrameworkBench::BenchGame> game(QEL_NEW FrameworkBench::BenchGame(300));
    game->GetHUD()->SetCursorVisible(false);
    // The first Update makes the level; the frames after it draw it.
    game->Update();
    for (int frame = 0; frame < 10; ++frame) {
        game->UpdateFrame(1.0f / 60.0f);
    }
    glFinish();
    TestSupport::ExpectReferenceFrame(*game->GetRenderer(), "framework_sprites_300", 800, 600);
    game->Exit();
}

} // namespace
} // namespace ReferenceFrameTests
