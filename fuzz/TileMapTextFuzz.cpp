// Tile-map text files (Collision2D::TileMap::ReadInformationFromText): any text gives a
// complete, consistent map or false and the map unchanged; a map read can be placed,
// animated and copied.

#include "collision/Collision_TileMap.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Collision2D::TileMap map;
    if (!map.ReadInformationFromText(reinterpret_cast<const char*>(data), size)) {
        return 0;
    }
    map.SetBoundingRectangle(100.0f, -100.0f, 100.0f, -100.0f);
    map.SetPosition(Math::Vector2D(3.0f, -2.0f));
    for (int step = 0; step < 4; ++step) {
        map.Update(0.3f);
    }
    const Collision2D::TileMap copy(map);
    return 0;
}
