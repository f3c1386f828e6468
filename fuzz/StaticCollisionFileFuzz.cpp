// Static-collision level files (Zorvex::ParseStaticCollision): any text gives the
// shapes that read, every value finite, in both forms (with and without ids).

#include "zorvex/Zorvex_StaticCollisionFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool Finite(const Math::Point2D& point)
{
    return std::isfinite(point.x) && std::isfinite(point.y);
}

void CheckShapes(const Zorvex::StaticCollisionContents& contents)
{
    for (const Zorvex::StaticSegmentRecord& segment : contents.segments) {
        if (!Finite(segment.a) || !Finite(segment.b)) {
            std::abort();
        }
    }
    for (const Zorvex::StaticCircleRecord& circle : contents.circles) {
        if (!Finite(circle.center) || !std::isfinite(circle.radius)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckShapes(Zorvex::ParseStaticCollision(text, true));
    CheckShapes(Zorvex::ParseStaticCollision(text, false));
    return 0;
}
