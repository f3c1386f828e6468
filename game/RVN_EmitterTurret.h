#pragma once

#include "collision/Collision_DynamicObject.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MachineRows.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_StateMachine.h"

#include <cstdint>

// A turret on the playing field: a clone of the hidden template "masteremitter",
// made active with a life in frames by its director ("mastermind" of class Director).
// It plays its spawn animation (frames 0-18), then runs one step of its EmitterLogic
// every 15 frames: the first step draws one of five firing patterns for its whole
// life, every later one fires a volley of clones of the template bullet "masterdot"
// (class Shot). Its PauseSM freezes it while the director is paused and holds it in
// "PLAYERDIED" while the player dies; the template is never paused nor destroyed.
//
// Self is the concrete class, which names itself and gives:
// - kPauseOrder and kLogicOrder, the index of each state in its two machines;
// - AddLogicTransitions(rows, order), transitions its EmitterLogic adds to the
//   common ones (none for the game's emitter);
// - AfterVolleyCheck(), what follows the volley check in every step past the spawn
//   animation: for the game's emitter, AgeAndGlide;
// - kDiesWithThePlayer: whether the player's death destroys it (the game's emitters)
//   or only holds its fire until the respawn (the tutorial's, which its pages own);
// - kDrawsItsPattern: whether the first logic step draws the firing pattern (the
//   game's emitters) or takes the one already set (the tutorial's, set by its pages).
//
// A shot: the template's clone (counted by the director as it is made) at the
// emitter's position with the pattern's velocity and the kind (drawn when random
// kinds is on), admitting no z-collision group 0, named "slavedot", added to the
// emitter's layer; skipped when the template is missing. Random draws come from
// Math::RandomRaw. Velocities are those given to the physics body; angles in degrees.
template <class Self, class Director, class Shot>
class EmitterTurret : public Zorvex::Sprite {
public:
    enum Pattern : std::int32_t { kShooter = 0, kHorizontal = 1, kVertical = 2, kSprinkler = 3, kBurst = 4 };

    struct PauseOrder {
        std::int32_t playerDied;
        std::int32_t game;
        std::int32_t pause;
    };
    struct LogicOrder {
        std::int32_t sprinkler;
        std::int32_t burst;
        std::int32_t horizontal;
        std::int32_t shooter;
        std::int32_t vertical;
        std::int32_t starting;
    };
    // The machines call members of this template only, never Self's, so that the
    // constructors here can build them and own them: Self does not exist while they run.
    using Machine = Zorvex::StateMachine<EmitterTurret>;

    EmitterTurret() : logicMachine_(BuildLogicMachine()), pauseMachine_(BuildPauseMachine()) {}
    explicit EmitterTurret(const Animations& animations)
        : Sprite(animations), logicMachine_(BuildLogicMachine()), pauseMachine_(BuildPauseMachine())
    {
    }
    // An inactive emitter at frame 0 with its own copies of the machines and a drawn
    // bullet kind.
    EmitterTurret(const EmitterTurret& source)
        : Sprite(source),
          firingPattern_(source.firingPattern_),
          sprinklerAngle_(source.sprinklerAngle_),
          randomKinds_(source.randomKinds_),
          glide_(source.glide_),
          glideStep_(source.glideStep_),
          logicMachine_(static_cast<Machine*>(source.logicMachine_->CloneState())),
          pauseMachine_(static_cast<Machine*>(source.pauseMachine_->CloneState()))
    {
        SetCurrentFrameIndex(0, false);
        bulletKind_ = Math::RandomRaw() % 2;
        logicMachine_->SetOwner(this);
        pauseMachine_->SetOwner(this);
    }

