/*
 * Builds, once, the row table for the level's playing-field layer: fifteen sound rows, then seven
 * sprite rows, then the particle rows that FieldParticleRows makes from the two picture names. The
 * emitter template is the only listed sprite with collisions turned off outright. The bullet
 * template alone carries two images and a mass, and has collisions with group 0 disabled. The
 * player row sits highest at z 3, with a z collision of 1.
 */
#include "game/levels/RVN_LevelContentTables.h"

// The playing field: the level's sounds, the background, the hidden templates that
// the rules copy (emitter and bullet), the director, the two fever bars waiting just
// off the field, the player, and the particle systems of death and bullet time (the
// skeleton mounts the bullet-time ring on the player).
std::span<const ContentRow> Level4Layer1Content()
{
    // The inner array's 22 must equal the number of listed rows: fewer listed rows would leave
    // default-constructed rows at the end, and more fail to compile. The outer 25 must match the
    // array that JoinRows returns for these arguments, so adding a row means raising both numbers.
    // The static local is built on the first call only.
    static const std::array<ContentRow, 25> rows = JoinRows(std::array<ContentRow, 22>{{
        SoundRow{.name = "collectSound1", .file = "Beep_SynthTone01.wav"},
        SoundRow{.name = "deathSound", .file = "Explo_Medium_15_Deep.wav"},
        SoundRow{.name = "collectSound2", .file = "Menu_SynthTone01.wav"},
        SoundRow{.name = "collectSound3", .file = "Menu_SynthTone02.wav"},
        SoundRow{.name = "collectSound4", .file = "Menu_SynthTone07.wav"},
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep010.wav"},
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump10.wav"},
        SoundRow{.name = "countdown", .file = "countdown.wav"},
        SoundRow{.name = "loopstart", .file = "loopstart.wav"},
        SoundRow{.name = "mochange", .file = "Whoosh_Deep05.wav"},
        SoundRow{.name = "whoosher", .file = "Whoosh_BigJump3.wav"},
        SoundRow{.name = "feverSpawn", .file = "College_Yeah.wav"},
        SoundRow{.name = "almostFever", .file = "College_Chant_Go_Loop.wav", .looping = true},
        SoundRow{.name = "bullettimeStart", .file = "Scifi_PowerDown_MechArm2.wav"},
        SoundRow{.name = "bullettimeEnd", .file = "Scifi_PowerUp_MechArm3.wav"},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "masteremitter", .className = "Emitter", .images = {"EMITTER"}, .x = -500, .y = 260,
                  .collisionType = SpriteRow::kNoCollision, .actor = 25, .speed = 12},
        SpriteRow{.name = "mastermind", .className = "Mastermind", .images = {"MASTERMIND"}, .x = -480, .y = 322,
                  .actor = 26},
        SpriteRow{.name = "masterdot", .className = "Bullet", .images = {"DOT", "COLLECTEFFECT"}, .x = -456, .y = 265,
                  .z = 0.1f, .collisionType = 1, .actor = 27, .speed = 24, .physics = true, .mass = 1,
                  .canCollideWithGroup0 = false},
        SpriteRow{.name = "feversweeperup", .className = "FeverSweeper", .images = {"FEVERSWEEPER"}, .x = 1, .y = -311,
                  .z = 1, .collisionType = 1, .actor = 17, .physics = true},
        SpriteRow{.name = "feversweeperdown", .className = "FeverSweeper", .images = {"FEVERSWEEPER"}, .x = -6,
                  .y = 324, .z = 1, .collisionType = 1, .actor = 17, .physics = true},
        SpriteRow{.name = "morphingone", .className = "MorphingOne", .images = {"MORPHINGONE"}, .z = 3,
                  .collisionType = 1, .actor = 15, .speed = 12, .physics = true, .zCollision = 1},
    }},
        FieldParticleRows({.vortex = "DeathSwirl.png", .bulletTime = "BulletTime0.png"}));
    // The span points into the static array, so it stays valid after return and every call yields
    // the same rows.
    return rows;
}
