#pragma once

#include "core/Core_File.h"
#include "core/Math_Random.h"
#include "game/RVN_HighScore.h"
#include "game/RVN_LevelObjects.h"
#include "game/RVN_MachineRows.h"
#include "game/RVN_SavedMachine.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_StateMachine.h"

#include <array>
#include <cstdint>

// A dot or circle shot of an emitter: a clone of the hidden template "masterdot",
// named "slavedot". It flies straight, slows down in bullet time, is removed when it
// leaves viewport 0, and is collected by the player in the matching form (or by a
// fever sweeper) or hits the player in the other form. A collected bullet plays its
// collect effect and flies off; when the player dies, every bullet homes in on the
// player. Its PauseSM runs all of it: "GAME" (flying), "PAUSE", "PLAYERDIED"
// (homing) and the final "COLLECTEFFECT".
//
// Every clone tells the director ("mastermind" of class Director) that it was fired,
// and its first Destroy tells it that it is gone, so the director's live count is the
// clones made less the bullets removed. The template bullet never pauses, homes or
// leaves for being off screen. Other objects: the player "morphingone" (Player), the
// sweepers "feversweeperup" and "feversweeperdown" (Sweeper). A step whose object is
// missing is skipped; so is every condition (it reads false).
//
// Self is the concrete class, which names itself and gives:
// - kPauseOrder, the index of each state in its PauseSM;
// - the scoring of a sweeper collect, a player collect and an arrival at the dying
//   player: CollectBySweeper, CollectByPlayer and ArriveAtDyingPlayer, each with the
//   director.
// A collected bullet flies to the top corner on the side the score panel
// "HighScoreHUD" is going to.
// Velocities are those given to the physics body; positions are world units.
template <class Self, class Director, class Player, class Sweeper>
class BulletShot : public Zorvex::Sprite {
public:
    static constexpr std::int32_t kDot = 0;
    static constexpr std::int32_t kCircle = 1;

    struct PauseOrder {
        std::int32_t playerDied;
        std::int32_t collectEffect;
        std::int32_t pause;
        std::int32_t game;
    };
    // The machine calls members of this template only, never Self's, so that the
    // constructors here can build it and own it: Self does not exist while they run.
    using Machine = Zorvex::StateMachine<BulletShot>;

    BulletShot() : pauseMachine_(BuildPauseMachine()) {}
    explicit BulletShot(const Animations& animations) : Sprite(animations), pauseMachine_(BuildPauseMachine()) {}
    // A fired bullet: counted by the director at once; the machine is copied for it.
    BulletShot(const BulletShot& source)
        : Sprite(source), pauseMachine_(static_cast<Machine*>(source.pauseMachine_->CloneState()))
    {
        pauseMachine_->SetOwner(this);
        if (Director* director = FindDirector()) {
            director->OnBulletFired();
        }
    }

    // The sprite, then the PauseSM's record (the machine classes are not registered,
    // so the stream holds the machine's values rather than a reference to it).
    void Save(Core::File& file) override
    {
        Sprite::Save(file);
        pauseMachine_->Save(file);
    }
    // A machine record that does not read whole or names no state leaves the machine
    // as it was.
    void Load(Core::File& file) override
    {
        Sprite::Load(file);
        if (Core::SmartPointer<Machine> loaded = ReadSavedMachine(BuildPauseMachine(), file)) {
            pauseMachine_ = loaded;
        }
    }
    // Only the request that actually removes the bullet lowers the director's count:
    // a bullet destroyed twice in one step (off screen and hitting the player) is
    // counted once.
    void Destroy() override
    {
        const bool first = !IsDestroyed() && !IsDestroyRequested();
        Sprite::Destroy();
        Director* director = first ? FindDirector() : nullptr;
        if (director != nullptr) {
            director->OnBulletDestroyed();
        }
    }
    // One step of the PauseSM.
    void Update(float dt) override { pauseMachine_->Update(dt); }

    // Called right after the velocity was set: the kind's frames (circles above dots),
    // and the firing direction and speed that bullet time scales.
    void SetKind(std::int32_t kind)
    {
        kind_ = kind;
        SetCurrentFrameIndex(kFramesPerKind * kind, true);
        if (kind == kCircle) {
            SetZOrder(kCircleDepth);
        }
        Math::Vector2D velocity;
        GetVelocity(velocity);
        speed_ = velocity.Length();
        velocity.Normalize();
        direction_ = velocity;
    }
    std::int32_t GetKind() const { return kind_; }
    bool IsCollected() const { return collected_; }
    const Math::Vector2D& GetSavedVelocity() const { return savedVelocity_; }
    float GetFlySpeed() const { return flySpeed_; }
    const Math::Vector2D& GetFiringDirection() const { return direction_; }
    float GetFiringSpeed() const { return speed_; }
    Machine* GetPauseMachine() const { return pauseMachine_.Get(); }

protected:
    static Director* FindDirector() { return SharedLinks().director.Get(); }

