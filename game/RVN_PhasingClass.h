#pragma once

#include "zorvex/Zorvex_Sprite.h"

// A title word of the menu screens: its opacity pulses, 0.01 per frame, between full
// and a dim level drawn from 0.201 to 0.250, and it sways left and right by 0.1 units
// per frame over drifts of 0 to 49 units, each drift turning back the way the last
// one came. Draws come from the engine's random numbers (Math::RandomRaw) in a fixed
// order. The frame time is ignored.
class PhasingClass : public Zorvex::Sprite {
public:
    PhasingClass() = default;
    explicit PhasingClass(const Animations& animations) : Sprite(animations) {}
    PhasingClass(const PhasingClass& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "PhasingClass"; }
    std::uint32_t GetSize() const override { return sizeof(PhasingClass); }
    // Transparent, heading for full opacity, with a first drift of -25 to 24 units
    // (negative: to the right).
    void OnStart() override;
    void Update(float dt) override;

    float GetTargetOpacity() const { return targetOpacity_; }
    float GetDriftLeft() const { return driftLeft_; }

private:
    void StepOpacity();
    void StepDrift();

    float targetOpacity_ = 0.0f;
    float currentOpacity_ = 0.0f;
    // Negative after a drift to the left, growing by 0.1 per step of a drift to the right.
    float lastDrift_ = 0.0f;
    // Units still to drift: positive to the left, negative to the right.
    float driftLeft_ = 0.0f;
};
