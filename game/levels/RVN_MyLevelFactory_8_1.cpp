/*
 * Builds, once, the tutorial's playing-field rows in the same shape as the game level's: fifteen
 * sound rows, seven sprite rows, then the particle rows that FieldParticleRows makes. The sound
 * and particle file names differ from the game level's, and the sprites use the tutorial classes
 * instead. The bullet template turns on collisions with group 1 explicitly. Unlike the game
 * level's emitter template, this one leaves its collision type at the row default.
 */
#include "game/levels/RVN_LevelContentTables.h"

// The tutorial's playing field: the level's sounds, the background, the hidden
// templates that the pages and the emitters copy (bullet and emitter), the tutorial
// director, the two fever bars parked off the field, the player, and the particle
// systems of death and bullet time.
std::span<const ContentRow> Level8Layer1Content()
{
    // The 22 must equal the listed rows: with fewer rows the array ends in default-constructed
    // rows, and with more it fails to compile. The 25 must match what JoinRows returns for these
    // arguments, so adding a row means raising both numbers.
    static const std::array<ContentRow, 25> rows = JoinRows(std::array<ContentRow, 22>{{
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
    }},
        FieldParticleRows({.vortex = "DeathSwirl0.png", .bulletTime = "BulletTime00.png"}));
    // The span refers to the static array, so it outlives the call and every call returns the same
    // rows.
    return rows;
}
