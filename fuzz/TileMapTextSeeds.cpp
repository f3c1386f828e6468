// Seeds: tile maps with one and two tiles, still and animated, in both line endings.

#include "fuzz/support/FuzzSeeds.h"

#include <string>

namespace TileMapTextSeeds {

// Copies only the characters, with no terminating zero added, so the fuzz target sees exactly the
// text and nothing more.
FuzzSeeds::Bytes Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

// Puts '\r' before each '\n', so "T0\nX\n" becomes "T0\r\nX\r\n"; a '\r' already in the text is
// kept, and text without '\n' comes back unchanged.
std::string WithCarriageReturns(const std::string& text)
{
    std::string result;
    for (char c : text) {
        if (c == '\n') {
            result += '\r';
        }
        result += c;
    }
    return result;
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    const std::string animated = "LLL20\nLLL15\nLLLLL32\nLLLLLLLLLLLL2\nT0\nLLLLL2\nLLLLLLLLLLL0.5 0.5\n"
                                 "LLLLLLLLLLLLL3 4\nLLLL1 2\n\nT1\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL7\nLLLL9\n\n"
                                 "LLLLLLLLLLLL2\n(0,0,0)\n(5,0,1)\n";
    const std::string still = "LLL10\nLLL10\nLLLLL10\nLLLLLLLLLLLL1\nT0\nLLLLL1\nLLLLLLLLLLL1\nLLLLLLLLLLLLL1\n"
                              "LLLL7\n\nLLLLLLLLLLLL3\n(0,0,0)\n(9,9,0)\n(4,5,0)\n";
    // Only the animated map is also given with CRLF endings; the still map stays with LF endings.
    return {{"animated", Text(animated)}, {"animated-crlf", Text(WithCarriageReturns(animated))},
            {"still", Text(still)}};
}

} // namespace TileMapTextSeeds

QUIVALA_FUZZ_SEEDS(tile_map_text, TileMapTextSeeds::MakeSeeds)
