#include "collision/Collision_DynamicObject.h"
#include "core/Math_Random.h"
#include "game/RVN_Bullet.h"
#include "game/RVN_Emitter.h"
#include "game/RVN_HelpIngame_MenuButton.h"
#include "game/RVN_HighScore.h"
#include "game/RVN_Ingame_MenuButton.h"
#include "game/RVN_LifeCounter.h"
#include "game/RVN_MorphingOne.h"
#include "tests/game/levels/HelpPlayFixture.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TutorialTwinTest : public GamePlay::HelpPlayTest {
protected:
    // An active clone of the emitter template at (100, 100) firing dots, not placed yet.
    HelpEmitter* CloneActiveEmitter()
    {
        auto* emitter = static_cast<HelpEmitter*>(EmitterTemplate().Clone());
        emitter->SetName("slavehelpemitter");
        emitter->SetPosition(100, 100);
        emitter->SetActive(true);
        emitter->SetBulletKind(HelpBullet::kDot);
        return emitter;
    }
    void Place(HelpEmitter* emitter) { game->GetCurrentLevel()->GetLayer(1)->AddGameObject(emitter, false, nullptr); }
};

template <class T>
std::vector<std::string> StateNames(const Zorvex::StateMachine<T>& machine)
{
    std::vector<std::string> names;
    for (const auto& state : machine.GetStates()) {
        names.emplace_back(state->name.c_str());
    }
    return names;
}

// The state order of every machine of a game class and of its tutorial twin, with the
// state a new object starts in.
TEST(TutorialTwins, ListTheirMachinesStatesInTheirOwnOrder)
{
    const Core::SmartPointer<MorphingOne> morphingOne(QEL_NEW MorphingOne());
    const Core::SmartPointer<HelpingOne> helpingOne(QEL_NEW HelpingOne());
    const Core::SmartPointer<Bullet> bullet(QEL_NEW Bullet());
    const Core::SmartPointer<HelpBullet> helpBullet(QEL_NEW HelpBullet());
    const Core::SmartPointer<Emitter> emitter(QEL_NEW Emitter());
    const Core::SmartPointer<HelpEmitter> helpEmitter(QEL_NEW HelpEmitter());
    const Core::SmartPointer<Ingame_MenuButton> button(QEL_NEW Ingame_MenuButton());
    const Core::SmartPointer<HelpIngame_MenuButton> helpButton(QEL_NEW HelpIngame_MenuButton());
    struct Case {
        const char* machine;
        std::vector<std::string> states;
        std::int32_t initial;
        std::vector<std::string> expected;
        std::int32_t expectedInitial;
    };
    const Case cases[] = {
        {"MorphingOne", StateNames(*morphingOne->GetPauseMachine()), morphingOne->GetPauseMachine()->GetCurrent(),
         {"GAME", "PAUSE"}, 0},
        {"HelpingOne", StateNames(*helpingOne->GetPauseMachine()), helpingOne->GetPauseMachine()->GetCurrent(),
         {"PAUSE", "GAME"}, 1},
        {"Bullet", StateNames(*bullet->GetPauseMachine()), bullet->GetPauseMachine()->GetCurrent(),
         {"PLAYERDIED", "COLLECTEFFECT", "PAUSE", "GAME"}, 3},
        {"HelpBullet", StateNames(*helpBullet->GetPauseMachine()), helpBullet->GetPauseMachine()->GetCurrent(),
         {"PLAYERDIED", "PAUSE", "COLLECTEFFECT", "GAME"}, 3},
        {"Emitter PauseSM", StateNames(*emitter->GetPauseMachine()), emitter->GetPauseMachine()->GetCurrent(),
         {"PLAYERDIED", "GAME", "PAUSE"}, 1},
        {"HelpEmitter PauseSM", StateNames(*helpEmitter->GetPauseMachine()),
         helpEmitter->GetPauseMachine()->GetCurrent(), {"PLAYERDIED", "PAUSE", "GAME"}, 2},
        {"Emitter EmitterLogic", StateNames(*emitter->GetLogicMachine()), emitter->GetLogicMachine()->GetCurrent(),
         {"Sprinkler", "Burst", "Horizontal", "Shooter", "Vertical", "Starting"}, 5},
        {"HelpEmitter EmitterLogic", StateNames(*helpEmitter->GetLogicMachine()),
         helpEmitter->GetLogicMachine()->GetCurrent(),
         {"Vertical", "Horizontal", "Burst", "Shooter", "Sprinkler", "Starting"}, 5},
        {"Ingame_MenuButton", StateNames(*button->GetPauseMachine()), button->GetPauseMachine()->GetCurrent(),
         {"PAUSE", "GAME"}, 1},
        {"HelpIngame_MenuButton", StateNames(*helpButton->GetPauseMachine()),
         helpButton->GetPauseMachine()->GetCurrent(), {"PAUSE", "GAME"}, 1},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.states, test.expected) << test.machine;
        EXPECT_EQ(test.initial, test.expectedInitial) << test.machine;
    }
}