    // The sprite, then the records of the EmitterLogic and the PauseSM (the machine
    // classes are not registered, so the stream holds the machines' values rather than
    // references to them).
    void Save(Core::File& file) override
    {
        Sprite::Save(file);
        logicMachine_->Save(file);
        pauseMachine_->Save(file);
    }
    // A machine record that does not read whole or names no state leaves that machine
    // as it was.
    void Load(Core::File& file) override
    {
        Sprite::Load(file);
        if (Core::SmartPointer<Machine> loaded = ReadSavedMachine(BuildLogicMachine(), file)) {
            logicMachine_ = loaded;
        }
        if (Core::SmartPointer<Machine> loaded = ReadSavedMachine(BuildPauseMachine(), file)) {
            pauseMachine_ = loaded;
        }
    }
    void OnStart() override {}
    // One step of the PauseSM.
    void Update(float dt) override { pauseMachine_->Update(dt); }

    // Above 200,000 points the kinds are drawn per shot with probability one half;
    // above 50,000 the emitter glides with probability one half (the draws in that
    // order, each only past its threshold). Called once the remaining life is set.
    void SetDifficulty(std::int32_t score)
    {
        randomKinds_ = score > kRandomKindsScore && Math::RandomRaw() % 2 != 0;
        SetGlide(score > kGlideScore && Math::RandomRaw() % 2 != 0);
    }
    // On: a target is drawn (x first, then y), reached in as many glide steps as the
    // emitter has frames of life (no step without life).
    void SetGlide(bool on)
    {
        glide_ = on ? 1 : 0;
        if (!on) {
            return;
        }
        const std::int32_t targetX = Math::RandomRaw() % 700 - 350;
        const std::int32_t targetY = Math::RandomRaw() % 550 - 275;
        if (remainingLife_ > 0) {
            const auto life = static_cast<float>(remainingLife_);
            glideStep_ = Math::Vector2D((static_cast<float>(targetX) - GetPositionX()) / life,
                                        (static_cast<float>(targetY) - GetPositionY()) / life);
        }
    }

    bool IsActive() const { return active_; }
    void SetActive(bool active) { active_ = active; }
    float GetFireTimer() const { return fireTimer_; }
    // Frames left before the death animation.
    std::int32_t GetRemainingLife() const { return remainingLife_; }
    void SetRemainingLife(std::int32_t frames) { remainingLife_ = frames; }
    std::int32_t GetFiringPattern() const { return firingPattern_; }
    void SetFiringPattern(std::int32_t pattern) { firingPattern_ = pattern; }
    float GetSprinklerAngle() const { return sprinklerAngle_; }
    bool HasRandomKinds() const { return randomKinds_; }
    void SetRandomKinds(bool random) { randomKinds_ = random; }
    bool IsGliding() const { return glide_ != 0; }
    const Math::Vector2D& GetGlideStep() const { return glideStep_; }
    std::int32_t GetBulletKind() const { return bulletKind_; }
    void SetBulletKind(std::int32_t kind) { bulletKind_ = kind; }
    Machine* GetLogicMachine() const { return logicMachine_.Get(); }
    Machine* GetPauseMachine() const { return pauseMachine_.Get(); }

protected:
    static constexpr std::int32_t kDeathStart = 30;
    static constexpr std::int32_t kDeathEnd = 34;

    static void AddLogicTransitions(MachineRows<EmitterTurret>&, const LogicOrder&) {}

    // Ageing and gliding: a spent active emitter plays its death animation (still
    // gliding) and is destroyed at its last frame.
    void AgeAndGlide()
    {
        fireTimer_ += 1.0f;
        --remainingLife_;
        if (remainingLife_ <= 0 && active_) {
            if (GetCurrentFrameIndex() < kDeathStart) {
                SetCurrentFrameIndex(kDeathStart, false);
                GlideStep();
                return;
            }
            if (GetCurrentFrameIndex() == kDeathEnd) {
                Destroy();
            }
        }
        GlideStep();
    }
    void RaiseFireTimer() { fireTimer_ += 1.0f; }