    // The start of a fired bullet's flight (Bullet's OnStart).
    void StartFlight()
    {
        savedVelocity_ = Math::Vector2D();
        collected_ = false;
        SetOpacity(kFlightOpacity);
    }

    // Heads for the point at the fly speed, which grows by 0.4 a step; removed once
    // closer than 23 units.
    void FlyTowards(const Math::Vector2D& target)
    {
        const Math::Vector2D offset = target - GetPosition();
        if (offset.Length() < kArrivalDistance) {
            Destroy();
            return;
        }
        SetVelocity(Unit(offset) * flySpeed_);
        flySpeed_ += kCollectAcceleration;
    }

    // A collect by the player: one of "collectSound1" to "collectSound4", drawn.
    static void PlayCollectSound()
    {
        static constexpr std::array<const char*, 4> kCollectSounds = {"collectSound1", "collectSound2",
                                                                      "collectSound3", "collectSound4"};
        PlayLevelSound(kCollectSounds[static_cast<std::size_t>(Math::RandomRaw() % 4)]);
    }

private:
    static constexpr std::int32_t kFramesPerKind = 7;
    static constexpr float kCircleDepth = 0.2f;
    static constexpr float kCollectDepth = 0.01f;
    static constexpr float kFlightOpacity = 0.9f;
    static constexpr float kArrivalDistance = 23.0f;
    static constexpr float kCollectAcceleration = 0.4f;
    static constexpr float kCollectFade = 0.005f;
    static constexpr float kCollectOpacity = 0.5f;

    // The objects every bullet of the class looks up each step, searched once per change.
    struct Links {
        Zorvex::ObjectByNameLink<Director> director{"mastermind"};
        Zorvex::ObjectByNameLink<Player> player{"morphingone"};
        Zorvex::ObjectByNameLink<Sweeper> up{"feversweeperup"};
        Zorvex::ObjectByNameLink<Sweeper> down{"feversweeperdown"};
        Zorvex::ObjectByNameLink<HighScore> scorePanel{"HighScoreHUD"};
    };
    static Links& SharedLinks()
    {
        static constinit Links links;
        return links;
    }

    Self* AsSelf() { return static_cast<Self*>(this); }
    bool IsTemplate() const { return GetName() == "masterdot"; }

    static Math::Vector2D Unit(Math::Vector2D vector)
    {
        vector.Normalize();
        return vector;
    }

    Core::SmartPointer<Machine> BuildPauseMachine()
    {
        const PauseOrder order = Self::kPauseOrder;
        MachineRows<BulletShot> rows(4);
        rows[order.playerDied] = {"PLAYERDIED", &BulletShot::OnEnterPlayerDied, &BulletShot::HomingStep,
                                  &BulletShot::KeepVelocity,
                                  {{order.game, &BulletShot::IsPlayerAlive}, {order.pause, &BulletShot::IsPaused}}};
        rows[order.collectEffect] = {"COLLECTEFFECT", &BulletShot::OnEnterCollectEffect, &BulletShot::CollectFlightStep,
                                     nullptr, {}};
        rows[order.pause] = {"PAUSE", &BulletShot::OnEnterPause, nullptr, &BulletShot::RestoreVelocity,
                             {{order.game, &BulletShot::IsResumed}}};
        rows[order.game] = {"GAME", &BulletShot::OnEnterGame, &BulletShot::GameStep, &BulletShot::KeepVelocity,
                            {{order.pause, &BulletShot::IsPaused},
                             {order.playerDied, &BulletShot::IsPlayerDying},
                             {order.collectEffect, &BulletShot::IsCollectedCondition}}};
        return BuildMachine<BulletShot>("PauseSM", rows, order.game, this);
    }

