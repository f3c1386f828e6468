#include "core/Core_ClassRegistry.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// Every class of the game is made by its plain name, so that object streams can read
// any of them back; the game and its level factory are not registered.
TEST(GameClassRegistry, EveryGameClassIsMadeByItsName)
{
    constexpr const char* kNames[] = {
        "Bullet", "CreditsButton", "CreditState", "Emitter", "EndButton", "FeverSweeper", "FullscreenButton",
        "GameButton", "GameOverState", "GameOver_BackButton", "GameOver_DownButton", "GameOver_NextButton",
        "GameOver_UpButton", "HelpBullet", "HelpButton", "HelpEmitter", "HelperMind", "HelpFeverSweeper",
        "HelpIngame_MenuButton", "HelpingOne", "HighScore", "HighscoreButton", "HighscoreState", "Ingame_MenuButton",
        "IntroLogo", "LifeCounter", "MainMenuState", "Mastermind", "MenuButton", "MorphingOne", "MuteButton",
        "PhasingClass", "StartButton", "TransitionLayer",
    };
    static_assert(std::size(kNames) == 34);
    for (const char* name : kNames) {
        const Core::SmartPointer<Core::Object> object(Core::CreateObject(name));
        ASSERT_NE(object.Get(), nullptr) << name;
        EXPECT_STREQ(object->GetClassName(), name);
    }
    for (const char* name : {"MyGame", "MyLevelFactory"}) {
        EXPECT_EQ(Core::CreateObject(name), nullptr) << name;
    }
}

} // namespace