    bool IsPatternBurst(float) { return firingPattern_ == kBurst; }

private:
    static constexpr std::int32_t kSpawnEnd = 19;
    static constexpr std::int32_t kIdleStart = 20;
    static constexpr std::int32_t kIdleEnd = 29;
    static constexpr float kFiringPeriod = 15.0f;
    static constexpr std::int32_t kRandomKindsScore = 200000;
    static constexpr std::int32_t kGlideScore = 50000;
    static constexpr float kShotSpeed = 10.0f;
    static constexpr float kLineSpeed = 25.0f;
    static constexpr float kSprinklerTurn = 30.0f;
    static constexpr std::int32_t kBurstShots = 12;

    Self* AsSelf() { return static_cast<Self*>(this); }
    static Director* FindDirector()
    {
        static constinit Zorvex::ObjectByNameLink<Director> director("mastermind");
        return director.Get();
    }
    bool IsTemplate() const { return GetName() == "masteremitter"; }

    Core::SmartPointer<Machine> BuildPauseMachine()
    {
        const PauseOrder order = Self::kPauseOrder;
        MachineRows<EmitterTurret> rows(3);
        rows[order.playerDied] = {"PLAYERDIED", nullptr, &EmitterTurret::OnPlayerDied, nullptr,
                                  {{order.game, &EmitterTurret::IsPlayerAlive}}};
        rows[order.game] = {"GAME", &EmitterTurret::OnEnterGame, &EmitterTurret::GameStep, nullptr,
                            {{order.pause, &EmitterTurret::IsPaused},
                             {order.playerDied, &EmitterTurret::IsPlayerDying}}};
        rows[order.pause] = {"PAUSE", &EmitterTurret::OnEnterPause, nullptr, nullptr,
                             {{order.game, &EmitterTurret::IsResumed}}};
        return BuildMachine<EmitterTurret>("PauseSM", rows, order.game, this);
    }

    Core::SmartPointer<Machine> BuildLogicMachine()
    {
        const LogicOrder order = Self::kLogicOrder;
        MachineRows<EmitterTurret> rows(6);
        rows[order.sprinkler] = {"Sprinkler", nullptr, &EmitterTurret::FireSprinkler, nullptr, {}};
        rows[order.burst] = {"Burst", nullptr, &EmitterTurret::FireBurst, nullptr, {}};
        rows[order.horizontal] = {"Horizontal", nullptr, &EmitterTurret::FireHorizontal, nullptr, {}};
        rows[order.shooter] = {"Shooter", nullptr, &EmitterTurret::FireShooter, nullptr, {}};
        rows[order.vertical] = {"Vertical", nullptr, &EmitterTurret::FireVertical, nullptr, {}};
        rows[order.starting] = {"Starting", &EmitterTurret::DrawPattern, nullptr, nullptr,
                                {{order.shooter, &EmitterTurret::IsPatternShooter},
                                 {order.sprinkler, &EmitterTurret::IsPatternSprinkler},
                                 {order.burst, &EmitterTurret::IsPatternBurst},
                                 {order.horizontal, &EmitterTurret::IsPatternHorizontal},
                                 {order.vertical, &EmitterTurret::IsPatternVertical}}};
        Self::AddLogicTransitions(rows, order);
        return BuildMachine<EmitterTurret>("EmitterLogic", rows, order.starting, this);
    }

    bool IsPaused(float)
    {
        const Director* director = FindDirector();
        return !IsTemplate() && director != nullptr && director->IsPaused();
    }
    bool IsResumed(float)
    {
        const Director* director = FindDirector();
        return !IsTemplate() && director != nullptr && !director->IsPaused();
    }
    bool IsPlayerDying(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && director->IsPlayerDying();
    }
    bool IsPlayerAlive(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && !director->IsPlayerDying();
    }
    bool IsPatternShooter(float) { return firingPattern_ == kShooter; }
    bool IsPatternSprinkler(float) { return firingPattern_ == kSprinkler; }
    bool IsPatternHorizontal(float) { return firingPattern_ == kHorizontal; }
    bool IsPatternVertical(float) { return firingPattern_ == kVertical; }

