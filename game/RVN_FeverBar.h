#pragma once

#include "collision/Collision_DynamicObject.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"

#include <cstdint>

// One of the two bars of fever mode, "feversweeperup" and "feversweeperdown". Started
// by its director, it tests its real shapes and runs straight up (or down, flipped)
// at 20 units of velocity (5 units a frame at 60 fps) until it has passed y 316 (or
// -316), then it is idle again. Bullets do the collecting. The frame time is ignored.
//
// Self is the concrete class, which names itself and gives the two steps that differ
// between the levels: IdleStep (every frame while idle) and SweepStep (every frame
// while active), both built on the helpers below. The player is the object
// "morphingone" of class Player. Positions are world units.
template <class Self, class Player>
class FeverBar : public Zorvex::Sprite {
public:
    FeverBar() = default;
    explicit FeverBar(const Animations& animations) : Sprite(animations) {}
    // The sprite part only: the copy is an idle bar.
    FeverBar(const FeverBar& source) : Sprite(source) {}

    Core::Object* Clone() const override { return QEL_NEW Self(static_cast<const Self&>(*this)); }
    std::uint32_t GetSize() const override { return sizeof(Self); }
    void Update(float) override
    {
        if (active_) {
            AsSelf()->SweepStep();
        } else {
            AsSelf()->IdleStep();
        }
    }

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

protected:
    static constexpr float kTurnBack = 316.0f;
    static constexpr std::uint8_t kBoundingRectangle = 0;
    static constexpr std::uint8_t kGeometricShapes = 1;

    static Player* FindPlayer()
    {
        static constinit Zorvex::ObjectByNameLink<Player> player("morphingone");
        return player.Get();
    }

    void ResetFlags()
    {
        active_ = false;
        upward_ = false;
        started_ = false;
    }
    void SetStarted(bool started) { started_ = started; }

    void SetShapes(std::uint8_t collisionType)
    {
        if (Collision2D::DynamicObject* body = GetCollisionObject()) {
            body->SetCollisionType(collisionType);
        }
    }
    // Whether bullets (z-collision group 0) can touch the bar.
    void SetTouchesBullets(bool touches)
    {
        if (Collision2D::DynamicObject* body = GetCollisionObject()) {
            body->SetCanCollid(0, touches);
        }
    }

    // One step towards the edge: a bar past its turning line is idle again (it keeps
    // its velocity until its idle step places it), any other gets its velocity.
    void RunTowardsTheEdge()
    {
        if (!upward_) {
            SetFlipVertical(true);
        }
        const bool through = upward_ ? GetPositionY() > kTurnBack : GetPositionY() < -kTurnBack;
        if (through) {
            active_ = false;
        } else {
            SetVelocity(Math::Vector2D(0.0f, upward_ ? kSweepSpeed : -kSweepSpeed));
        }
    }

private:
    static constexpr float kSweepSpeed = 20.0f;

    Self* AsSelf() { return static_cast<Self*>(this); }

    bool active_ = false;
    bool upward_ = false;
    bool started_ = false;
};
