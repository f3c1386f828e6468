#include "game/RVN_MyGame.h"
#include "physics/Physics_PhysicsEngine.h"
#include "tests/game/GameTestSupport.h"
#include "zorvex/Zorvex_Sprite.h"

#include <gtest/gtest.h>

namespace {

using GameTests::MakeGame;
using MyGameTest = GameTests::GameTest;

Core::SmartPointer<Zorvex::Sprite> MakeSprite(const char* name)
{
    Core::SmartPointer<Zorvex::Sprite> sprite(QEL_NEW Zorvex::Sprite());
    sprite->SetName(name);
    return sprite;
}

TEST_F(MyGameTest, FixesTheGamesSettings)
{
    EXPECT_EQ(GetMyGame(), game.Get());
    EXPECT_DOUBLE_EQ(game->GetFrameRate(), 60.0);
    EXPECT_TRUE(game->IsFixedFrameRate());
    EXPECT_FLOAT_EQ(Physics2D::PhysicsEngine::GetScale(), 15.0f);
    EXPECT_EQ(game->GetPhysicsEngine()->GetAccuracy(), 150u);
    EXPECT_STREQ(game->GetTitle(), "RVN");
    EXPECT_EQ(Core::String(game->GetIcon()), game->GetDirectory() + "\\Resources\\GameIcon\\GameIcon.ico");
    EXPECT_EQ(game->GetLastScore(), 0);
    EXPECT_FALSE(game->IsMuted());
    EXPECT_STREQ(game->GetClassName(), "Object");
}

TEST_F(MyGameTest, ContactsAreFilteredByTheLevelShown)
{
    const Core::SmartPointer<Zorvex::Sprite> button = MakeSprite("creditsButton");
    float restitution = 0.3f;
    float friction = 0.5f;
    EXPECT_TRUE(game->GetContactProperties(button.Get(), nullptr, restitution, friction));
    EXPECT_EQ(restitution, 0.3f);
    EXPECT_EQ(friction, 0.5f);

    game = nullptr;
    game = MakeGame(3);
    EXPECT_TRUE(game->GetContactProperties(button.Get(), nullptr, restitution, friction));
    EXPECT_EQ(restitution, 1.0f);
    EXPECT_EQ(friction, 0.0f);
}

TEST_F(MyGameTest, OnTheMainMenuTheCreditsButtonBouncesOffWallsOnly)
{
    const Core::SmartPointer<Zorvex::Sprite> button = MakeSprite("creditsButton");
    const Core::SmartPointer<Zorvex::Sprite> other = MakeSprite("title_left");
    struct Case {
        Zorvex::GameObject* a;
        Zorvex::GameObject* b;
        float restitution;
        float friction;
    };
    const Case cases[] = {
        {button.Get(), nullptr, 1.0f, 0.0f},
        {button.Get(), other.Get(), 0.3f, 0.5f},
        {other.Get(), nullptr, 0.3f, 0.5f},
        {other.Get(), button.Get(), 0.3f, 0.5f},
    };
    for (const Case& test : cases) {
        float restitution = 0.3f;
        float friction = 0.5f;
        EXPECT_TRUE(game->FilterContactMainMenu(test.a, test.b, restitution, friction));
        EXPECT_EQ(restitution, test.restitution);
        EXPECT_EQ(friction, test.friction);
    }
}

} // namespace
