#pragma once

#include "game/RVN_BulletShot.h"
#include "game/RVN_FeverSweeper.h"
#include "game/RVN_Mastermind.h"
#include "game/RVN_MorphingOne.h"

// A shot of the Game level (see BulletShot). Its PauseSM lists "PLAYERDIED" (0),
// "COLLECTEFFECT" (1), "PAUSE" (2) and "GAME" (3, initial). A sweeper's collect is
// worth 125 points, the player's 100 with a combo step and a collect sound, and a
// bullet taken in by the dying player 75.
class Bullet : public BulletShot<Bullet, Mastermind, MorphingOne, FeverSweeper> {
public:
    static constexpr PauseOrder kPauseOrder{.playerDied = 0, .collectEffect = 1, .pause = 2, .game = 3};

    Bullet() = default;
    explicit Bullet(const Animations& animations) : BulletShot(animations) {}
    Bullet(const Bullet& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "Bullet"; }
    std::uint32_t GetSize() const override { return sizeof(Bullet); }
    // A fired bullet starts at rest in its saved velocity, uncollected, at opacity 0.9.
    void OnStart() override { StartFlight(); }

    void CollectBySweeper(Mastermind& director) { director.AddScore(125); }
    void CollectByPlayer(Mastermind& director)
    {
        director.AddScoreCombo(100);
        PlayCollectSound();
    }
    void ArriveAtDyingPlayer(Mastermind& director) { director.AddScore(75); }
};
