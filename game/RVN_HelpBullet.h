#pragma once

#include "game/RVN_BulletShot.h"
#include "game/RVN_HelpFeverSweeper.h"
#include "game/RVN_HelperMind.h"
#include "game/RVN_HelpingOne.h"

// A shot of the tutorial (see BulletShot). Its PauseSM lists "PLAYERDIED" (0),
// "PAUSE" (1), "COLLECTEFFECT" (2) and "GAME" (3, initial). A sweeper's collect adds 20
// points to the director's score as they are, the player's collect is the director's
// combo step (100 points) with a collect sound, and a bullet taken in by the dying
// player adds 5. A fired bullet starts as the template was: the framework's start
// leaves its opacity and flags alone.
class HelpBullet : public BulletShot<HelpBullet, HelperMind, HelpingOne, HelpFeverSweeper> {
public:
    static constexpr PauseOrder kPauseOrder{.playerDied = 0, .collectEffect = 2, .pause = 1, .game = 3};

    HelpBullet() = default;
    explicit HelpBullet(const Animations& animations) : BulletShot(animations) {}
    HelpBullet(const HelpBullet& source) = default;

    Core::Object* Clone() const override;
    const char* GetClassName() const override { return "HelpBullet"; }
    std::uint32_t GetSize() const override { return sizeof(HelpBullet); }

    void CollectBySweeper(HelperMind& director) { director.AddScore(20); }
    void CollectByPlayer(HelperMind& director)
    {
        director.AddScoreCombo();
        PlayCollectSound();
    }
    void ArriveAtDyingPlayer(HelperMind& director) { director.AddScore(5); }
};
