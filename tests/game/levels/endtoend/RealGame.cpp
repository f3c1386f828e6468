/*
 * Drives the real game from outside, through the X server's XTest extension, and runs it one frame
 * at a time. XInput fakes pointer motion, buttons and keys on a display connection of its own.
 * RealGameTest's helpers then wait until the game's own view of that input has caught up (cursor
 * state, SDL keyboard state, counted key releases), so the next Frame sees it. RunFrame stops for
 * good once quitSeen_ is set.
 */
#include "tests/game/levels/endtoend/RealGame.h"

#include "game/RVN_GameButton.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "pal/PAL_MessagePump.h"
#include "pal/PAL_Mouse.h"
#include "tests/support/EventWait.h"
#include "tests/support/RendererFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <algorithm>

// Last: Xlib's macros (None, Always) would replace names in the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace EndToEnd {

namespace {

// xdotool's default gap between typed keys.
constexpr unsigned long kQuickTypingGap = 12;

// Counts the key releases as the window system's messages reach the game.
int SDLCALL CountKeyRelease(void* count, SDL_Event* event)
{
    // Only releases are counted, so each typed key counts once; SDL ignores an event watch's
    // return value.
    if (event->type == SDL_KEYUP) {
        ++*static_cast<int*>(count);
    }
    return 1;
}

} // namespace

XInput::XInput() : display_(XOpenDisplay(nullptr)) {}

XInput::~XInput()
{
    if (display_ != nullptr) {
        XCloseDisplay(display_);
    }
}

bool XInput::IsReady()
{
    int unused = 0;
    // The extension's version and event numbers are not needed, so one variable takes all four
    // outputs.
    return display_ != nullptr && XTestQueryExtension(display_, &unused, &unused, &unused, &unused);
}

void XInput::MoveTo(int x, int y)
{
    XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
    // XSync waits until the server has handled the fake event, so the caller's wait starts after
    // it.
    XSync(display_, False);
}

void XInput::SetButton(int button, bool down)
{
    XTestFakeButtonEvent(display_, static_cast<unsigned>(button), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XInput::SetKey(unsigned long keySymbol, bool down)
{
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, keySymbol), down ? True : False, CurrentTime);
    XSync(display_, False);
}

void XInput::Type(const std::vector<unsigned long>& keySymbols, unsigned long gapMilliseconds)
{
    const unsigned long halfGap = gapMilliseconds / 2;
    for (const unsigned long symbol : keySymbols) {
        const unsigned int keycode = XKeysymToKeycode(display_, symbol);
        // The last argument is a delay in milliseconds before the server plays the event. Half the
        // gap before the press and half before the release spaces the keys by the gap: 12 gives 6
        // and 6.
        XTestFakeKeyEvent(display_, keycode, True, halfGap);
        XTestFakeKeyEvent(display_, keycode, False, halfGap);
    }
    XSync(display_, False);
}

int XInput::GetScreenWidth() const
{
    return DisplayWidth(display_, DefaultScreen(display_));
}

int XInput::GetScreenHeight() const
{
    return DisplayHeight(display_, DefaultScreen(display_));
}

std::string LevelName(const MyGame& game)
{
    const Zorvex::Level* level = game.GetCurrentLevel();
    return level != nullptr ? level->GetName().ToStd() : std::string();
}

void RealGameTest::SetUp()
{
    if (!TestSupport::HasDisplay() || !input.IsReady()) {
        GTEST_SKIP() << "needs an X display with the XTest extension";
    }
    Engine::ApplicationSettings settings(800, 600);
    settings.refreshRate = 85;
    settings.fullScreen = false;
    settings.verticalSync = true;
    game = QEL_NEW MyGame(QEL_NEW MyLevelFactory(), settings, 0);
    // The frames have a fixed length (RunFrame) and need not wait for the clock.
    game->SetFixedFrameRate(false);
    game->SetVSync(false);
}

void RealGameTest::TearDown()
{
    ReleaseButtons();
    game = nullptr;
}

bool RealGameTest::RunFrame()
{
    // quitSeen_ is set by a wait that saw the game quit; a false return ends the loop that counts
    // the frames until the game closes.
    if (quitSeen_ || !PAL::PumpMessages()) {
        return false;
    }
    game->BeginFrame();
    // Before a level exists the game takes Update, not a frame of fixed length.
    if (game->GetCurrentLevel() == nullptr) {
        game->Update();
    } else {
        game->UpdateFrame(kFrameTime);
    }
    game->EndFrame();
    ++frames;
    return true;
}