// The tutorial bullet's scores: a sweeper's collect adds 20 as it is (no combo step),
// the player's collect is the director's combo step (100 points; combo counting
// starts blocked), and a bullet taken in by the dying player adds 5.
TEST_F(TutorialTwinTest, APlayersCollectGoesThroughTheComboStep)
{
    Frames(2, {.y = -100});
    const Core::SmartPointer<HelpBullet> bullet = FireBullet(60, -100, {-10, 0}, HelpBullet::kDot);
    Frames(30, {.y = -100});
    EXPECT_TRUE(bullet->IsCollected());
    EXPECT_EQ(Director().GetScore(), 100);
    EXPECT_EQ(Director().GetCombo(), 0);
}

TEST_F(TutorialTwinTest, ASweepersCollectAddsTwentyDirectly)
{
    Frames(2, {.x = 300, .y = -250});
    const Core::SmartPointer<HelpBullet> bullet = FireBullet(0, -200, {0.4f, 0.0f}, HelpBullet::kCircle);
    Sweeper(true).Start(true);
    Frames(20, {.x = 300, .y = -250});
    EXPECT_TRUE(bullet->IsCollected());
    EXPECT_EQ(Director().GetScore(), 20);
    EXPECT_EQ(Player().GetLives(), 3);
}

TEST_F(TutorialTwinTest, ABulletTakenInByTheDyingPlayerAddsFive)
{
    Frames(2, {.x = -200, .y = 0});
    const Core::SmartPointer<HelpBullet> bullet = FireBullet(200, 0, {3, 3}, HelpBullet::kDot);
    Frame({.x = -200, .y = 0});
    Player().Hit();
    ASSERT_TRUE(Director().IsPlayerDying());
    for (int frame = 0; frame < 400 && !bullet->IsDestroyRequested(); ++frame) {
        Frame({.x = -200, .y = 0});
    }
    EXPECT_TRUE(bullet->IsDestroyRequested());
    EXPECT_EQ(Director().GetScore(), 5);
}

// Without a start of its own a fired tutorial bullet keeps the template's opacity; it
// is counted by the tutorial's director once, however often it is destroyed.
TEST_F(TutorialTwinTest, AFiredBulletKeepsTheTemplatesLooksAndIsCountedOnce)
{
    Frame({});
    const Core::SmartPointer<HelpBullet> bullet = FireBullet(0, 100, {0, 0}, HelpBullet::kDot);
    EXPECT_EQ(Director().GetLiveBullets(), 1);
    Frame({});
    EXPECT_FLOAT_EQ(bullet->GetOpacity(), 1.0f);
    bullet->Destroy();
    bullet->Destroy();
    EXPECT_EQ(Director().GetLiveBullets(), 0);
}

// A tutorial emitter fires every 15 frames while active but never ages, glides or
// dies by itself, whatever its life and glide say.
TEST_F(TutorialTwinTest, AnEmitterNeverAgesNorGlides)
{
    Frame({});
    HelpEmitter* emitter = CloneActiveEmitter();
    emitter->SetRemainingLife(20);
    emitter->SetGlide(true);
    ASSERT_NE(emitter->GetGlideStep(), Math::Vector2D());
    Place(emitter);
    Frames(400);
    EXPECT_EQ(emitter->GetPosition(), Math::Vector2D(100, 100));
    EXPECT_EQ(emitter->GetRemainingLife(), 20);
    EXPECT_FALSE(emitter->IsDestroyRequested());
    EXPECT_LT(emitter->GetCurrentFrameIndex(), 30);
    EXPECT_GT(Director().GetLiveBullets(), 0);
}

