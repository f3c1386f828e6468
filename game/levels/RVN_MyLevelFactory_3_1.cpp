#include "game/levels/RVN_LevelContentTables.h"

// The main menu's world: the background, the drifting credits button (the player's
// image, bouncing off the walls of level3_layer1.txt) and the shockwave that the
// skeleton mounts on it.
std::span<const ContentRow> Level3Layer1Content()
{
    static const std::array<ContentRow, 3> rows = {{
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "creditsButton", .className = "CreditsButton", .images = {"MORPHINGONE"}, .x = -57, .y = 221,
                  .z = 1, .collisionType = 1, .actor = 15, .updateOnIdle = true, .speed = 12, .physics = true,
                  .mass = 1, .velocityX = 15, .velocityY = 15},
        // Particles stay where they were emitted, grow from nothing to 32..64 and fade
        // from opaque white to transparent over two seconds, blended additively.
        ParticleRow{.name = "shockwavePS",
                    .emitterX = 0,
                    .emitterY = 0,
                    .directionDegrees = {0, 360},
                    .texture = "BulletTime.png",
                    .particleCount = 8,
                    .size = 256,
                    .gravityX = 0,
                    .gravityY = 0,
                    .lifetime = 0,
                    .z = 0,
                    .x = -57,
                    .y = 221,
                    .rotation = 0,
                    .scale = {1, 1},
                    .visible = true,
                    .recycle = true,
                    .emissionRate = {0, 1},
                    .sourceBlend = 6,
                    .destinationBlend = 1,
                    .startColors = {{1, 1, 1, 1}, {1, 1, 1, 1}},
                    .endColors = {{1, 1, 1, 0}, {1, 1, 1, 0}},
                    .particleLifetime = {2, 2},
                    .particleSpeed = {0, 0},
                    .directionMode = 0,
                    .startScales = {{0, 0}, {0, 0}},
                    .endScales = {{32, 32}, {64, 64}},
                    .localCoordinates = false,
                    .warmUp = 0},
    }};
    return rows;
}
