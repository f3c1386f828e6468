#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The skeleton every level of the game shares: the level's name, its one-track
// jukebox and the collision grids of its three layers (the HUD layer, "layer1" and
// "layer2"). Levels are numbered by their place in the table.

inline constexpr std::size_t kLevelCount = 10;
inline constexpr std::size_t kLayersPerLevel = 3;

// Depth of "layer2": the distance at which a 45-degree field of view sees 600 units
// of height (300 / tan 22.5 degrees).
inline constexpr float kBackLayerDepth = 724.26398f;

// The collision grid of a layer: origin, size in world units, cells of 100.
struct LayerGrid {
    float originX = -400.0f;
    float originY = -300.0f;
    float width = 800.0f;
    float height = 600.0f;
};
inline constexpr float kGridCellSize = 100.0f;

struct LevelSkeleton {
    std::string_view name;
    std::string_view music;  // under "\Resources\JukeBoxes\"
    bool repeat;
    bool musicAtBuild;  // the others start their music from their own logic
    std::array<LayerGrid, kLayersPerLevel> grids;
};

inline constexpr std::string_view kSplashMusic = "SplashMusic\\Whoosh_LogoFade.wav";
inline constexpr std::string_view kGameMusic = "GameMusic\\gameloop.wav";
inline constexpr std::string_view kScreenMusic = "GameOver\\41 - Sumo Romp2.wav";

inline constexpr std::array<LevelSkeleton, kLevelCount> kLevelTable = {{
    {"IntroMarnovi", kSplashMusic, false, true, {}},
    {"IntroZorvex", kSplashMusic, false, true, {}},
    {"IntroTarnel", kSplashMusic, false, true, {}},
    {"MainMenu", kGameMusic, true, false, {{{}, {-406, -301, 810, 601}, {}}}},
    {"Game", kGameMusic, true, false, {{{-593, -300, 994, 727}, {-516, -319, 918, 673}, {}}}},
    {"GameOver", kScreenMusic, true, true, {}},
    {"HighScore", kScreenMusic, true, true, {}},
    {"Credits", kScreenMusic, true, true, {{{}, {-401, -300, 802, 600}, {-401, -302, 804, 603}}}},
    {"Help", kGameMusic, true, false, {{{-593, -300, 993, 727}, {-560, -346, 962, 706}, {}}}},
    {"TutPrompt", kScreenMusic, true, true, {}},
}};
