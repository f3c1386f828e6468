#pragma once

#include "game/RVN_GameButton.h"

// "creditsButton" of the main menu: it drifts with its rigid body, keeping its heading
// at its current speed, and bounces off the walls; within the settle radius of the
// pointer it slows down by 0.5 per frame to 1, elsewhere it speeds up by 0.5 per
// frame to 15, so that it can be caught. Its click opens the credits.
class CreditsButton : public GameButton {
public:
    static constexpr float kTopSpeed = 15.0f;
    static constexpr float kCrawlSpeed = 1.0f;
    static constexpr float kSpeedStep = 0.5f;
    static constexpr std::int32_t kSettleRadius = 50;  // world units

    CreditsButton() = default;
    explicit CreditsButton(const Animations& animations) : GameButton(animations) {}
    CreditsButton(const CreditsButton& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "CreditsButton"; }
    std::uint32_t GetSize() const override { return sizeof(CreditsButton); }
    void OnStart() override;
    // The button's reactions, then the drift: the velocity set in a frame uses the
    // speed from before that frame's change.
    void Update(float dt) override;

    float GetSpeed() const { return speed_; }

private:
    void Drift();

    float speed_ = kTopSpeed;
    std::int32_t settleRadius_ = kSettleRadius;
};
