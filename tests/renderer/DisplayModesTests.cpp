/*
 * Checks the DisplayModes table and the extension-name splitter. Each test builds a DisplayModes
 * from a literal list of modes and queries it, so no state passes between tests. The table is
 * checked three ways: the best mode for a request, the first mode that holds an 800 x 600 picture,
 * and the ascending lists of colour depths, resolutions and rates behind the printed table. The
 * extension test splits texts into a vector that already holds an entry, to show that names are
 * appended.
 */
#include "renderer/Renderer_DisplayModes.h"
#include "renderer/Renderer_OpenGLExtensions.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Renderer::DisplayMode;
using Renderer::DisplayModes;

// Three resolutions at 32 bits (one of them in two rates), one at 16 bits.
DisplayModes MakeModes()
{
    // The list is not in size order, and 1024 x 768 at 75 Hz comes before its 60 Hz twin, so the
    // ascending listings and searches below cannot come from input order.
    return DisplayModes({
        {1024, 768, 32, 75},
        {640, 480, 32, 60},
        {800, 480, 32, 60},
        {1024, 768, 32, 60},
        {640, 480, 16, 60},
    });
}

// Search order, as the cases show: the depth, then the resolution, then the rate. Each is the
// first one not below the request, or the largest one when all are below.
TEST(DisplayModes, BestModeIsTheFirstNotBelowTheRequestElseTheLargest)
{
    struct Case {
        DisplayMode request;
        DisplayMode best;
    };
    // Traces: for 800 x 600 at 32 bits, the 32-bit resolutions in ascending order are 640 x 480,
    // 800 x 480 and 1024 x 768. 1024 x 768 is the first one not below the request, and its first
    // rate not below 60 is 60. At 85 Hz no rate reaches 85, so the largest, 75, is taken. At 64
    // bits no depth reaches 64, so 32 is taken.
    const Case cases[] = {
        {{800, 600, 32, 60}, {1024, 768, 32, 60}}, // 800 x 480 is below 800 x 600
        {{800, 480, 32, 60}, {800, 480, 32, 60}},
        {{1024, 768, 32, 85}, {1024, 768, 32, 75}},
        {{1024, 768, 32, 70}, {1024, 768, 32, 75}},
        {{1024, 768, 32, 0}, {1024, 768, 32, 60}},
        {{1600, 1200, 32, 90}, {1024, 768, 32, 75}},
        {{640, 480, 8, 60}, {640, 480, 16, 60}},
        {{640, 480, 24, 60}, {640, 480, 32, 60}},
        {{800, 600, 64, 60}, {1024, 768, 32, 60}},
        {{800, 600, 16, 60}, {640, 480, 16, 60}},
    };
    const DisplayModes modes = MakeModes();
    for (const Case& entry : cases) {
        const DisplayMode best = modes.FindBestMode(entry.request);
        EXPECT_EQ(best, entry.best) << entry.request.width << " x " << entry.request.height << ", "
                                    << entry.request.bitsPerPixel << " bits, " << entry.request.refreshRate
                                    << " Hz gave " << best.width << " x " << best.height << ", "
                                    << best.bitsPerPixel << " bits, " << best.refreshRate << " Hz";
    }
}

// The mode full screen takes for the 800 x 600 picture: the first, in width-then-height
// order, at least as wide and as high as the picture; nothing on a display without one.
TEST(DisplayModes, TheFirstModeHoldingThePictureIsNotBelowItEitherWay)
{
    // taken is nullopt when no mode of the list can hold the picture.
    struct Case {
        const char* display;
        std::vector<DisplayMode> modes;
        std::optional<DisplayMode> taken;
    };
    // Every mode here is under 600 pixels high: the tallest is 576. So none can hold the picture.
    const std::vector<DisplayMode> wide{
        {1024, 576, 32, 60}, {960, 540, 32, 60}, {864, 486, 32, 60}, {800, 450, 32, 60}};
    std::vector<DisplayMode> wideUpTo1080 = wide;
    // The two larger modes are appended after the small ones. 1280 x 720 is taken over 1920 x 1080
    // because the order is by width, not by position in the list.
    wideUpTo1080.insert(wideUpTo1080.end(), {{1920, 1080, 32, 60}, {1280, 720, 32, 60}});
    // In the third case, 768 x 1024 is too narrow and 1024 x 576 too short. In the sixth, the only
    // large mode is 16-bit, so a 32-bit picture also needs a matching depth.
    const Case cases[] = {
        {"16:9 up to 1024 x 576", wide, std::nullopt},
        {"16:9 up to 1920 x 1080", wideUpTo1080, DisplayMode{1280, 720, 32, 60}},
        {"1024 x 576 beside 1024 x 768",
         {{1024, 576, 32, 60}, {768, 1024, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}, {640, 480, 32, 60}},
         DisplayMode{1024, 768, 32, 75}},
        {"800 x 600 among others", {{1024, 768, 32, 60}, {800, 600, 32, 60}, {640, 480, 32, 60}},
         DisplayMode{800, 600, 32, 60}},
        {"too small or too short", {{640, 480, 32, 60}, {800, 480, 32, 60}, {720, 576, 32, 60}}, std::nullopt},
        {"a larger mode at 16 bits only", {{1024, 768, 16, 60}, {640, 480, 32, 60}}, std::nullopt},
        {"none", {}, std::nullopt},
    };
    for (const Case& entry : cases) {
        // The picture asked for is 800 x 600 at 32 bits and 85 Hz. Where two rates of 1024 x 768
        // exist, 75 Hz is taken, as FindBestMode does for an 85 Hz request.
        const std::optional<DisplayMode> taken = DisplayModes(entry.modes).FindFirstModeHolding({800, 600, 32, 85});
        EXPECT_EQ(taken, entry.taken) << entry.display << " gave "
                                      << (taken ? std::to_string(taken->width) + " x " + std::to_string(taken->height)
                                                : "nothing");
    }
}

