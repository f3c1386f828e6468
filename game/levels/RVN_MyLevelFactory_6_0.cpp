#include "game/levels/RVN_LevelContentTables.h"

// The high-score screen: the names and the scores (filled in by the level when it
// starts), a faint hint and the fade.
std::span<const ContentRow> Level6Layer0Content()
{
    static const std::array<ContentRow, 4> rows = {{
        TextRow{.name = "highscoreDisplay2", .text = "MyText", .x = -12, .y = 58},
        TextRow{.name = "text0", .text = "the secret lies within the dididado vod...", .x = -394, .y = -292,
                .opacity = 0.2f},
        TextRow{.name = "highscoreDisplay1", .text = "MyText", .x = -104, .y = 58, .z = 0.1f},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
