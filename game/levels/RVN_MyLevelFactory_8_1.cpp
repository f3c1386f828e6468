#include "game/levels/RVN_LevelContentTables.h"

namespace {

// The particle systems of the Help level: a point emitter at the system's origin
// firing all round, no gravity, particles recycled and added onto what lies beneath,
// nothing emitted until the tutorial's rules raise the rate.
constexpr ParticleRow HelpParticles(std::string_view name, std::string_view texture, std::int32_t count, float z)
{
    return ParticleRow{.name = name,
                       .emitterX = 0,
                       .emitterY = 0,
                       .directionDegrees = {0, 360},
                       .texture = texture,
                       .particleCount = count,
                       .size = 256,
                       .gravityX = 0,
                       .gravityY = 0,
                       .lifetime = 0,
                       .z = z,
                       .x = 0,
                       .y = 0,
                       .rotation = 0,
                       .scale = {1, 1},
                       .visible = true,
                       .recycle = true,
                       .emissionRate = {0, 0},
                       .sourceBlend = 6,
                       .destinationBlend = 1,
                       .startColors = {{1, 1, 1, 1}, {1, 1, 1, 1}},
                       .endColors = {{1, 1, 1, 0}, {1, 1, 1, 0}},
                       .particleLifetime = {2, 2},
                       .particleSpeed = {0, 0},
                       .directionMode = 0,
                       .startScales = {{1, 1}, {2, 2}},
                       .endScales = {{0, 0}, {0, 0}},
                       .localCoordinates = false,
                       .warmUp = 0};
}

// A swirl of four sprites spinning as they shrink and fade, where the player died.
constexpr ParticleRow VortexRow()
{
    ParticleRow row = HelpParticles("vortexPS", "DeathSwirl0.png", 4, 0.0f);
    row.rotationSpeed = ParticleRow::Range{5, 50};
    row.directionMode = 1;
    return row;
}

// Sparks from orange to yellow flying out fast and fading to nothing.
constexpr ParticleRow ExplosionRow()
{
    ParticleRow row = HelpParticles("explodePS", "Particle_Texture.png", 128, 0.1f);
    row.startColors[0] = {1, 0.4f, 0, 1};
    row.startColors[1] = {1, 1, 0, 1};
    row.endColors[0] = {0, 0, 0, 0};
    row.endColors[1] = {0, 0, 0, 0};
    row.particleSpeed = {128, 256};
    return row;
}

// One ring growing from nothing to 64 times its size.
constexpr ParticleRow BulletTimeRow()
{
    ParticleRow row = HelpParticles("bulletTimePS", "BulletTime00.png", 1, 0.4f);
    row.startScales[0] = {0, 0};
    row.startScales[1] = {0, 0};
    row.endScales[0] = {64, 64};
    row.endScales[1] = {64, 64};
    return row;
}

} // namespace

// The tutorial's playing field: the level's sounds, the background, the hidden
// templates that the pages and the emitters copy (bullet and emitter), the tutorial
// director, the two fever bars parked off the field, the player, and the particle
// systems of death and bullet time.
std::span<const ContentRow> Level8Layer1Content()
{
    static const std::array<ContentRow, 25> rows = {{
        SoundRow{.name = "collectSound1", .file = "Beep_SynthTone010.wav"},
        SoundRow{.name = "deathSound", .file = "Explo_Medium_15_Deep0.wav"},
        SoundRow{.name = "collectSound2", .file = "Menu_SynthTone021.wav"},
        SoundRow{.name = "collectSound3", .file = "Menu_SynthTone020.wav"},
        SoundRow{.name = "collectSound4", .file = "Menu_SynthTone070.wav"},
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep0100.wav"},
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump100.wav"},
        SoundRow{.name = "countdown", .file = "countdown0.wav"},
        SoundRow{.name = "loopstart", .file = "loopstart0.wav"},
        SoundRow{.name = "mochange", .file = "Whoosh_Deep050.wav"},
        SoundRow{.name = "whoosher", .file = "Whoosh_BigJump30.wav"},
        SoundRow{.name = "feverSpawn", .file = "College_Yeah0.wav"},
        SoundRow{.name = "almostFever", .file = "College_Chant_Go_Loop0.wav", .looping = true},
        SoundRow{.name = "bullettimeStart", .file = "Scifi_PowerDown_MechArm20.wav"},
        SoundRow{.name = "bullettimeEnd", .file = "Scifi_PowerUp_MechArm30.wav"},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "masterdot", .className = "HelpBullet", .images = {"DOT", "COLLECTEFFECT"}, .x = -455,
                  .y = 265, .collisionType = 1, .actor = 27, .speed = 24, .physics = true, .mass = 1,
                  .canCollideWithGroup0 = false, .canCollideWithGroup1 = true},
        SpriteRow{.name = "mastermind", .className = "HelperMind", .images = {"MASTERMIND"}, .x = -528, .y = 328,
                  .actor = 26},
        SpriteRow{.name = "masterhelpemitter", .className = "HelpEmitter", .images = {"EMITTER"}, .x = -452, .y = 161,
                  .actor = 25, .speed = 12},
        SpriteRow{.name = "feversweeperdown", .className = "HelpFeverSweeper", .images = {"FEVERSWEEPER"}, .x = -6,
                  .y = 324, .z = 1, .collisionType = 1, .actor = 17, .physics = true},
        SpriteRow{.name = "feversweeperup", .className = "HelpFeverSweeper", .images = {"FEVERSWEEPER"}, .x = -14,
                  .y = -338, .z = 1, .collisionType = 1, .actor = 17, .physics = true},
        SpriteRow{.name = "morphingone", .className = "HelpingOne", .images = {"MORPHINGONE"}, .y = -1, .z = 3,
                  .collisionType = 1, .actor = 15, .speed = 12, .physics = true, .zCollision = 1},
        VortexRow(),
        ExplosionRow(),
        BulletTimeRow(),
    }};
    return rows;
}
