#include "examples/minimal/Minimal_Game.h"

#include "examples/minimal/Minimal_LevelFactory.h"
#include "gui/Gui_HUD.h"
#include "zorvex/Zorvex_Layer.h"
#include "zorvex/Zorvex_Level.h"

#include <cmath>
#include <numbers>

MinimalGame::MinimalGame(Zorvex::LevelFactory* levels, const Engine::ApplicationSettings& settings)
    : Zorvex::Game(levels, settings, 0)
{
    SetTitle("Minimal");
    SetFrameRate(60.0);
    SetFixedFrameRate(true);
    // The GUI draws "Resources\Cursors\Arrow.png" beside the program as the pointer (the
    // grey test pattern while there is none); this game ships no images and shows none.
    GetHUD()->SetCursorVisible(false);
}

void MinimalGame::PreLevelUpdate(float dt)
{
    Zorvex::GameObject* ball = GetCurrentLevel()->GetLayer(0)->FindObjectByName(MinimalLevelFactory::kBallName);
    if (ball == nullptr) {
        return;
    }
    angle_ = std::fmod(angle_ + kDegreesPerSecond * dt, 360.0f);
    const float radians = angle_ * std::numbers::pi_v<float> / 180.0f;
    ball->SetPosition(kOrbitRadius * std::cos(radians), kOrbitRadius * std::sin(radians));
}
