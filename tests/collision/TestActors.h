#pragma once

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_DynamicObject.h"

#include <memory>
#include <vector>

namespace CollisionTests {

// Owns a collision actor with its animations and frames, as the game's collision assets do.
class TestActor {
public:
    // Appends a frame to an animation, creating animations up to that index.
    Collision2D::CollisionFrame& AddFrame(std::size_t animation = 0)
    {
        while (animations_.size() <= animation) {
            animations_.push_back(std::make_unique<Collision2D::CollisionAnimation>());
            actor.AddCollisionAnimation(animations_.back().get());
        }
        frames_.push_back(std::make_unique<Collision2D::CollisionFrame>());
        animations_[animation]->AddCollisionFrame(frames_.back().get());
        return *frames_.back();
    }

    // A frame with a square bounding rectangle of half-size h and one circle of radius r at the centre.
    Collision2D::CollisionFrame& AddCircleFrame(float halfSize, float radius, std::size_t animation = 0)
    {
        Collision2D::CollisionFrame& frame = AddFrame(animation);
        frame.SetBoundingRectangle(Collision2D::QelRect(halfSize, -halfSize, halfSize, -halfSize), true);
        frame.AddCollisionCircle(Math::Point2D(0.0f, 0.0f), radius, 1, true);
        return frame;
    }

    Collision2D::CollisionActor actor;

private:
    std::vector<std::unique_ptr<Collision2D::CollisionAnimation>> animations_;
    std::vector<std::unique_ptr<Collision2D::CollisionFrame>> frames_;
};

// Prepares the object's step from one pose (game position, degrees) to another.
inline void PrepareStepBetween(Collision2D::DynamicObject& object, const Math::Point2D& from,
                               const Math::Point2D& to, float fromDegrees, float toDegrees)
{
    object.SetOldPosition(from);
    object.SetPosition(to);
    object.SetOldOrientation(fromDegrees);
    object.SetOrientation(toDegrees);
    object.PrepareStep();
}

} // namespace CollisionTests
