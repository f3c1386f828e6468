// Seeds: the level files the resource generator writes (empty layers and the main
// menu's walls), one with circles, in both line endings, and the form without ids.

#include "fuzz/support/FuzzSeeds.h"

#include <string>

namespace StaticCollisionFileSeeds {

FuzzSeeds::Bytes Text(const std::string& text)
{
    return {text.begin(), text.end()};
}

std::vector<FuzzSeeds::Seed> MakeSeeds()
{
    const std::string walls = "Segments 4\n-400,-300,400,-300,0,0\n400,-300,400,300,0,0\n"
                              "400,300,-400,300,0,0\n-400,300,-400,-300,0,0\nCircles 0\n";
    const std::string circles = "Segments 1\n0.5 , -2.5e1 , 3 , 4 , 257.9 , 7\nCircles 2\n1,2,3,4,5\n-6,7.25,8,-1,9\n";
    const std::string withoutIds = "Segments 1\n1,2,3,4,5\nCircles 1\n6,7,8,9\n";
    return {{"empty", Text("Segments 0\nCircles 0\n")}, {"walls", Text(walls)},
            {"walls-crlf", Text("Segments 1\r\n-400,-300,400,-300,0,0\r\nCircles 0\r\n")}, {"circles", Text(circles)},
            {"without-ids", Text(withoutIds)}};
}

} // namespace StaticCollisionFileSeeds

QUIVALA_FUZZ_SEEDS(static_collision_file, StaticCollisionFileSeeds::MakeSeeds)
