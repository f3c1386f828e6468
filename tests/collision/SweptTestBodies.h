#pragma once

// Test bodies for the swept collision tests: dynamic objects with one collision frame,
// taken through one step, and checks on the contacts they record.

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_CollisionAnimation.h"
#include "collision/Collision_CollisionFrame.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_SubStep.h"
#include "collision/Collision_SweptContact.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace SweptTests {

inline constexpr float kTolerance = 1e-4f;

// A dynamic object with a single collision frame of its own.
class Body {
public:
    Body()
    {
        animation_.AddCollisionFrame(&frame_);
        actor_.AddCollisionAnimation(&animation_);
        object.SetCollisionType(1);
    }
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    Body& Segment(const Math::Point2D& first, const Math::Point2D& second, int userId = 0)
    {
        frame_.AddCollisionLineSegment(first, second, userId, false);
        return *this;
    }

    Body& Circle(const Math::Point2D& centre, float radius, int userId = 0)
    {
        frame_.AddCollisionCircle(centre, radius, userId, false);
        return *this;
    }

    Body& Box(const Collision2D::QelRect& rectangle)
    {
        frame_.SetBoundingRectangle(rectangle, false);
        return *this;
    }

    Body& Thickness(float thickness)
    {
        object.SetCollisionThickness(thickness);
        return *this;
    }

    // Takes the step from one pose to the other and prepares it. A step count above 0
    // replaces the one the preparation computed.
    Collision2D::DynamicObject& Move(const Math::Point2D& from, const Math::Point2D& to, int stepCount = 0,
                                     float fromAngle = 0.0f, float toAngle = 0.0f)
    {
        object.AddCollisionData(&actor_, 0, 0);
        object.SetOldPosition(from);
        object.SetPosition(to);
        object.SetOldOrientation(fromAngle);
        object.SetOrientation(toAngle);
        object.PrepareStep();
        if (stepCount > 0) {
            object.stepCount = stepCount;
        }
        return object;
    }

    Collision2D::DynamicObject& Rest(const Math::Point2D& at, float angle = 0.0f)
    {
        return Move(at, at, 0, angle, angle);
    }

private:
    Collision2D::CollisionFrame frame_;
    Collision2D::CollisionAnimation animation_;
    Collision2D::CollisionActor actor_;

public:
    Collision2D::DynamicObject object;
};

// An object's one shape: a circle of the radius centred at first, or the segment from first
// to second.
struct Shape {
    Math::Point2D first;
    Math::Point2D second;
    float radius;

    void AddTo(Body& body, int userId) const
    {
        if (IsCircle()) {
            body.Circle(first, radius, userId);
        } else {
            body.Segment(first, second, userId);
        }
    }
    bool IsCircle() const { return radius > 0.0f; }
};

// What a test in which both objects moved leaves in the fractions and hit flags that it
// shares with the dispatcher.
struct MovingOutcome {
    float bestThis = Collision2D::kNoContactFraction;
    float bestOther = Collision2D::kNoContactFraction;
    bool hitThis = false;
    bool hitOther = false;
};

// Runs a both-moving test on self with the other over a single sub-step.
template <class MovingTest>
MovingOutcome RunMoving(MovingTest test, Collision2D::DynamicObject& self, Collision2D::DynamicObject& other)
{
    MovingOutcome outcome;
    test(self, other, Collision2D::SubStep::Of(1, 1), outcome.bestThis, outcome.bestOther, outcome.hitThis,
         outcome.hitOther);
    return outcome;
}

inline void ExpectPoint(const Math::Vector2D& actual, float x, float y)
{
    EXPECT_NEAR(actual.x, x, kTolerance);
    EXPECT_NEAR(actual.y, y, kTolerance);
}

// The entries being collected in an object's current DGEO_C.
inline const Collision2D::DGEO_C& Pending(Collision2D::DynamicObject& object)
{
    return object.resultPool.CurrentDGEO_C();
}

// A committed record of an object's pool.
inline const Collision2D::DGEO_C& Committed(Collision2D::DynamicObject& object, std::size_t index = 0)
{
    return object.resultPool.geometricResults[index];
}

// One contact point of an entry: where, along which normal, and how deep the entry is.
inline void ExpectContact(const Collision2D::ShapeContactRecord& entry, std::size_t k, float x, float y,
                          float normalX, float normalY, float penetration)
{
    ExpectPoint(entry.contactPoint[k], x, y);
    ExpectPoint(entry.normal[k], normalX, normalY);
    EXPECT_NEAR(entry.penetrationDistance, penetration, kTolerance);
}

} // namespace SweptTests
