#include "game/levels/RVN_LevelContentTables.h"

// The game-over screen's world: the button sounds (nothing plays them here) and the
// background.
std::span<const ContentRow> Level5Layer1Content()
{
    static const std::array<ContentRow, 3> rows = {{
        SoundRow{.name = "buttonOut", .file = "Whoosh_Deep011.wav"},
        SoundRow{.name = "buttonIn", .file = "Whoosh_BigJump11.wav"},
        SpriteRow{.name = "background", .images = {"BACKGROUND"}},
    }};
    return rows;
}
