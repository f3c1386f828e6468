#pragma once

#include "zorvex/Zorvex_Sprite.h"

#include <cstdint>

namespace Zorvex {
class Text;
}

// The HUD panels of the game level, each shown in two copies: this sprite and a plain
// sprite of the same image named elsewhere. Only one copy is on the screen, the other
// waits just outside the left edge; when the player comes close to the panel's edge
// of the screen, the panel slides over to the other side (5 per cent of its width per
// frame, 20 frames for the whole way), so it never covers the player.
//
// The shown percentage p says how far it has gone: at 0 the right-hand copy is on the
// screen, at 100 the left-hand one. The side flag says where it is going: false
// right, true left. The panel reads the player "morphingone" (class MorphingOne)
// every frame; without one it keeps its side. Each copy carries a text that
// follows it. The frame time is ignored; the members are not saved.
class SlidingPanel : public Zorvex::Sprite {
public:
    SlidingPanel() = default;
    explicit SlidingPanel(const Animations& animations) : Sprite(animations) {}
    SlidingPanel(const SlidingPanel& source) = default;

    // Where the panel is going: true to the left.
    bool GetSide() const { return side_; }
    std::int32_t GetShownPercentage() const { return shownPercentage_; }
    // The player triggers a slide within this distance (world units) of the band's
    // edge of the screen centre lines: |x| at least it, y beyond it.
    std::int32_t GetTriggerDistance() const { return triggerDistance_; }

protected:
    enum class Band {
        kTop,     // the player's y at least the trigger distance
        kBottom,  // the player's y at most minus the trigger distance
    };

    // The members' values after OnStart.
    void StartOn(bool side, std::int32_t shownPercentage);
    // Inside the band, a player on the right sends the panel left and one on the left
    // sends it right.
    void FollowPlayer(Band band);
    // The right-hand copy's x and the left-hand copy's x at the current percentage.
    float RightCopyX(std::int32_t frameWidth) const;
    float LeftCopyX(std::int32_t frameWidth) const;
    // One step of 5 towards the side.
    void StepTowardsSide();

    // The text goes to the copy's lower left corner plus (75, yOffset), using integer
    // halves of the frame size. Nothing when the text is null.
    static void PlaceText(Zorvex::Text* text, const Zorvex::GameObject& copy, std::int32_t frameWidth,
                          std::int32_t frameHeight, std::int32_t yOffset);
    // The game's resolution, 800 x 600 without a running game.
    static std::int32_t ScreenWidth();
    static std::int32_t ScreenHeight();
    // The frame size of the current animation.
    std::int32_t CurrentFrameWidth() const { return GetFrameWidth(GetCurrentAnimationIndex()); }
    std::int32_t CurrentFrameHeight() const { return GetFrameHeight(GetCurrentAnimationIndex()); }

private:
    std::int32_t triggerDistance_ = 100;
    bool side_ = false;
    std::int32_t shownPercentage_ = 0;
};
