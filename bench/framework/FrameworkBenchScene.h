#pragma once

// The scene of the framework benchmark, shared by the engine's side and SFML's so that
// both draw the same sprites: positions are pixels from the window's centre, y up.

#include <cmath>
#include <cstdint>
#include <vector>

namespace FrameworkBench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// Frames run before measuring, so lists, pools and caches have grown to their steady size.
constexpr int kWarmUpFrames = 120;

// The sheet: one row of 7 cells of 16 x 16 texels, each a colour of its own around a
// transparent corner; every sprite shows the cells in turn, all in step.
constexpr int kCellSide = 16;
constexpr int kFrames = 7;
constexpr int kSheetWidth = kCellSide * kFrames;
constexpr float kFrameDelay = 0.1f;

// RGBA bytes, top row first.
inline std::vector<std::uint8_t> MakeSheetPixels()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSheetWidth) * kCellSide * 4);
    for (int y = 0; y < kCellSide; ++y) {
        for (int x = 0; x < kSheetWidth; ++x) {
            const int cell = x / kCellSide;
            std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * kSheetWidth + x) * 4;
            pixel[0] = static_cast<std::uint8_t>(60 + cell * 30);
            pixel[1] = static_cast<std::uint8_t>(250 - cell * 30);
            pixel[2] = static_cast<std::uint8_t>((cell * 97) % 256);
            pixel[3] = (x % kCellSide) + y < 3 ? 0 : 255;
        }
    }
    return pixels;
}

// The walls run around the window, 10 units inside its edges; sprites start inside.
constexpr float kWallX = kWidth / 2.0f - 10.0f;
constexpr float kWallY = kHeight / 2.0f - 10.0f;
constexpr float kCollisionRadius = 6.0f;

struct Motion {
    float x, y;   // start position
    float vx, vy; // units per second
};

// Sprite i: a place on a grid inside the walls and a speed of 60 to 480 units/s in a
// direction of its own.
inline Motion StartOf(int index)
{
    const float column = static_cast<float>(index % 37);
    const float row = static_cast<float>((index / 37) % 27);
    const float speed = 60.0f + static_cast<float>((index * 53) % 421);
    const float angle = 0.7f * static_cast<float>(index) + 0.2f;
    return {-360.0f + 20.0f * column, -260.0f + 20.0f * row, speed * std::cos(angle), speed * std::sin(angle)};
}

// Where sprite i would be after t seconds bouncing between the walls (the peer's
// stand-in for the engine's physics).
inline float Bounce(float start, float velocity, float t, float limit)
{
    const float span = 2.0f * (limit - kCollisionRadius);
    float offset = std::fmod(start + (limit - kCollisionRadius) + velocity * t, 2.0f * span);
    if (offset < 0.0f) {
        offset += 2.0f * span;
    }
    return (offset <= span ? offset : 2.0f * span - offset) - (limit - kCollisionRadius);
}

} // namespace FrameworkBench
