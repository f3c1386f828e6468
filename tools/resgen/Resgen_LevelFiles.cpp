#include "tools/resgen/Resgen_Generators.h"

#include <array>
#include <string>

namespace Resgen {
namespace {

constexpr int kLevels = 10;
constexpr int kLayers = 3;

// The walls of the main menu's "layer1", on which the drifting credits button
// bounces: the edges of the visible field, corner to corner, at z 0. They run
// counterclockwise, so each wall's normal (its direction turned left) faces the
// field: static segments are met only from the side their normal points to.
std::string MainMenuWalls()
{
    return "Segments 4\n"
           "-400,-300,400,-300,0,0\n"
           "400,-300,400,300,0,0\n"
           "400,300,-400,300,0,0\n"
           "-400,300,-400,-300,0,0\n"
           "Circles 0\n";
}

// The default table: ten names of three capitals, scores falling from the top.
std::string DefaultHighScores()
{
    constexpr std::array<const char*, 10> kNames = {"ACE", "ORB", "DOT", "ZAP", "NEO", "LUX", "VOX", "ION", "SKY", "RAY"};
    std::string table;
    for (int rank = 1; rank <= 10; ++rank) {
        table += std::to_string(rank) + "\n" + kNames[rank - 1] + "\n" + std::to_string(27500 - 2500 * rank) + "\n";
    }
    return table;
}

} // namespace

void GenerateLevelFiles(Output& output)
{
    for (int level = 0; level < kLevels; ++level) {
        for (int layer = 0; layer < kLayers; ++layer) {
            const std::string name =
                "Layers Collisions/level" + std::to_string(level) + "_layer" + std::to_string(layer) + ".txt";
            output.Write(name, level == 3 && layer == 1 ? MainMenuWalls() : std::string("Segments 0\nCircles 0\n"));
        }
    }
    // The player's scores live in this file: a rebuild must never reset it.
    output.WriteIfMissing("highscore.txt", DefaultHighScores());
}

} // namespace Resgen
