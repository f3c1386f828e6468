/*
 * Places each particle at a random point on the segment first_ -> second_ and saves that segment
 * after the base emitter record.
 */
#include "zorvex/Zorvex_LineEmitter.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Math_Random.h"

QEL_REGISTER_CLASS(Zorvex::LineEmitter, "Zorvex::LineEmitter")

namespace Zorvex {

LineEmitter::LineEmitter(const Math::Point2D& first, const Math::Point2D& second) : first_(first), second_(second) {}

Core::Object* LineEmitter::Clone() const
{
    return FinishClone(QEL_NEW LineEmitter(*this));
}

void LineEmitter::Save(Core::File& file)
{
    ParticleEmitter::Save(file);
    file << first_ << second_;
}

void LineEmitter::Load(Core::File& file)
{
    ParticleEmitter::Load(file);
    file >> first_ >> second_;
}

void LineEmitter::GetPositionAndDirection(float, Math::Point2D& position, Math::Vector2D& direction)
{
    // For example, t = 0.5 with first (0, 0) and second (4, 0) spawns at (2, 0), and the direction
    // (-0, 4) normalises to (0, 1).
    const float t = Math::RandomFloat(0.0f, 1.0f);
    const Math::Vector2D along = second_ - first_;
    position = first_ + along * t;
    direction = Math::Vector2D(-along.y, along.x);
    direction.Normalize();
}

} // namespace Zorvex