// The tutorial's pages own its emitters: the player's death holds their fire until the
// respawn instead of destroying them, so a task page still has its emitter after it.
TEST_F(TutorialTwinTest, AnEmitterOutlivesThePlayersDeathAndFiresAfterTheRespawn)
{
    Frame({});
    HelpEmitter* emitter = CloneActiveEmitter();
    Place(emitter);
    Frames(60);
    Player().Hit();
    ASSERT_TRUE(Director().IsPlayerDying());
    Frames(2);
    const std::int32_t firedBeforeTheRespawn = Director().GetLiveBullets();
    for (int frame = 0; frame < 400 && Director().IsPlayerDying(); ++frame) {
        Frame({});
        EXPECT_FALSE(emitter->IsDestroyRequested());
    }
    ASSERT_FALSE(Director().IsPlayerDying());
    EXPECT_LE(Director().GetLiveBullets(), firedBeforeTheRespawn);
    Frames(60);
    EXPECT_FALSE(emitter->IsDestroyRequested());
    EXPECT_EQ(emitter->GetPauseMachine()->GetCurrent(), HelpEmitter::kPauseOrder.game);
    EXPECT_GT(Director().GetLiveBullets(), 0);
    EXPECT_FALSE(EmitterTemplate().IsDestroyRequested());
}

// The pages choose the pattern: the logic's first step keeps the Sprinkler they set,
// whatever the generator would have drawn there (vertical pairs would starve the
// bullet-time page), and draws nothing.
TEST_F(TutorialTwinTest, TheFirstLogicStepKeepsThePatternThePagesSet)
{
    Frame({});
    for (std::uint32_t seed = 0; seed < 5; ++seed) {
        HelpEmitter* emitter = CloneActiveEmitter();
        emitter->SetFiringPattern(HelpEmitter::kSprinkler);
        Place(emitter);
        auto* logic = emitter->GetLogicMachine();
        Math::SetRandomSeed(seed);
        logic->Update(GamePlay::kFrameTime);
        EXPECT_EQ(Math::GetRandomState(), seed) << "the first step draws nothing";
        logic->Update(GamePlay::kFrameTime);
        EXPECT_EQ(logic->GetCurrent(), HelpEmitter::kLogicOrder.sprinkler) << "seed " << seed;
    }
}

// The pages set the pattern directly: a sprinkling emitter turns to bursting when the
// pattern becomes 4, and fires its twelve shots at the next step.
TEST_F(TutorialTwinTest, ASprinklerTurnsToBurstWhenItsPatternBecomesFour)
{
    Frame({});
    HelpEmitter& emitter = EmitterTemplate();
    emitter.SetBulletKind(HelpBullet::kCircle);
    emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    emitter.SetFiringPattern(HelpEmitter::kSprinkler);
    emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    EXPECT_EQ(emitter.GetLogicMachine()->GetCurrent(), HelpEmitter::kLogicOrder.sprinkler);
    EXPECT_EQ(Director().GetLiveBullets(), 1);
    emitter.SetFiringPattern(HelpEmitter::kBurst);
    emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    EXPECT_EQ(emitter.GetLogicMachine()->GetCurrent(), HelpEmitter::kLogicOrder.burst);
    EXPECT_EQ(Director().GetLiveBullets(), 1 + 12);
    emitter.SetFiringPattern(HelpEmitter::kSprinkler);
    emitter.GetLogicMachine()->Update(GamePlay::kFrameTime);
    EXPECT_EQ(emitter.GetLogicMachine()->GetCurrent(), HelpEmitter::kLogicOrder.burst);
}