// The point is kept on the screen, where the pointer can reach it.
void RealGameTest::PointAt(const Math::Vector2D& point)
{
    PAL::ClientArea area;
    PAL::GetClientArea(game->GetWindow().GetHandle(), area);
    // The client area's centre is the world origin, with y pointing up. For an area at 100, 50 of
    // 800 x 600, the point 150, 100 gives x = 100 + 400 + 150 = 650 and y = 50 + 300 - 1 - 100 =
    // 249.
    const int x = std::clamp(area.x + area.width / 2 + static_cast<int>(point.x), 0, input.GetScreenWidth() - 1);
    const int y = std::clamp(area.y + area.height / 2 - 1 - static_cast<int>(point.y), 0, input.GetScreenHeight() - 1);
    input.MoveTo(x, y);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            const PAL::CursorState cursor = PAL::GetCursorState();
            return cursor.x == x && cursor.y == y;
        },
        &quitSeen_))
        << "the pointer did not reach " << x << " " << y;
}

void RealGameTest::SetButton(int button, bool down)
{
    input.SetButton(button, down);
    ASSERT_TRUE(TestSupport::WaitUntil(
        [&] {
            const PAL::CursorState cursor = PAL::GetCursorState();
            return (button == kLeftButton ? cursor.left : cursor.right) == down;
        },
        &quitSeen_))
        << "button " << button << " did not reach the game";
}

void RealGameTest::SetKey(const Key& key, bool down)
{
    input.SetKey(key.symbol, down);
    const SDL_Scancode scancode = SDL_GetScancodeFromKey(key.sdlKey);
    ASSERT_TRUE(TestSupport::WaitUntil([&] { return (SDL_GetKeyboardState(nullptr)[scancode] != 0) == down; },
                                       &quitSeen_))
        << "key " << key.symbol << " did not reach the game";
}

void RealGameTest::Click(int button)
{
    SetButton(button, true);
    Frame();
    SetButton(button, false);
    Frame();
}

void RealGameTest::Tap(const Key& key)
{
    SetKey(key, true);
    Frame();
    SetKey(key, false);
    Frame();
}

void RealGameTest::TypeQuickly(const std::vector<Key>& keys)
{
    int released = 0;
    // The watch is added before typing so that no release is missed. It is removed before the
    // assertion, which returns early on failure and would otherwise leave the watch holding a dead
    // local.
    SDL_AddEventWatch(CountKeyRelease, &released);
    std::vector<unsigned long> symbols;
    for (const Key& key : keys) {
        symbols.push_back(key.symbol);
    }
    input.Type(symbols, kQuickTypingGap);
    const bool arrived =
        TestSupport::WaitUntil([&] { return released == static_cast<int>(keys.size()); }, &quitSeen_);
    SDL_DelEventWatch(CountKeyRelease, &released);
    ASSERT_TRUE(arrived) << released << " of " << keys.size() << " typed keys reached the game";
}

void RealGameTest::ClickButton(const char* name)
{
    const auto* button = Zorvex::FindObjectByName<GameButton>(name);
    ASSERT_NE(button, nullptr) << "no " << name << " in " << LevelName(*game);
    PointAt(button->GetPosition());
    // One frame lets the game see the pointer over the button before the press.
    Frame();
    Click(kLeftButton);
}

void RealGameTest::ReleaseButtons()
{
    // A test that failed with a button held would otherwise leave it down on the server for the
    // next test.
    if (input.IsReady()) {
        input.SetButton(kLeftButton, false);
        input.SetButton(kRightButton, false);
    }
}

bool RealGameTest::RunUntilLevel(const char* name, int limit)
{
    // The name is checked before each frame, so a level already reached costs no frame.
    for (int frame = 0; frame < limit && LevelName(*game) != name; ++frame) {
        Frame();
    }
    return LevelName(*game) == name;
}

void RealGameTest::ReachTheMainMenu()
{
    Frame();
    // The pointer rests at the centre while clicks carry the game through the intro screens. The
    // loop stops at 2000 frames counted from the test's start, each pass taking three.
    PointAt({0.0f, 0.0f});
    while (LevelName(*game) != "MainMenu" && frames < 2000) {
        Click(kLeftButton);
        Frame();
    }
    ASSERT_EQ(LevelName(*game), "MainMenu");
    Frame();
}

} // namespace EndToEnd
