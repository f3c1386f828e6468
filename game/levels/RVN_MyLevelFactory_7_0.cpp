#include "game/levels/RVN_LevelContentTables.h"

// The credits screen's only screen-space object: the fade.
std::span<const ContentRow> Level7Layer0Content()
{
    static const std::array<ContentRow, 1> rows = {{
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
