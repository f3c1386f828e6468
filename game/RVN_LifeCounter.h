#pragma once

#include "game/RVN_SlidingPanel.h"

// The lives panel "LifeCounterHUD" of the game level, at the bottom of the screen:
// its left-hand copy; "LifeCounterHUD2" is the right-hand copy, flipped. The texts
// "PlayerLife" and "PlayerLife2" (which the player writes) ride on them. It starts on
// the left, and a player in the band along the bottom edge sends it away from its
// side.
class LifeCounter : public SlidingPanel {
public:
    using SlidingPanel::SlidingPanel;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "LifeCounter"; }
    std::uint32_t GetSize() const override { return sizeof(LifeCounter); }
    // On the left: the panel just outside the bottom left corner, "LifeCounterHUD2" in
    // the bottom right corner, flipped, with "PlayerLife" on it; the first Update puts
    // them where the left side has them.
    void OnStart() override;
    // The side follows the player, the texts follow their copies, the copies slide.
    // Without "LifeCounterHUD2" nothing slides.
    void Update(float dt) override;
};
