#pragma once

#include "zorvex/Zorvex_Sprite.h"

// One of the two bars of fever mode, "feversweeperup" and "feversweeperdown". While
// idle it waits hidden at x 0 on the player's height and cannot touch bullets (its
// body admits no z-collision group 0). Started by the director, it shows, tests its
// real shapes and runs straight up (or down) at 20 units of velocity (5 units a frame
// at 60 fps) from that height until it has passed y 316 (or -316), then it is idle
// again. Bullets do the collecting. The frame time is ignored.
class FeverSweeper : public Zorvex::Sprite {
public:
    FeverSweeper() = default;
    explicit FeverSweeper(const Animations& animations) : Sprite(animations) {}
    FeverSweeper(const FeverSweeper& source) : Sprite(source) {}

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "FeverSweeper"; }
    std::uint32_t GetSize() const override { return sizeof(FeverSweeper); }
    // Idle at x 0.
    void OnStart() override;
    // The sweep step.
    void Update(float dt) override;

    // The sweep runs upwards (y grows) or downwards; a bar started again while it
    // sweeps goes on.
    void Start(bool upward)
    {
        active_ = true;
        upward_ = upward;
    }
    bool IsActive() const { return active_; }
    bool IsUpward() const { return upward_; }
    // The sweep has taken its starting height.
    bool IsStarted() const { return started_; }

private:
    void WaitAtPlayerHeight();
    void Sweep();

    bool active_ = false;
    bool upward_ = false;
    bool started_ = false;
};
