#include "game/levels/RVN_LevelContentTables.h"

// The high-score screen's world: the button sounds, the background, the way back to
// the menu with a thumper below it, and the two title words.
std::span<const ContentRow> Level6Layer1Content()
{
    static const std::array<ContentRow, 7> rows = {{
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep013.wav"},
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump13.wav"},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "menuButton", .className = "MenuButton", .images = {"MENUBUTTON"}, .x = 311, .y = -246,
                  .actor = 24, .speed = 12},
        SpriteRow{.name = "high", .className = "PhasingClass", .images = {"HIGH"}, .x = -108, .y = 225, .actor = 30},
        SpriteRow{.name = "score", .className = "PhasingClass", .images = {"SCORE"}, .x = 116, .y = 208, .actor = 31},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = 314, .y = -268, .actor = 8, .speed = 12},
    }};
    return rows;
}
