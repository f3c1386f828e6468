#pragma once

#include "zorvex/Zorvex_Game.h"

// The minimal game: the engine runs its frame loop (input, the level's objects,
// collision, physics, drawing); the game's own part of each frame moves the ball
// round the centre of the window.
class MinimalGame : public Zorvex::Game {
public:
    // Radius of the ball's circle in pixels, and its speed in degrees per second.
    static constexpr float kOrbitRadius = 150.0f;
    static constexpr float kDegreesPerSecond = 90.0f;

    // Takes a reference to the factory; 60 frames per second, locked.
    MinimalGame(Zorvex::LevelFactory* levels, const Engine::ApplicationSettings& settings);

    // Each frame before the level's objects run: dt in seconds.
    void PreLevelUpdate(float dt) override;

private:
    float angle_ = 0.0f;
};
