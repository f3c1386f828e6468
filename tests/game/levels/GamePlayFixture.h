#pragma once

#include "game/RVN_Bullet.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_FeverSweeper.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"
#include "tests/game/levels/DeviceInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace GamePlay {

inline constexpr float kFrameTime = 1.0f / 60.0f;
inline constexpr std::uint32_t kSeed = 1234;

// A level built by the real factory with a fixed random seed, played frame by frame
// at 1/60 s with input set on the devices (nothing is polled): each Frame runs the
// world's pass (level, physics, collision, contacts) and places the sprites as the
// drawing would, without drawing. The screen flow does not run, so the level stays.
// The objects start with the first Frame.
class LevelPlayTest : public ::testing::Test {
protected:
    // The input of one frame: the pointer at a world point, the buttons down or up in
    // this frame (their edges follow on from the previous frame) and the keys (engine
    // key codes) that went down.
    struct Pass {
        std::int32_t x = 0;
        std::int32_t y = -200;
        bool left = false;
        bool right = false;
        std::initializer_list<std::int32_t> keys = {};
    };

    // The level of that index, which must bear that name.
    LevelPlayTest(std::uint32_t level, const char* name) : level_(level), name_(name) {}

    void SetUp() override;
    void TearDown() override;

    void Frame(const Pass& input);
    void Frames(int count, const Pass& input);
    void Frames(int count) { Frames(count, {}); }

    // The object of that name and class in the level now; the test ends without one.
    template <class T>
    static T& Find(const char* name)
    {
        T* found = Zorvex::FindObjectByName<T>(name);
        if (found == nullptr) {
            ADD_FAILURE() << "no " << name;
            std::abort();
        }
        return *found;
    }
    // The objects of that name in the level now.
    static int CountOf(const char* name);
    // A clone of the template bullet "masterdot" (class Shot) added to "layer1" with
    // that velocity and kind, at the point, as an emitter fires it; it starts at the
    // next frame. The test holds it: the layer lets go of it once it is removed.
    template <class Shot>
    Core::SmartPointer<Shot> FireShot(float x, float y, const Math::Vector2D& velocity, std::int32_t kind)
    {
        Core::SmartPointer<Shot> shot(static_cast<Shot*>(Find<Shot>("masterdot").Clone()));
        shot->SetPosition(x, y);
        shot->SetVelocity(velocity);
        shot->SetKind(kind);
        shot->SetName("slavedot");
        AddToWorld(*shot);
        return shot;
    }

    Core::SmartPointer<MyGame> game;

private:
    void AddToWorld(Zorvex::GameObject& object);

    std::uint32_t level_;
    const char* name_;
    GameLevels::DeviceInput input_;
};

// The Game level (see LevelPlayTest). The director's first update comes with the
// first Frame.
class GamePlayTest : public LevelPlayTest {
protected:
    GamePlayTest() : LevelPlayTest(4, "Game") {}

    // The countdown's frames: play runs afterwards.
    void PlayCountdown();
    // No emitter is spawned from now on: the template emitter is removed at the next frame.
    void RemoveEmitterTemplate();

    Mastermind& Director() const;
    MorphingOne& Player() const;
    Bullet& BulletTemplate() const;
    FeverSweeper& Sweeper(bool upward) const;
    Core::SmartPointer<Bullet> FireBullet(float x, float y, const Math::Vector2D& velocity, std::int32_t kind)
    {
        return FireShot<Bullet>(x, y, velocity, kind);
    }
};

} // namespace GamePlay
