/*
 * Starts each particle at a point drawn anywhere inside a rectangle and gives it the direction of
 * the side that RectangleCorners::DrawSide picks. Save and Load write and read the base emitter
 * state first, then the rectangle.
 */
#include "zorvex/Zorvex_FilledRectangleEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"

#include <array>

QEL_REGISTER_CLASS(Zorvex::FilledRectangleEmitter, "Zorvex::FilledRectangleEmitter")

namespace Zorvex {

FilledRectangleEmitter::FilledRectangleEmitter(float x, float y, float width, float height)
    : rectangle_(x, y, width, height)
{
}

Core::Object* FilledRectangleEmitter::Clone() const
{
    return FinishClone(QEL_NEW FilledRectangleEmitter(*this));
}

void FilledRectangleEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    rectangle_.Save(file);
}

void FilledRectangleEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    rectangle_.Load(file);
}

void FilledRectangleEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    const std::int32_t side = RectangleCorners::DrawSide();
    const std::array<Math::Point2D, 4>& corners = rectangle_.corners;
    // x runs from corners[0] to corners[1] and y from corners[0] to corners[3], so the point is
    // not tied to the drawn side; that side only sets the direction.
    const float x = Math::RandomFloat(corners[0].x, corners[1].x);
    position = Math::Point2D(x, Math::RandomFloat(corners[0].y, corners[3].y));
    direction = RectangleCorners::SideDirection(side);
}

} // namespace Zorvex
