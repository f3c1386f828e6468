#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "tests/game/levels/GameLevelFixture.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

// The avatar under the real pointer of the real game: whole frames, each after the
// window system's messages are pumped, as the program's loop does. The screen is
// 800 x 600: a world point (x, y) is the window pixel (x + 400, 299 - y) counted from
// the top.
namespace {

constexpr int kFrameBound = 600;

class PointerPlay : public GameLevels::GameLevelTest {
protected:
    void SetUp() override
    {
        GameLevelTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        game->GetMouse()->SetPosition(500, 200); // world (100, -100)
        EnterLevel("Game");
        director = Zorvex::FindObjectByName<Mastermind>("mastermind");
        player = Zorvex::FindObjectByName<MorphingOne>("morphingone");
        ASSERT_NE(director, nullptr);
        ASSERT_NE(player, nullptr);
        for (int frame = 0; frame < kFrameBound && !director->IsStarted(); ++frame) {
            Frame();
        }
        ASSERT_TRUE(director->IsStarted());
        Frame();
    }

    void Frame()
    {
        PAL::PumpMessages();
        Step();
    }

    // Frames until the avatar stands at the world point; false when it never does.
    bool FramesUntilAvatarAt(float x, float y)
    {
        for (int frame = 0; frame < kFrameBound; ++frame) {
            Frame();
            if (player->GetPosition() == Math::Vector2D(x, y)) {
                return true;
            }
        }
        return false;
    }

    // A right click, press and release, handed to the window system at the world point
    // within one frame, as a quick click comes.
    void PushRightClick(const Math::Vector2D& at)
    {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event event{};
            event.type = type;
            event.button.windowID = SDL_GetWindowID(game->GetWindow().GetHandle());
            event.button.button = SDL_BUTTON_RIGHT;
            event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            event.button.x = static_cast<Sint32>(at.x) + 400;
            event.button.y = 299 - static_cast<Sint32>(at.y);
            ASSERT_EQ(SDL_PushEvent(&event), 1);
        }
    }

    Mastermind* director = nullptr;
    MorphingOne* player = nullptr;
};

// The pointer may move on before the frame reads it: the click counts where it was made.
TEST_F(PointerPlay, ARightClickOnTheAvatarResumesEveryTime)
{
    ASSERT_TRUE(FramesUntilAvatarAt(100, -100));
    for (int click = 0; click < 12; ++click) {
        SCOPED_TRACE(click);
        PushRightClick(player->GetPosition());
        Frame();
        ASSERT_TRUE(director->IsPaused());
        Frame();
        PushRightClick(player->GetPosition());
        game->GetMouse()->SetPosition(500 + 30 * (click % 3 + 1), 200); // gone before the frame
        Frame();
        EXPECT_FALSE(director->IsPaused());
        game->GetMouse()->SetPosition(500, 200);
        ASSERT_TRUE(FramesUntilAvatarAt(100, -100));
    }
}

// xdotool's absolute move warps the pointer, as remote desktops and automation tools
// move it; the avatar follows without a click.
TEST_F(PointerPlay, TheAvatarFollowsAWarpedPointer)
{
    PAL::ClientArea area;
    ASSERT_TRUE(PAL::GetClientArea(game->GetWindow().GetHandle(), area));
    for (const auto& [x, y] : {std::pair{200, 150}, std::pair{-200, -150}}) {
        const std::string warp = "timeout 20 xdotool mousemove --sync " + std::to_string(area.x + x + 400) + " " +
                                 std::to_string(area.y + 299 - y) + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(warp.c_str()), 0) << "xdotool";
        EXPECT_TRUE(FramesUntilAvatarAt(static_cast<float>(x), static_cast<float>(y))) << x << ", " << y;
    }
}

} // namespace
