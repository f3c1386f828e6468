#pragma once

// The scenes of the scene benchmark, shared by the engine's side and SFML's so that
// both draw the same things: positions are pixels from the window's centre, y up.

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace SceneBench {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Frames run before measuring, so lists and caches have grown to their steady size.
constexpr int kWarmUpFrames = 120;

// The sprite sheet: 256 x 256 texels, 8 x 8 cells of 32 x 32, each a colour of its
// own inside a transparent border; animations show the cells of one row in turn.
constexpr int kSheetSide = 256;
constexpr int kCellSide = 32;
constexpr int kCellsPerRow = kSheetSide / kCellSide;
constexpr float kFrameDelay = 0.05f;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// RGBA bytes, top row first.
inline std::vector<std::uint8_t> MakeSheetPixels()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSheetSide) * kSheetSide * 4);
    for (int y = 0; y < kSheetSide; ++y) {
        for (int x = 0; x < kSheetSide; ++x) {
            const int cell = (y / kCellSide) * kCellsPerRow + x / kCellSide;
            const bool border = x % kCellSide < 2 || y % kCellSide < 2;
            std::uint8_t* pixel = pixels.data() + (static_cast<std::size_t>(y) * kSheetSide + x) * 4;
            pixel[0] = static_cast<std::uint8_t>(40 + cell * 3);
            pixel[1] = static_cast<std::uint8_t>(255 - cell * 3);
            pixel[2] = static_cast<std::uint8_t>((cell * 37) % 256);
            pixel[3] = border ? 0 : 255;
        }
    }
    return pixels;
}

struct Position {
    float x;
    float y;
};

// Sprite i circles around its own place in a grid over the window.
inline Position SpritePosition(int index, int frame)
{
    const float column = static_cast<float>(index % 40);
    const float row = static_cast<float>((index / 40) % 30);
    const float phase = 0.05f * static_cast<float>(frame) + 0.3f * static_cast<float>(index);
    return {-390.0f + 20.0f * column + 8.0f * std::cos(phase), -290.0f + 20.0f * row + 8.0f * std::sin(phase)};
}

// The font: 16-texel cells; texts are lines of 50 printable characters.
constexpr int kFontCell = 16;
constexpr int kCharactersPerText = 50;

inline std::string MakeLine(int index)
{
    std::string line;
    for (int k = 0; k < kCharactersPerText; ++k) {
        line += static_cast<char>('!' + (index * 7 + k * 3) % 94);
    }
    return line;
}

inline Position TextPosition(int index)
{
    return {-390.0f + static_cast<float>(index % 2) * 10.0f, 280.0f - static_cast<float>(index % 40) * 14.0f};
}

// Particle i at a frame: a spiral of small rotated quads whose colour and size change.
struct ParticleState {
    float x, y, size, angle, r, g, b, a;
};

inline ParticleState ParticleAt(int index, int frame)
{
    const float t = 0.02f * static_cast<float>(frame) + 0.013f * static_cast<float>(index);
    const float radius = 20.0f + static_cast<float>(index % 280);
    return {radius * std::cos(t), radius * std::sin(t), 0.25f + 0.1f * std::sin(t * 3.0f), 30.0f * t,
            0.5f + 0.5f * std::sin(t), 0.5f, 0.5f + 0.5f * std::cos(t), 0.8f};
}

// The particle texture: 16 x 16 texels, white with a soft round alpha.
constexpr int kParticleSide = 16;

inline std::vector<std::uint8_t> MakeParticlePixels()
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kParticleSide) * kParticleSide * 4, 255);
    for (int y = 0; y < kParticleSide; ++y) {
        for (int x = 0; x < kParticleSide; ++x) {
            const float dx = static_cast<float>(x) - 7.5f;
            const float dy = static_cast<float>(y) - 7.5f;
            const float alpha = std::fmax(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy) / 8.0f);
            pixels[(static_cast<std::size_t>(y) * kParticleSide + x) * 4 + 3] = static_cast<std::uint8_t>(255 * alpha);
        }
    }
    return pixels;
}

} // namespace SceneBench
