#include "game/levels/RVN_LevelContentTables.h"

// The game-over screen: the message, the rank window of three rows of the high-score
// table, the three letters of the name (shown when the score has a place), the four
// arrows of the name entry, the two title words and the fade. The down arrow and the
// next button turn the up and back images over themselves when they start.
std::span<const ContentRow> Level5Layer0Content()
{
    static const std::array<ContentRow, 14> rows = {{
        TextRow{.name = "gameover",
                .text = "    GAME OVER\n\nThank You For Playing!\n\n CLICK TO CONTINUE",
                .x = 137,
                .y = -166},
        TextRow{.name = "scoreDisplayUpper", .text = "MyText", .x = -287, .y = 74},
        TextRow{.name = "scoreDisplayMiddle", .text = "MyText", .x = -268, .y = -23, .scale = 2},
        TextRow{.name = "scoreDisplayLower", .text = "MyText", .x = -295, .y = -87},
        TextRow{.name = "namer1", .text = "A", .x = 170, .y = -26, .visible = false, .scale = 2},
        TextRow{.name = "namer2", .text = "A", .x = 220, .y = -26, .visible = false, .scale = 2},
        TextRow{.name = "namer3", .text = "A", .x = 268, .y = -26, .visible = false, .scale = 2},
        SpriteRow{.name = "downButton", .className = "GameOver_DownButton", .images = {"UPBUTTON"}, .x = 187,
                  .y = -45, .actor = 28, .speed = 12},
        SpriteRow{.name = "upButton", .className = "GameOver_UpButton", .images = {"UPBUTTON"}, .x = 188, .y = 56,
                  .actor = 28, .speed = 12},
        SpriteRow{.name = "nextButton", .className = "GameOver_NextButton", .images = {"BACKBUTTON"}, .x = 334, .y = 2,
                  .actor = 29, .speed = 12},
        SpriteRow{.name = "backButton", .className = "GameOver_BackButton", .images = {"BACKBUTTON"}, .x = 120, .y = 1,
                  .actor = 29, .speed = 12},
        SpriteRow{.name = "high", .className = "PhasingClass", .images = {"HIGH"}, .x = -123, .y = 226, .actor = 30},
        SpriteRow{.name = "score", .className = "PhasingClass", .images = {"SCORE"}, .x = 126, .y = 202, .actor = 31},
        SpriteRow{.name = "transitionlayer", .className = "TransitionLayer", .images = {"BACKGROUND"}, .z = 10},
    }};
    return rows;
}
