#include "game/levels/RVN_SpriteSheets.h"
#include "tests/tools/GeneratedFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using ResgenTest::GeneratedFolder;
using ResgenTest::LoadPicture;
using ResgenTest::Picture;

Picture Sheet(std::string_view name)
{
    return LoadPicture(GeneratedFolder() / "Animations" / (std::string(name) + ".png"));
}

// The centre pixel of frame k: column k mod columns, row k div columns from the bottom.
std::uint8_t CentreAlpha(const Picture& picture, const SpriteSheet& sheet, int frame)
{
    const int column = frame % sheet.columns;
    const int row = sheet.rows - 1 - frame / sheet.columns;
    return picture.Alpha(column * sheet.frameWidth + sheet.frameWidth / 2, row * sheet.frameHeight + sheet.frameHeight / 2);
}

// Pictures that fill their whole frame and so keep no transparent margin.
bool FullBleed(std::string_view name)
{
    return name == "BACKGROUND" || name == "PAUSEOVERLAY" || name == "FEVERSWEEPER";
}

} // namespace

// The grids and frame sizes the levels cut the sheets with, written out here once
// more so that a slip in the shared list shows up as well as a wrong picture.
TEST(SpriteSheets, EverySheetHasItsGridTimesItsFrameSize)
{
    struct Expected {
        const char* name;
        int columns, rows, frames, frameWidth, frameHeight;
    };
    const Expected expected[] = {
        {"BACKGROUND", 1, 1, 1, 800, 600}, {"MARNOVI", 1, 1, 1, 354, 104}, {"ZORVEX", 1, 1, 1, 428, 104},
        {"LOGO", 1, 1, 1, 500, 500}, {"TITLE_LEFT", 1, 1, 1, 279, 130}, {"TITLE_RIGHT", 1, 1, 1, 406, 131},
        {"TITLE_LINK", 1, 1, 1, 104, 145}, {"MUTE", 2, 1, 2, 64, 64}, {"FULLSCREEN", 2, 1, 2, 64, 64},
        {"THUMPER", 3, 3, 9, 128, 32}, {"STARTBUTTON", 7, 6, 40, 156, 64}, {"HIGHSCOREBUTTON", 7, 6, 40, 156, 64},
        {"HELPBUTTON", 7, 6, 40, 156, 64}, {"EXITBUTTON", 7, 6, 40, 156, 64}, {"MENUBUTTON", 7, 6, 40, 156, 64},
        {"COPYRIGHT", 1, 1, 1, 800, 32}, {"MORPHINGONE", 7, 6, 41, 32, 32}, {"SIDESWEEPER", 1, 1, 1, 12, 600},
        {"FEVERSWEEPER", 1, 1, 1, 800, 16}, {"HIGHSCORE_BG", 1, 1, 1, 296, 42}, {"LIFE_BG", 1, 1, 1, 296, 42},
        {"COUNTDOWN1", 1, 1, 1, 128, 32}, {"COUNTDOWN2", 1, 1, 1, 128, 32}, {"PAUSEOVERLAY", 1, 1, 1, 800, 600},
        {"POINTER", 1, 1, 1, 128, 128}, {"EMITTER", 6, 6, 35, 32, 32}, {"MASTERMIND", 1, 1, 1, 64, 64},
        {"DOT", 4, 4, 14, 16, 16}, {"COLLECTEFFECT", 5, 5, 21, 64, 64}, {"UPBUTTON", 3, 3, 9, 64, 64},
        {"BACKBUTTON", 3, 3, 9, 64, 64}, {"HIGH", 1, 1, 1, 188, 88}, {"SCORE", 1, 1, 1, 227, 97},
        {"DEVFACE1", 1, 1, 1, 120, 174}, {"DEVFACE2", 1, 1, 1, 120, 182},
    };
    ASSERT_EQ(std::size(expected), kSpriteSheets.size());
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.name);
        const SpriteSheet* sheet = FindSpriteSheet(e.name);
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->columns, e.columns);
        EXPECT_EQ(sheet->rows, e.rows);
        EXPECT_EQ(sheet->frames, e.frames);
        EXPECT_EQ(sheet->frameWidth, e.frameWidth);
        EXPECT_EQ(sheet->frameHeight, e.frameHeight);
        const Picture picture = Sheet(e.name);
        EXPECT_EQ(picture.width, e.columns * e.frameWidth);
        EXPECT_EQ(picture.height, e.rows * e.frameHeight);
    }
}

// Cells are filtered and mipmapped: a frame's picture must not reach its cell's edge,
// or it would bleed into the neighbouring frame.
TEST(SpriteSheets, EveryFrameKeepsATransparentBorder)
{
    for (const SpriteSheet& sheet : kSpriteSheets) {
        if (FullBleed(sheet.name)) {
            continue;
        }
        SCOPED_TRACE(std::string(sheet.name));
        const Picture picture = Sheet(sheet.name);
        ASSERT_EQ(picture.width, sheet.Width());
        int opaqueEdgePixels = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const bool edge = x % sheet.frameWidth == 0 || x % sheet.frameWidth == sheet.frameWidth - 1 ||
                                  y % sheet.frameHeight == 0 || y % sheet.frameHeight == sheet.frameHeight - 1;
                opaqueEdgePixels += edge && picture.Alpha(x, y) > 0;
            }
        }
        EXPECT_EQ(opaqueEdgePixels, 0);
    }
}

TEST(SpriteSheets, FramesRunFromTheBottomLeftCell)
{
    const SpriteSheet& avatar = *FindSpriteSheet("MORPHINGONE");
    const Picture morphing = Sheet(avatar.name);
    EXPECT_GT(CentreAlpha(morphing, avatar, 0), 200) << "frame 0 shows the dot";
    EXPECT_EQ(CentreAlpha(morphing, avatar, 20), 0) << "frame 20 shows the ring";
    // The avatar's collision circle has radius 13 around the point 1 px left of and above the centre.
    EXPECT_GT(morphing.Alpha(15 - 12, 6 * 32 - 32 + 15), 200);
    EXPECT_GT(morphing.Alpha(15 + 12, 6 * 32 - 32 + 15), 200);

    const SpriteSheet& bullets = *FindSpriteSheet("DOT");
    const Picture dot = Sheet(bullets.name);
    EXPECT_GT(CentreAlpha(dot, bullets, 0), 200);
    EXPECT_EQ(CentreAlpha(dot, bullets, 7), 0);
    // The looping ranges close: frame 6 is frame 0 again, and 13 is 7.
    EXPECT_EQ(CentreAlpha(dot, bullets, 6), CentreAlpha(dot, bullets, 0));
    EXPECT_EQ(CentreAlpha(dot, bullets, 13), CentreAlpha(dot, bullets, 7));
}

TEST(SpriteSheets, FullScreenLayersAreOpaque)
{
    for (const char* name : {"BACKGROUND", "PAUSEOVERLAY"}) {
        SCOPED_TRACE(name);
        const Picture picture = Sheet(name);
        ASSERT_FALSE(picture.rgba.empty());
        int translucent = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                translucent += picture.Alpha(x, y) != 255;
            }
        }
        EXPECT_EQ(translucent, 0);
    }
}
