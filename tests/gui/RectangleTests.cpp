/*
 * Checks rectangle arithmetic and streaming: NRectangle holds a position and a size, and
 * TRectangle adds a texture coordinate for each of its four corners. The tests pin down when
 * Intersect counts as valid, that IsInside counts the edges, how ClipTextured moves texture
 * coordinates in proportion to the cut, and the byte sizes written to a MemoryFile.
 */
#include "core/Core_MemoryFile.h"
#include "gui/Gui_NRectangle.h"
#include "gui/Gui_TRectangle.h"

#include <gtest/gtest.h>

namespace {

using GUI::NRectangle;
using GUI::TRectangle;

// Compares each corner's u and v with float tolerance, naming the corner in the failure message.
void ExpectTexCoords(const TRectangle& rect, const std::array<Math::Vector2D, 4>& expected)
{
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        EXPECT_FLOAT_EQ(rect.GetTexCoord(corner).x, expected[corner].x) << "u of corner " << corner;
        EXPECT_FLOAT_EQ(rect.GetTexCoord(corner).y, expected[corner].y) << "v of corner " << corner;
    }
}

// Intersect writes the overlap into out even when it returns false, which the -1 start values
// reveal. A result is valid only from one pixel up, so 1.0 passes and 0.999 fails, and rectangles
// that are apart give right minus left, 10 − 20 = −10.
TEST(GuiRectangle, OverlapsNarrowerThanAPixelAreEmptyButStillWritten)
{
    struct Case {
        NRectangle b;
        bool valid;
        float width;
    };
    const NRectangle a(0, 0, 10, 10);
    const Case cases[] = {
        {{10, 0, 5, 10}, false, 0.0f},    // touching on the right edge
        {{9, 9, 5, 5}, true, 1.0f},       // exactly one pixel square
        {{9.001f, 0, 5, 5}, false, 0.999f},
        {{20, 0, 5, 5}, false, -10.0f},   // apart: a negative width
    };
    for (const Case& c : cases) {
        NRectangle out(-1, -1, -1, -1);
        EXPECT_EQ(GUI::Intersect(out, a, c.b), c.valid) << c.b.GetLeft();
        EXPECT_NEAR(out.GetWidth(), c.width, 1e-4f) << c.b.GetLeft();
    }
}

// The rectangle at (10, 20), sized 30 by 40, reaches 40 and 60; points exactly on those edges are
// inside, and points 0.01 past them are not.
TEST(GuiRectangle, EveryEdgeAndCornerIsInside)
{
    const NRectangle rect(10, 20, 30, 40);
    EXPECT_TRUE(rect.IsInside(10, 20));
    EXPECT_TRUE(rect.IsInside(40, 60));
    EXPECT_TRUE(rect.IsInside(10, 60));
    EXPECT_TRUE(rect.IsInside(40, 20));
    EXPECT_FALSE(rect.IsInside(40.01f, 30));
    EXPECT_FALSE(rect.IsInside(20, 19.99f));
}

// Cutting the 100 by 50 rectangle to its left half moves the right corners' u from 1 to 0.5. The
// mirrored case keeps x 0 to 50 and y 25 to 50, so u runs from 1 to 0.5, and the v of 0 on the y 0
// side becomes 0.5. A failed clip leaves out unchanged.
TEST(GuiRectangle, ClippingMovesTheTextureCoordinatesWithTheCut)
{
    TRectangle out;
    ASSERT_TRUE(GUI::ClipTextured(out, TRectangle(0, 0, 100, 50), NRectangle(0, 0, 50, 50)));
    EXPECT_EQ(out, NRectangle(0, 0, 50, 50));
    ExpectTexCoords(out, {{{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}}});

    TRectangle mirrored(0, 0, 100, 50);
    mirrored.SetTexCoord(0, {1, 0});
    mirrored.SetTexCoord(1, {0, 0});
    mirrored.SetTexCoord(2, {0, 1});
    mirrored.SetTexCoord(3, {1, 1});
    ASSERT_TRUE(GUI::ClipTextured(out, mirrored, NRectangle(0, 25, 50, 100)));
    ExpectTexCoords(out, {{{1, 0.5f}, {0.5f, 0.5f}, {0.5f, 1}, {1, 1}}});

    const TRectangle untouched = out;
    EXPECT_FALSE(GUI::ClipTextured(out, mirrored, NRectangle(200, 0, 10, 10)));
    ExpectTexCoords(out, {{untouched.GetTexCoord(0), untouched.GetTexCoord(1), untouched.GetTexCoord(2),
                           untouched.GetTexCoord(3)}});
}

// An NRectangle streams as four 4-byte values, 16 bytes, and a TRectangle adds four 2D texture
// coordinates, 32 bytes more, so the file grows to 16 + 48 = 64.
TEST(GuiRectangle, StreamsAs16And48BytesAndReadsBackEveryValue)
{
    TRectangle textured(1, 2, 3, 4);
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        textured.SetTexCoord(corner, {0.1f * static_cast<float>(corner), 0.2f + static_cast<float>(corner)});
    }
    Core::MemoryFile file;
    file << NRectangle(5, 6, 7, 8);
    EXPECT_EQ(file.GetSize(), 16u);
    file << textured;
    EXPECT_EQ(file.GetSize(), 64u);

    Core::MemoryFile reader(file.GetData(), file.GetSize());
    NRectangle plain;
    TRectangle read;
    reader >> plain >> read;
    EXPECT_FALSE(reader.HasError());
    EXPECT_EQ(plain, NRectangle(5, 6, 7, 8));
    EXPECT_EQ(static_cast<const NRectangle&>(read), NRectangle(1, 2, 3, 4));
    for (std::int32_t corner = 0; corner < 4; ++corner) {
        EXPECT_EQ(read.GetTexCoord(corner).x, textured.GetTexCoord(corner).x);
        EXPECT_EQ(read.GetTexCoord(corner).y, textured.GetTexCoord(corner).y);
    }
}

} // namespace
