#include "game/levels/RVN_LevelContentTables.h"

// The tutorial prompt: the advice, the three ways on (game, tutorial, menu) each with
// a thumper below it, and the fade. It has no button sounds, so its buttons hover
// silently.
std::span<const ContentRow> Level9Layer0Content()
{
    static const std::array<ContentRow, 9> rows = {{
        TextRow{.name = "text0",
                .text = "IT IS HIGHLY RECOMMENDED FOR NEW PLAYERS \nTO PLAY THE TUTORIAL FIRST!\n\n"
                        "CLICK ON THE 'HELP' BUTTON \nIF YOU ARE NEW TO THE GAME!",
                .x = -270,
                .y = 184,
                .z = 1},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "startButton", .className = "StartButton", .images = {"STARTBUTTON"}, .x = -173, .y = -139,
                  .actor = 11, .speed = 12},
        SpriteRow{.name = "helpButton", .className = "HelpButton", .images = {"HELPBUTTON"}, .x = 175, .y = -139,
                  .actor = 9, .speed = 12},
        SpriteRow{.name = "menuButton", .className = "MenuButton", .images = {"MENUBUTTON"}, .x = 1, .y = -237,
                  .actor = 24, .speed = 12},
        SpriteRow{.name = "sprite3", .images = {"THUMPER"}, .x = -178, .y = -162, .actor = 8, .speed = 12},
        SpriteRow{.name = "sprite4", .images = {"THUMPER"}, .x = 176, .y = -163, .actor = 8, .speed = 12},
        SpriteRow{.name = "sprite5", .images = {"THUMPER"}, .x = 3, .y = -255, .actor = 8, .speed = 12},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
