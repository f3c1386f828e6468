#include "game/levels/RVN_LevelContentTables.h"

// The tutorial's HUD, drawn over the playing field: the play-time text (never shown
// here), both copies of the lives and score texts, the page text and its prompt to
// click, the pause message, both copies of the score and lives panels, the two
// countdown images (never shown here), the pause overlay, the pointer marker, the
// pause menu button and, over everything, the fade. The director writes the page
// texts and the pause display; the panels move their copies and texts when they start.
std::span<const ContentRow> Level8Layer0Content()
{
    static const std::array<ContentRow, 18> rows = {{
        TextRow{.name = "timer", .text = "00:00", .x = -21, .y = 262, .visible = false},
        TextRow{.name = "PlayerLife", .text = "3 x Life", .x = -390, .y = -282, .z = 0.1f},
        TextRow{.name = "HighScore2", .text = "0000000000", .x = -593, .y = 202, .z = 0.1f},
        TextRow{.name = "PlayerLife2", .text = "3 x Life", .x = 262, .y = -273, .z = 0.1f},
        TextRow{.name = "HighScore", .text = "0000000000", .x = 181, .y = 261, .z = 0.1f},
        TextRow{.name = "helptext", .text = "MyText", .x = -354, .y = 184, .z = 1},
        TextRow{.name = "continuetext", .text = "Click to Continue...", .x = -354, .y = 86, .z = 1},
        TextRow{.name = "PauseText", .text = "MyText", .x = -354, .y = 188, .z = 2.2f, .visible = false},
        SpriteRow{.name = "HighScoreHUD", .className = "HighScore", .images = {"HIGHSCORE_BG"}, .x = -25, .y = 351,
                  .actor = 18},
        SpriteRow{.name = "LifeCounterHUD", .className = "LifeCounter", .images = {"LIFE_BG"}, .x = -313, .y = 397,
                  .actor = 19},
        SpriteRow{.name = "HighScoreHUD2", .images = {"HIGHSCORE_BG"}, .x = -312, .y = 352, .actor = 18},
        SpriteRow{.name = "LifeCounterHUD2", .images = {"LIFE_BG"}, .x = -21, .y = 406, .actor = 19},
        SpriteRow{.name = "countdown1", .images = {"COUNTDOWN1"}, .z = 0.1f, .actor = 20, .visible = false},
        SpriteRow{.name = "countdown2", .images = {"COUNTDOWN2"}, .z = 0.1f, .actor = 21, .visible = false},
        SpriteRow{.name = "pauseoverlay", .images = {"PAUSEOVERLAY"}, .z = 2, .actor = 22},
        SpriteRow{.name = "pointer", .images = {"POINTER"}, .x = -478, .y = -81, .z = 2.2f, .actor = 23,
                  .visible = false},
        SpriteRow{.name = "ingame_menubutton", .className = "HelpIngame_MenuButton", .images = {"MENUBUTTON"}, .x = 5,
                  .y = -229, .z = 3, .actor = 24, .speed = 12},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
