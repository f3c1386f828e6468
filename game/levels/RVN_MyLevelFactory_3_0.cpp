/*
 * Supplies the rows of the main menu's HUD layer, which BuildLevel3Layer0 reaches through
 * GetLayerContent. The rows are held in a function-local static array, created on the first call
 * and kept for the rest of the program. They are built in array order, and that order is also the
 * update order. Only the sounds lack an actor index; the sprites pick their collision shapes
 * through their rows.
 */
#include "game/levels/RVN_LevelContentTables.h"

// The main menu's screen: the button sounds, the title in three pulsing words, the
// mute and full-screen toggles, the menu buttons each with a thumper below it, the
// copyright strip and, over everything, the fade.
std::span<const ContentRow> Level3Layer0Content()
{
    // The size 17 must equal the number of rows. The four thumpers share the name "thumper" and
    // actor 8, so FindBuilt only ever finds the first one. Only title_left uses its actor's shapes
    // (collisionType 1); the other sprites collide by bounding rectangle, and transitionlayer
    // falls back to actor 0.
    static const std::array<ContentRow, 17> rows = {{
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump1.wav"},
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep01.wav"},
        SpriteRow{.name = "title_left", .className = "PhasingClass", .images = {"TITLE_LEFT"}, .x = -140, .y = 185,
                  .collisionType = 1, .actor = 4, .updateOnIdle = true},
        SpriteRow{.name = "title_right", .className = "PhasingClass", .images = {"TITLE_RIGHT"}, .x = 45, .y = 1,
                  .actor = 5},
        SpriteRow{.name = "title_link", .className = "PhasingClass", .images = {"TITLE_LINK"}, .x = -23, .y = 88,
                  .actor = 6},
        SpriteRow{.name = "muteButton", .className = "MuteButton", .images = {"MUTE"}, .x = -375, .y = 275, .actor = 7,
                  .playing = false, .loop = false, .scaleX = 0.5f, .scaleY = 0.5f},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = 244, .y = -207, .z = 0.1f, .actor = 8, .speed = 12},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = 81, .y = -208, .z = 0.1f, .actor = 8, .speed = 12},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = -249, .y = -207, .z = 0.1f, .actor = 8, .speed = 12},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = -82, .y = -208, .z = 0.1f, .actor = 8, .speed = 12},
        SpriteRow{.name = "helpButton", .className = "HelpButton", .images = {"HELPBUTTON"}, .x = 80, .y = -180,
                  .z = 1, .actor = 9, .speed = 12},
        SpriteRow{.name = "highscoreButton", .className = "HighscoreButton", .images = {"HIGHSCOREBUTTON"}, .x = -84,
                  .y = -181, .z = 1, .actor = 10, .speed = 12},
        SpriteRow{.name = "startButton", .className = "StartButton", .images = {"STARTBUTTON"}, .x = -249, .y = -181,
                  .z = 1, .actor = 11, .speed = 12},
        SpriteRow{.name = "fullscreenButton", .className = "FullscreenButton", .images = {"FULLSCREEN"}, .x = 367,
                  .y = 268, .z = 1, .actor = 12},
        SpriteRow{.name = "endButton", .className = "EndButton", .images = {"EXITBUTTON"}, .x = 244, .y = -181, .z = 1,
                  .actor = 13, .speed = 12},
        SpriteRow{.name = "copyright", .images = {"COPYRIGHT"}, .y = -284, .z = 2, .actor = 14},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    // The span views the static array, so it stays valid after the call returns.
    return rows;
}
