#pragma once

#include "zorvex/Zorvex_Sprite.h"

namespace Input {
class Mouse;
}

// A sprite of the game's screens that acts as a button: every frame it tests whether
// the pointer lies over its frame rectangle and calls OnMouseEnter, OnRelease and
// OnPress (in that order) while it does, OnMouseLeave while it does not. A release of
// the left button over it sets the clicked flag, whatever the press began on; the
// screen flow reads the flag by the button's name. The flag is never cleared.
//
// The hover frames of the menu buttons (EnterHoverFrames, LeaveHoverFrames) assume
// their animation: frames 0 to 8 at rest, 9 to 29 hovering, 30 on leaving.
class GameButton : public Zorvex::Sprite {
public:
    GameButton() = default;
    explicit GameButton(const Animations& animations) : Sprite(animations) {}
    // A copy starts unclicked, as every button does.
    GameButton(const GameButton& source) : Sprite(source) {}

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "GameButton"; }
    std::uint32_t GetSize() const override { return sizeof(GameButton); }
    // No script start runs.
    void OnStart() override {}
    // The pointer test and the four reactions; the sprite's own update does not run.
    void Update(float dt) override;

    // The pointer (window pixels, y from the bottom, taken from the window's centre)
    // lies over the frame of animation 0 centred on the sprite: the left and bottom
    // edges are outside, the right and top edges inside. False without a running game.
    bool IsMouseOver() const;
    bool IsClicked() const { return clicked_; }

    virtual void OnPress() {}
    // The left button went up over the button: the HUD's cursor is hidden and the
    // button clicked.
    virtual void OnRelease();
    virtual void OnMouseEnter() {}
    virtual void OnMouseLeave() {}

protected:
    // Whether the hover frames come with the level's "buttonIn" and "buttonOut".
    enum class HoverSounds { Played, Silent };

    // The running game's mouse, or null.
    static Input::Mouse* GetGameMouse();
    // Pointer over the button: from the last hover frame back into the loop (29 to 19),
    // or from rest into the hover stretch (frame 9), with the current level's sound
    // "buttonIn" played from its start when the sounds are played.
    void EnterHoverFrames(HoverSounds sounds);
    // Pointer gone: from the first hover frame back to rest (9 to 0) silently, or from
    // the middle of the hover stretch (20 to 28) on to the leaving frames (30), with
    // "buttonOut" when the sounds are played. A level without these sounds hovers
    // silently.
    void LeaveHoverFrames(HoverSounds sounds);
    // For buttons whose flag means "pressed" and is cleared again.
    void SetClicked(bool clicked) { clicked_ = clicked; }

private:
    bool clicked_ = false;
};
