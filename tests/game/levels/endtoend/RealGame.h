#pragma once

// The real game in its own window, played frame by frame with real X input (the XTest
// extension, as xdotool sends it): the input reaches the game through the window
// system and the game's own polling, as a player's would. Every frame is 1/60 s long
// whatever the machine's speed, so a run is judged by its frames, never by the clock;
// each input is waited for until it has reached the game's side of the window system,
// so the next frame polls it however slowly a busy machine delivers it.
//
// Run on an X server of its own (tests/game/RealGameEndToEnd.sh), by default of the
// window's size, so that a world point maps to one pixel whatever the full-screen switch
// does; the full-screen runs choose other screens and map points to them themselves.

#include "game/RVN_MyGame.h"
#include "core/Math_Vector2D.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

// Xlib's display; its header stays out of the tests, whose names (None, Always) its
// macros would replace.
struct _XDisplay;

namespace EndToEnd {

// The pointer, the buttons and the keys of the X server, moved by XTest requests.
class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput&) = delete;
    XInput& operator=(const XInput&) = delete;

    bool IsReady();
    void MoveTo(int x, int y);
    void SetButton(int button, bool down);
    // The key of that X key symbol (XK_Escape, XK_b, ...).
    void SetKey(unsigned long keySymbol, bool down);
    // Taps the keys one after the other, the X server spacing the presses by the gap.
    void Type(const std::vector<unsigned long>& keySymbols, unsigned long gapMilliseconds);
    // The screen's size in pixels.
    int GetScreenWidth() const;
    int GetScreenHeight() const;

private:
    _XDisplay* display_;
};

inline constexpr float kFrameTime = 1.0f / 60.0f;
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 3;

// A key as X sends it and as the game's window system reads it.
struct Key {
    unsigned long symbol;
    SDL_Keycode sdlKey;
};

// The name of the game's current level, empty before the first.
std::string LevelName(const MyGame& game);

class RealGameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One pass of the program's main loop, 1/60 s long once the first level exists;
    // false once the game has asked to end.
    bool RunFrame();
    // A pass that must not end the game.
    void Frame() { ASSERT_TRUE(RunFrame()); }

    // The pointer on a world point of the screen (centre 0, 0; y up).
    void PointAt(const Math::Vector2D& point);
    // A click: the button goes down for one frame and up for the next.
    void Click(int button);
    // A key tap: down for one frame, up for the next.
    void Tap(const Key& key);
    // The keys tapped 12 ms apart, as a quick typist or an input tool's default types
    // them, all arrived before the next frame: several fall within one frame.
    void TypeQuickly(const std::vector<Key>& keys);
    // The pointer on the game button of that name in the level now, a frame to see it
    // there, and a left click.
    void ClickButton(const char* name);

    // Frames until the level of that name is current; false after the limit.
    bool RunUntilLevel(const char* name, int limit);
    // The intro logos are skipped by clicks until the main menu shows.
    void ReachTheMainMenu();

    XInput input;
    Core::SmartPointer<MyGame> game;
    int frames = 0;

private:
    void SetButton(int button, bool down);
    void SetKey(const Key& key, bool down);
    void ReleaseButtons();

    // A quit message taken by the pump while waiting for input.
    bool quitSeen_ = false;
};

} // namespace EndToEnd
