/*
 * Emits particles from the outline of a rectangle. Clone copies the emitter. Save and Load store
 * the rectangle's corners after the base emitter's state, so both must keep that order. For each
 * particle, GetPositionAndDirection draws a side, takes that side's direction, and picks a random
 * point along it.
 */
#include "zorvex/Zorvex_RectangleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"

// Registers the class under its name for the class registry, which builds it with the default
// constructor.
QEL_REGISTER_CLASS(Zorvex::RectangleEmitter, "Zorvex::RectangleEmitter")

namespace Zorvex {

RectangleEmitter::RectangleEmitter(float x, float y, float width, float height) : rectangle_(x, y, width, height) {}

Core::Object* RectangleEmitter::Clone() const
{
    return FinishClone(QEL_NEW RectangleEmitter(*this));
}

void RectangleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    rectangle_.Save(file);
}

void RectangleEmitter::Load(Core::File& file)
{
    // The base state is read first, matching the order Save wrote it in.
    ParticleEmitter::Load(file);
    rectangle_.Load(file);
}

void RectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    const std::int32_t side = RectangleCorners::DrawSide();
    direction = RectangleCorners::SideDirection(side);
    const Math::Point2D& start = rectangle_.SideStart(side);
    // The point is interpolated from the side's start towards its end. For a rectangle at (0, 0)
    // of size 100 by 100, side 1 runs from (100, 0) to (100, 100); a draw of 0.25 gives (100, 25)
    // with direction (1, 0).
    position = start + (rectangle_.SideEnd(side) - start) * Math::RandomFloat(0.0f, 1.0f);
}

} // namespace Zorvex
