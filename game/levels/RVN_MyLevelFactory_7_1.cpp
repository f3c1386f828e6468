#include "game/levels/RVN_LevelContentTables.h"

// The credits: the page texts (the level rewrites and slides them page by page), the
// closing line shown after the last page, the button sounds, the background, the way
// back to the menu, the developers' pictures and the copyright strip at the top.
std::span<const ContentRow> Level7Layer1Content()
{
    static const std::array<ContentRow, 11> rows = {{
        TextRow{.name = "text0", .text = "DEVELOPERS: ", .x = -169, .y = 54, .z = 0.1f},
        TextRow{.name = "text1", .text = "DEVELOPER ONE\nDEVELOPER TWO", .x = 1, .y = 7, .z = 0.1f},
        TextRow{.name = "text2", .text = "THANKS FOR PLAYING! ^^", .x = -109, .y = 20, .z = 0.1f, .visible = false},
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep014.wav"},
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump14.wav"},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
        SpriteRow{.name = "menuButton", .className = "MenuButton", .images = {"MENUBUTTON"}, .x = 195, .y = -219,
                  .actor = 24, .speed = 12},
        SpriteRow{.name = "thumper", .images = {"THUMPER"}, .x = 196, .y = -242, .actor = 8, .speed = 12},
        SpriteRow{.name = "dev_face_1", .images = {"DEVFACE1"}, .x = -341, .y = -212, .actor = 32},
        SpriteRow{.name = "dev_face_2", .images = {"DEVFACE2"}, .x = 339, .y = -209, .actor = 33},
        SpriteRow{.name = "copyright", .images = {"COPYRIGHT"}, .x = 1, .y = 284.3f, .z = 2, .actor = 14},
    }};
    return rows;
}
