#pragma once

#include "zorvex/Zorvex_Sprite.h"

// A logo of the intro screens: from transparent it fades in by 0.01 per frame to
// full opacity, then out again by 0.01 per frame, and reports finished once it is
// transparent (about 203 frames after its level starts). The frame time is ignored.
class IntroLogo : public Zorvex::Sprite {
public:
    IntroLogo() = default;
    explicit IntroLogo(const Animations& animations) : Sprite(animations) {}
    IntroLogo(const IntroLogo& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "IntroLogo"; }
    std::uint32_t GetSize() const override { return sizeof(IntroLogo); }
    // Only the opacity starts again; the flags keep their values.
    void OnStart() override;
    void Update(float dt) override;

    bool IsFadingOut() const { return fadingOut_; }
    // Stays set while the opacity falls on below 0.
    bool IsFinished() const { return finished_; }

private:
    bool fadingOut_ = false;
    bool finished_ = false;
};