    // The name is compared last: these run every step, and the director's flag is at hand.
    bool IsPaused(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && director->IsPaused() && !IsTemplate();
    }
    bool IsResumed(float)
    {
        const Director* director = FindDirector();
        return director != nullptr && !director->IsPaused() && !IsTemplate();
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
    bool IsCollectedCondition(float) { return collected_; }

    void OnEnterGame(float) { Play(true); }
    void OnEnterPause(float) { Pause(); }
    void OnEnterPlayerDied(float) { flySpeed_ = 0.0f; }
    void KeepVelocity(float)
    {
        GetVelocity(savedVelocity_);
        SetVelocity(Math::Vector2D());
    }
    void RestoreVelocity(float) { SetVelocity(savedVelocity_); }

    void GameStep(float)
    {
        Director* director = FindDirector();
        if (!IsInViewport(0) && !IsTemplate()) {
            Destroy();
        }
        LoopIdleFrames();
        if (director != nullptr && director->GetBulletTime() != 0) {
            SlowDown(director->GetBulletTime());
        }
        TestContacts(director);
    }

    // Dots show frames 0 to 5, circles 7 to 12.
    void LoopIdleFrames()
    {
        if (GetCurrentFrameIndex() == 6) {
            SetCurrentFrameIndex(0, false);
        } else if (GetCurrentFrameIndex() == 13) {
            SetCurrentFrameIndex(7, false);
        }
    }

    // The speed divided by t / 2 + 1 (whole halves): by 91 at t = 180, whole at t = 1.
    void SlowDown(std::int32_t bulletTime)
    {
        SetVelocity(direction_ * (speed_ / static_cast<float>(bulletTime / 2 + 1)));
    }

    // Every contact of the last collision pass, in result order, even after a collect
    // or a destroy.
    void TestContacts(Director* director)
    {
        const Zorvex::GameObject* up = SharedLinks().up.Get();
        const Zorvex::GameObject* down = SharedLinks().down.Get();
        Player* player = SharedLinks().player.Get();
        const Zorvex::CollisionResults results = GetCollisionResults();
        const std::int32_t count = results.GetNumberOfCollidedSprites(true);
        for (std::int32_t index = 0; index < count; ++index) {
            const Zorvex::GameObject* other = results.GetCollidedSprite(index, true);
            if (other == nullptr) {
                continue;
            }
            if (other == up || other == down) {
                collected_ = true;
                if (director != nullptr) {
                    AsSelf()->CollectBySweeper(*director);
                }
            } else if (other == player) {
                MeetPlayer(*player, director);
            }
        }
    }

    void MeetPlayer(Player& player, Director* director)
    {
        const std::int32_t form = player.GetForm();
        const bool matches = (form == Player::kDot && kind_ == kDot) || (form == Player::kCircle && kind_ == kCircle);
        const bool clashes = (form == Player::kDot && kind_ == kCircle) || (form == Player::kCircle && kind_ == kDot);
        if (matches) {
            if (director != nullptr) {
                AsSelf()->CollectByPlayer(*director);
            }
            collected_ = true;
        } else if (clashes) {
            player.Hit();
            PlayLevelSound("deathSound");
            Destroy();
        }
    }

    // Starts at rest and speeds up geometrically; taken in closer than 23 units.
    void HomingStep(float)
    {
        const Player* player = SharedLinks().player.Get();
        if (player == nullptr || IsTemplate()) {
            return;
        }
        Pause();
        SetVelocity(Math::Vector2D());
        const Math::Vector2D offset = player->GetPosition() - GetPosition();
        if (offset.Length() < kArrivalDistance) {
            if (Director* director = FindDirector()) {
                AsSelf()->ArriveAtDyingPlayer(*director);
            }
            Destroy();
            return;
        }
        SetVelocity(Unit(offset) * flySpeed_);
        flySpeed_ = (flySpeed_ + 0.0005f) * 1.05f;
    }

    void OnEnterCollectEffect(float)
    {
        SetCurrentAnimationName("COLLECTEFFECT", true);
        flySpeed_ = 0.0f;
        SetZOrder(kCollectDepth);
    }

    // After the first five frames of the effect it loops 10 to 19, fades to half and
    // flies off.
    void CollectFlightStep(float)
    {
        if (GetCurrentFrameIndex() < 5) {
            return;
        }
        if (GetCurrentFrameIndex() == 20) {
            SetCurrentFrameIndex(10, false);
        }
        if (GetOpacity() > kCollectOpacity) {
            SetOpacity(GetOpacity() - kCollectFade);
        }
        FlyToScorePanel();
    }

    // Without the panel the flight ends with the fade.
    void FlyToScorePanel()
    {
        if (const HighScore* panel = SharedLinks().scorePanel.Get()) {
            FlyTowards(panel->GetSide() ? Math::Vector2D(-400.0f, 300.0f) : Math::Vector2D(400.0f, 300.0f));
        }
    }

    std::int32_t kind_ = kDot;
    Math::Vector2D savedVelocity_;
    float flySpeed_ = 0.0f;
    bool collected_ = false;
    Math::Vector2D direction_;
    float speed_ = 0.0f;
    Core::SmartPointer<Machine> pauseMachine_;
};
