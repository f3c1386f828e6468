#include "game/levels/RVN_LevelContentTables.h"

// The game level's HUD, drawn over the playing field: the score, lives and play-time
// texts, the pause message, the four fever gauges along the edges, both copies of the
// score and lives panels (under their texts: equal depths would draw in either
// order), the two countdown images, the pause overlay, the pointer marker, the pause
// menu button and, over everything, the fade. The panels, the
// director and the button's pause machine move, show and hide these when they start.
std::span<const ContentRow> Level4Layer0Content()
{
    static const std::array<ContentRow, 20> rows = {{
        TextRow{.name = "HighScore2", .text = "000000000", .x = -593, .y = 201, .z = 1.1f},
        TextRow{.name = "PlayerLife2", .text = "3 x Life", .x = 262, .y = -273, .z = 1.1f},
        TextRow{.name = "timer", .text = "00:00", .x = -21, .y = 262, .z = 1},
        TextRow{.name = "HighScore", .text = "000000000", .x = 181, .y = 261, .z = 1.1f},
        TextRow{.name = "PlayerLife", .text = "3 x Life", .x = -390, .y = -282, .z = 1.1f},
        TextRow{.name = "PauseText", .text = "test", .x = -328, .y = 149, .z = 2.2f, .visible = false},
        SpriteRow{.name = "leftFeverUI", .images = {"SIDESWEEPER"}, .x = -395, .actor = 16},
        SpriteRow{.name = "rightFeverUI", .images = {"SIDESWEEPER"}, .x = 395, .actor = 16},
        SpriteRow{.name = "topFeverUI", .images = {"FEVERSWEEPER"}, .y = 292, .actor = 17},
        SpriteRow{.name = "bottomFeverUI", .images = {"FEVERSWEEPER"}, .y = -292, .actor = 17},
        SpriteRow{.name = "HighScoreHUD2", .images = {"HIGHSCORE_BG"}, .x = -312, .y = 352, .z = 1, .actor = 18},
        SpriteRow{.name = "LifeCounterHUD2", .images = {"LIFE_BG"}, .x = -21, .y = 406, .z = 1, .actor = 19},
        SpriteRow{.name = "countdown1", .images = {"COUNTDOWN1"}, .z = 1, .actor = 20, .visible = false},
        SpriteRow{.name = "countdown2", .images = {"COUNTDOWN2"}, .z = 1, .actor = 21, .visible = false},
        SpriteRow{.name = "HighScoreHUD", .className = "HighScore", .images = {"HIGHSCORE_BG"}, .x = -25, .y = 351,
                  .z = 1, .actor = 18},
        SpriteRow{.name = "LifeCounterHUD", .className = "LifeCounter", .images = {"LIFE_BG"}, .x = -313, .y = 397,
                  .z = 1, .actor = 19},
        SpriteRow{.name = "pauseoverlay", .images = {"PAUSEOVERLAY"}, .z = 2, .actor = 22},
        SpriteRow{.name = "pointer", .images = {"POINTER"}, .x = -478, .y = -47, .z = 2.2f, .actor = 23,
                  .visible = false},
        SpriteRow{.name = "ingame_menubutton", .className = "Ingame_MenuButton", .images = {"MENUBUTTON"}, .x = -3,
                  .y = -236, .z = 3, .actor = 24, .speed = 12},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
