#pragma once

#include "game/RVN_SlidingPanel.h"

// The score panel "HighScoreHUD" of the game level, at the top of the screen: its
// right-hand copy, flipped; "HighScoreHUD2" is the left-hand copy. The texts
// "HighScore" and "HighScore2" (which the director writes) ride on them. A player in
// the band along the top edge sends the panel away from its side. Collected bullets
// fly to the corner of the side the panel is going to.
class HighScore : public SlidingPanel {
public:
    using SlidingPanel::SlidingPanel;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "HighScore"; }
    std::uint32_t GetSize() const override { return sizeof(HighScore); }
    // On the right: the panel in the top right corner, "HighScoreHUD2" just outside the
    // left edge at the same height, "HighScore2" on it.
    void OnStart() override;
    // The side follows the player, the texts follow their copies, the copies slide.
    void Update(float dt) override;
};