    void OnEnterGame(float) { Play(true); }
    void OnEnterPause(float) { Pause(); }
    void OnPlayerDied(float)
    {
        if (Self::kDiesWithThePlayer && !IsTemplate()) {
            Destroy();
        }
    }
    void DrawPattern(float)
    {
        if (Self::kDrawsItsPattern) {
            firingPattern_ = Math::RandomRaw() % 5;
        }
    }

    // Nothing during the spawn animation; then the idle loop 20-28 and a logic step
    // whenever the fire timer has passed 15 (active emitters only).
    void GameStep(float dt)
    {
        if (GetCurrentFrameIndex() < kSpawnEnd) {
            return;
        }
        if (GetCurrentFrameIndex() == kIdleEnd) {
            SetCurrentFrameIndex(kIdleStart, false);
        }
        if (fireTimer_ > kFiringPeriod) {
            fireTimer_ -= kFiringPeriod;
            if (active_) {
                logicMachine_->Update(dt);
            }
        }
        AsSelf()->AfterVolleyCheck();
    }

    void GlideStep()
    {
        if (glide_ != 0) {
            SetPosition(GetPosition() + glideStep_);
        }
    }

    void FireShooter(float)
    {
        Math::Vector2D toPointer = PointerWorldPosition() - GetPosition();
        toPointer.Normalize();
        Shoot(toPointer * kShotSpeed);
    }
    void FireHorizontal(float)
    {
        Shoot(Math::Vector2D(kLineSpeed, 0.0f));
        Shoot(Math::Vector2D(-kLineSpeed, 0.0f));
    }
    void FireVertical(float)
    {
        Shoot(Math::Vector2D(0.0f, kLineSpeed));
        Shoot(Math::Vector2D(0.0f, -kLineSpeed));
    }
    void FireSprinkler(float)
    {
        Shoot(Math::Vector2D::FromAngle(sprinklerAngle_) * kShotSpeed);
        sprinklerAngle_ += kSprinklerTurn;
    }
    void FireBurst(float)
    {
        for (std::int32_t shot = 0; shot < kBurstShots; ++shot) {
            Shoot(Math::Vector2D::FromAngle(kSprinklerTurn * static_cast<float>(shot)) * kShotSpeed);
        }
    }

    void Shoot(const Math::Vector2D& velocity)
    {
        static constinit Zorvex::ObjectByNameLink<Shot> bulletTemplate("masterdot");
        const Shot* source = bulletTemplate.Get();
        Core::SmartPointer<Shot> shot(source != nullptr ? dynamic_cast<Shot*>(source->Clone()) : nullptr);
        if (!shot) {
            return;
        }
        shot->SetPosition(GetPosition());
        shot->SetVelocity(velocity);
        shot->SetKind(randomKinds_ ? Math::RandomRaw() % 2 : bulletKind_);
        if (Collision2D::DynamicObject* body = shot->GetCollisionObject()) {
            body->SetCanCollid(0, false);
        }
        shot->SetName("slavedot");
        if (Zorvex::Layer* layer = GetLayer()) {
            layer->AddGameObject(shot.Get(), false, nullptr);
        }
    }

    bool active_ = false;
    float fireTimer_ = 0.0f;
    std::int32_t remainingLife_ = 0;
    std::int32_t firingPattern_ = kShooter;
    // The Sprinkler's first shot goes at 0 degrees.
    float sprinklerAngle_ = 0.0f;
    bool randomKinds_ = false;
    std::int32_t glide_ = 0;
    Math::Vector2D glideStep_;
    std::int32_t bulletKind_ = 0;
    Core::SmartPointer<Machine> logicMachine_;
    Core::SmartPointer<Machine> pauseMachine_;
};
