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
        // from opaque white to transparent over two seconds, at most one a second.
        ParticleRow{.name = "shockwavePS",
                    .texture = "BulletTime.png",
                    .particleCount = 8,
                    .x = -57,
                    .y = 221,
                    .emissionRate = {0, 1},
                    .startScales = {{0, 0}, {0, 0}},
                    .endScales = {{32, 32}, {64, 64}}},
    }};
    return rows;
}
