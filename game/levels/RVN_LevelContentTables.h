#pragma once

#include "game/levels/RVN_LevelContent.h"

#include <algorithm>

// The rows of each level layer that places objects, one source file per layer
// (RVN_MyLevelFactory_<level>_<layer>.cpp).
std::span<const ContentRow> Level0Layer1Content();
std::span<const ContentRow> Level1Layer1Content();
std::span<const ContentRow> Level2Layer1Content();
std::span<const ContentRow> Level3Layer0Content();
std::span<const ContentRow> Level3Layer1Content();
std::span<const ContentRow> Level4Layer0Content();
std::span<const ContentRow> Level4Layer1Content();
std::span<const ContentRow> Level5Layer0Content();
std::span<const ContentRow> Level5Layer1Content();
std::span<const ContentRow> Level6Layer0Content();
std::span<const ContentRow> Level6Layer1Content();
std::span<const ContentRow> Level7Layer0Content();
std::span<const ContentRow> Level7Layer1Content();
std::span<const ContentRow> Level8Layer0Content();
std::span<const ContentRow> Level8Layer1Content();
std::span<const ContentRow> Level9Layer0Content();

// "layer1" of an intro level: the common background and, above it, the logo that
// fades in and out.
inline std::array<ContentRow, 2> IntroLayerRows(std::string_view logo, std::string_view image, std::int32_t actor)
{
    return {{
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = logo, .className = "IntroLogo", .images = {image}, .z = 1.0f, .actor = actor},
    }};
}

// The rows of one layer given in two parts, first then second.
template <std::size_t First, std::size_t Second>
std::array<ContentRow, First + Second> JoinRows(const std::array<ContentRow, First>& first,
                                                const std::array<ContentRow, Second>& second)
{
    std::array<ContentRow, First + Second> rows;
    std::copy(first.begin(), first.end(), rows.begin());
    std::copy(second.begin(), second.end(), rows.begin() + First);
    return rows;
}

// The particle systems of a playing field (the Game and Help levels), built with the
// field; the rules raise their rates. The two levels name other copies of the same
// textures.
struct FieldParticleTextures {
    std::string_view vortex;
    std::string_view bulletTime;
};
inline std::array<ContentRow, 3> FieldParticleRows(const FieldParticleTextures& textures)
{
    return {{
        // A swirl of four sprites spinning as they shrink and fade, where the player died.
        ParticleRow{.name = "vortexPS",
                    .texture = textures.vortex,
                    .particleCount = 4,
                    .rotationSpeed = ParticleRow::Range{5, 50},
                    .directionMode = 1},
        // Sparks from orange to yellow flying out fast and fading to nothing.
        ParticleRow{.name = "explodePS",
                    .texture = "Particle_Texture.png",
                    .particleCount = 128,
                    .z = 0.1f,
                    .startColors = {{1, 0.4f, 0, 1}, {1, 1, 0, 1}},
                    .endColors = {{0, 0, 0, 0}, {0, 0, 0, 0}},
                    .particleSpeed = {128, 256}},
        // One ring growing from nothing to 64 times its size.
        ParticleRow{.name = "bulletTimePS",
                    .texture = textures.bulletTime,
                    .particleCount = 1,
                    .z = 0.4f,
                    .startScales = {{0, 0}, {0, 0}},
                    .endScales = {{64, 64}, {64, 64}}},
    }};
}