// With no modes at all, FindBestMode gives 100 x 100 at 16 bits and 60 Hz. This is the same value
// the adapter reports as its full-screen mode before any is set.
TEST(DisplayModes, EmptyTableGivesTheFallbackMode)
{
    const DisplayModes modes(std::vector<DisplayMode>{});
    EXPECT_EQ(modes.FindBestMode({800, 600, 32, 85}), (DisplayMode{100, 100, 16, 60}));
    EXPECT_TRUE(modes.GetColorDepths().empty());
}

// A depth with no modes gives empty lists. 1024 x 768 exists only at 32 bits, so asking for its
// rates at 16 bits also gives an empty list.
TEST(DisplayModes, TableListsDepthsResolutionsAndRatesAscending)
{
    const DisplayModes modes = MakeModes();
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<std::uint32_t>{16, 32}));
    EXPECT_EQ(modes.GetResolutions(32),
              (std::vector<DisplayModes::Resolution>{{640, 480}, {800, 480}, {1024, 768}}));
    EXPECT_EQ(modes.GetRefreshRates(32, {1024, 768}), (std::vector<std::uint32_t>{60, 75}));
    EXPECT_TRUE(modes.GetResolutions(24).empty());
    EXPECT_TRUE(modes.GetRefreshRates(24, {1024, 768}).empty());
    EXPECT_TRUE(modes.GetRefreshRates(16, {1024, 768}).empty());
}

// GetModes keeps all four entries, the repeated 640 x 480 x 32 x 60 included. The table merges
// them: one depth line, then one line per resolution with its rates in ascending order, each rate
// followed by a space.
TEST(DisplayModes, DuplicatesStayInTheListButNotInTheTable)
{
    const DisplayModes modes({{640, 480, 32, 60}, {800, 600, 32, 75}, {640, 480, 32, 60}, {800, 600, 32, 60}});
    EXPECT_EQ(modes.GetModes().size(), 4U);
    EXPECT_EQ(modes.FormatTable(), "Color Bits    Resolution    Refresh Rates\n"
                                   "==========    ==========    =============\n"
                                   "32\n"
                                   "              640 X  480    60 \n"
                                   "              800 X  600    60 75 \n");
}

// The file gets exactly the text FormatTable returns. It is removed once read back.
TEST(DisplayModes, WritesTheTableToAFile)
{
    const DisplayModes modes = MakeModes();
    const std::string path = testing::TempDir() + "DisplayModesTable.txt";
    ASSERT_TRUE(modes.WriteTable(path.c_str()));
    std::ifstream file(path);
    std::stringstream content;
    content << file.rdbuf();
    EXPECT_EQ(content.str(), modes.FormatTable());
    std::remove(path.c_str());
    // The folder does not exist under the temporary directory, so opening the file fails and
    // WriteTable returns false.
    EXPECT_FALSE(modes.WriteTable((testing::TempDir() + "no such folder/DisplayModes.txt").c_str()));
}

// Names are appended after the existing "kept" entry. Each single space ends a name, so two spaces
// give an empty name and a leading space gives an empty first name, but a trailing space adds
// nothing. Empty or null text appends nothing.
TEST(ExtensionNames, SplitAtEverySingleSpace)
{
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"GLX_A  GLX_B ", {"GLX_A", "", "GLX_B"}},
        {"GLX_A", {"GLX_A"}},
        {" GLX_A", {"", "GLX_A"}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& entry : cases) {
        std::vector<std::string> names{"kept"};
        Renderer::SplitExtensionNames(entry.text, names);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), entry.names.begin(), entry.names.end());
        EXPECT_EQ(names, expected) << (entry.text != nullptr ? entry.text : "(null)");
    }
}

} // namespace