// An idle tutorial sweeper is parked off the field, shown and touchable, below it when
// it goes up and above it otherwise; started, it takes the player's height first.
TEST_F(TutorialTwinTest, AnIdleSweeperParksOffTheFieldAndAStartedOneLeavesFromThePlayer)
{
    Frames(2, {.x = 120, .y = 75});
    for (const bool upward : {true, false}) {
        HelpFeverSweeper& bar = Sweeper(upward);
        EXPECT_EQ(bar.GetPosition(), Math::Vector2D(0, 406)) << upward;
        EXPECT_TRUE(bar.GetVisible());
        EXPECT_TRUE(bar.GetCollisionObject()->GetCanCollid(0));
        EXPECT_EQ(bar.GetCollisionObject()->GetCollisionType(), 0);
    }
    Sweeper(true).Start(true);
    Sweeper(false).Start(false);
    Frame({.x = 120, .y = 75});
    for (const bool upward : {true, false}) {
        HelpFeverSweeper& bar = Sweeper(upward);
        EXPECT_TRUE(bar.IsStarted());
        EXPECT_EQ(bar.GetCollisionObject()->GetCollisionType(), 1);
        EXPECT_NEAR(bar.GetPositionY(), upward ? 80.0f : 70.0f, 0.01f) << upward;
    }
    EXPECT_TRUE(Sweeper(false).GetFlipVertical());
    // Done, each bar is parked on the side it left from. The last sweep's velocity
    // stays, so the physics step moves a parked bar on by 5 units before its next idle
    // step places it again.
    Frames(60, {.x = 120, .y = 75});
    EXPECT_FALSE(Sweeper(true).IsActive());
    EXPECT_EQ(Sweeper(true).GetPositionX(), 0.0f);
    EXPECT_NEAR(Sweeper(true).GetPositionY(), -406.0f + 5.0f, 0.01f);
    EXPECT_TRUE(Sweeper(false).IsActive());
    Frames(40, {.x = 120, .y = 75});
    EXPECT_FALSE(Sweeper(false).IsActive());
    EXPECT_NEAR(Sweeper(false).GetPositionY(), 406.0f - 5.0f, 0.01f);
    EXPECT_TRUE(Sweeper(true).GetVisible());
}

// The panels look for the game's player, so in the tutorial they stay where they
// started: the score on the right, the lives on the left.
TEST_F(TutorialTwinTest, ThePanelsKeepTheirStartingSides)
{
    Frames(30, {.x = 150, .y = 200});
    Frames(30, {.x = -150, .y = -200});
    EXPECT_FALSE(Find<HighScore>("HighScoreHUD").GetSide());
    EXPECT_TRUE(Find<LifeCounter>("LifeCounterHUD").GetSide());
}

// A right click pauses every tutorial object through the tutorial's director; a right
// click on the player resumes them.
TEST_F(TutorialTwinTest, ThePauseOfTheTutorialsDirectorHoldsEveryTwin)
{
    Frames(2, {.x = 50, .y = 50});
    const Core::SmartPointer<HelpBullet> bullet = FireBullet(-200, 100, {5, 0}, HelpBullet::kDot);
    auto& button = Find<HelpIngame_MenuButton>("ingame_menubutton");
    Frame({.x = 50, .y = 50});
    EXPECT_FALSE(button.GetVisible());
    Frame({.x = 50, .y = 50, .right = true});
    ASSERT_TRUE(Director().IsPaused());
    Frame({.x = 50, .y = 50});
    EXPECT_EQ(Player().GetPauseMachine()->GetCurrent(), HelpingOne::kPauseOrder.pause);
    EXPECT_EQ(bullet->GetPauseMachine()->GetCurrent(), HelpBullet::kPauseOrder.pause);
    EXPECT_EQ(EmitterTemplate().GetPauseMachine()->GetCurrent(), HelpEmitter::kPauseOrder.pause);
    EXPECT_TRUE(button.GetVisible());
    Frame({.x = 50, .y = 50, .right = true});
    ASSERT_FALSE(Director().IsPaused());
    Frame({.x = 50, .y = 50});
    EXPECT_EQ(Player().GetPauseMachine()->GetCurrent(), HelpingOne::kPauseOrder.game);
    EXPECT_EQ(bullet->GetPauseMachine()->GetCurrent(), HelpBullet::kPauseOrder.game);
    EXPECT_FALSE(button.GetVisible());
}

// A hit starts the tutorial director's death sequence; the respawn (the director's at
// the end of it) brings a dot back and leaves the form lock as it was.
TEST_F(TutorialTwinTest, TheRespawnGivesADotAndKeepsTheFormLock)
{
    Frame({});
    Player().SetFormLocked(true);
    Player().SetForm(HelpingOne::kCircle);
    Player().Hit();
    EXPECT_TRUE(Director().IsPlayerDying());
    EXPECT_EQ(Director().GetDeathTimer(), 240);
    Player().Respawn();
    EXPECT_FALSE(Player().IsDead());
    EXPECT_EQ(Player().GetForm(), HelpingOne::kDot);
    EXPECT_TRUE(Player().IsFormLocked());
    EXPECT_EQ(Player().GetLives(), 2);
}

} // namespace
