#pragma once

#include "zorvex/Zorvex_Sprite.h"

// The full-screen picture that covers a screen between levels: it fades away when
// its level starts (opacity 1 down to 0 in steps of 0.05, one per frame) and, once
// asked, fades back in; when it covers the screen again it reports finished, and the
// screen flow switches the level. A fade-out asked for during the fade-in waits
// until the fade-in has ended. The frame time is ignored.
class TransitionLayer : public Zorvex::Sprite {
public:
    TransitionLayer() = default;
    explicit TransitionLayer(const Animations& animations) : Sprite(animations) {}
    TransitionLayer(const TransitionLayer& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "TransitionLayer"; }
    std::uint32_t GetSize() const override { return sizeof(TransitionLayer); }
    void OnStart() override;
    void Update(float dt) override;

    void RequestFadeOut() { fadeOutRequested_ = true; }
    bool IsFadeOutRequested() const { return fadeOutRequested_; }
    // Set once the fade-out has covered the screen; it stays set.
    bool IsFinished() const { return finished_; }
    bool IsFadingIn() const { return fadingIn_; }

private:
    bool fadeOutRequested_ = false;
    bool finished_ = false;
    bool fadingIn_ = false;
};
