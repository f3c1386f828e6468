#pragma once

// The engine's side of the framework benchmark's level (FrameworkBenchScene.h), shared
// by the benchmark and the reference-frame test: the game of one level shaped like the
// game's, with N physical sprites bouncing between walls.

#include "zorvex/Zorvex_Game.h"

#include <cstdint>

namespace FrameworkBench {

// Writes the level's sheet and walls once, into a folder of their own.
void WriteResources();

// Walls bounce sprites without loss; sprites do not stop each other.
class BenchGame : public Zorvex::Game {
public:
    explicit BenchGame(std::int32_t sprites);

    bool GetContactProperties(Zorvex::GameObject*, Zorvex::GameObject* other, float& restitution,
                              float& friction) override;
};

} // namespace FrameworkBench
