#pragma once

#include <array>
#include <string_view>

// The sprite sheets of the game, one per image under Resources\Animations. A sheet
// is cut into columns x rows equal frames of frameWidth x frameHeight pixels (one
// world unit each); frame k sits in column k mod columns and row k div columns,
// row 0 being the bottom band of the picture. Cells past the frame count stay empty.
//
// The resource generator draws the pictures from this list and the level content
// cuts them with it, so a sheet and the sprites that show it cannot disagree.
struct SpriteSheet {
    std::string_view name;  // file name without ".png"; the animation bears it too
    int columns;
    int rows;
    int frames;
    int frameWidth;   // pixels
    int frameHeight;  // pixels

    constexpr int Width() const { return columns * frameWidth; }
    constexpr int Height() const { return rows * frameHeight; }
};

inline constexpr std::array<SpriteSheet, 35> kSpriteSheets = {{
    {"BACKGROUND", 1, 1, 1, 800, 600},
    {"MARNOVI", 1, 1, 1, 354, 104},
    {"ZORVEX", 1, 1, 1, 428, 104},
    {"LOGO", 1, 1, 1, 500, 500},
    {"TITLE_LEFT", 1, 1, 1, 279, 130},
    {"TITLE_RIGHT", 1, 1, 1, 406, 131},
    {"TITLE_LINK", 1, 1, 1, 104, 145},
    {"MUTE", 2, 1, 2, 64, 64},
    {"FULLSCREEN", 2, 1, 2, 64, 64},
    {"THUMPER", 3, 3, 9, 128, 32},
    {"STARTBUTTON", 7, 6, 40, 156, 64},
    {"HIGHSCOREBUTTON", 7, 6, 40, 156, 64},
    {"HELPBUTTON", 7, 6, 40, 156, 64},
    {"EXITBUTTON", 7, 6, 40, 156, 64},
    {"MENUBUTTON", 7, 6, 40, 156, 64},
    {"COPYRIGHT", 1, 1, 1, 800, 32},
    {"MORPHINGONE", 7, 6, 41, 32, 32},
    {"SIDESWEEPER", 1, 1, 1, 12, 600},
    {"FEVERSWEEPER", 1, 1, 1, 800, 16},
    {"HIGHSCORE_BG", 1, 1, 1, 296, 42},
    {"LIFE_BG", 1, 1, 1, 296, 42},
    {"COUNTDOWN1", 1, 1, 1, 128, 32},
    {"COUNTDOWN2", 1, 1, 1, 128, 32},
    {"PAUSEOVERLAY", 1, 1, 1, 800, 600},
    {"POINTER", 1, 1, 1, 128, 128},
    {"EMITTER", 6, 6, 35, 32, 32},
    {"MASTERMIND", 1, 1, 1, 64, 64},
    {"DOT", 4, 4, 14, 16, 16},
    {"COLLECTEFFECT", 5, 5, 21, 64, 64},
    {"UPBUTTON", 3, 3, 9, 64, 64},
    {"BACKBUTTON", 3, 3, 9, 64, 64},
    {"HIGH", 1, 1, 1, 188, 88},
    {"SCORE", 1, 1, 1, 227, 97},
    {"DEVFACE1", 1, 1, 1, 120, 174},
    {"DEVFACE2", 1, 1, 1, 120, 182},
}};

// The sheet of that name, or null.
constexpr const SpriteSheet* FindSpriteSheet(std::string_view name)
{
    for (const SpriteSheet& sheet : kSpriteSheets) {
        if (sheet.name == name) {
            return &sheet;
        }
    }
    return nullptr;
}
