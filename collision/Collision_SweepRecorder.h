#pragma once

#include "collision/Collision_SweptContact.h"

namespace Collision2D {

// What a sweep of one object's shape reports to: the contacts it finds, in order, and the
// object's state within one test call. The remaining thickness starts at the object's
// collision thickness and only drops: a shape that already overlaps at the start of a
// sub-step counts when its depth passes the thickness, which then becomes that depth, so
// later resting contacts of the call must be shallower. The examined flag tells that some
// direction gate of the object's own motion passed.
class SweepRecorder {
public:
    explicit SweepRecorder(float thickness) : remainingThickness_(thickness) {}
    virtual ~SweepRecorder() = default;

    SweepRecorder(const SweepRecorder&) = delete;
    SweepRecorder& operator=(const SweepRecorder&) = delete;

    // Keeps or drops the contact by the recorder's own rules; either way the object hit.
    virtual void Record(const SweptContact& contact) = 0;

    // The resting rule: the depth counts when it lies strictly below the remaining thickness.
    bool TakeDepthBelowThickness(float depth) { return TakeDepthIf(depth < remainingThickness_, depth); }
    // The same with the thickness itself included.
    bool TakeDepthWithinThickness(float depth) { return TakeDepthIf(depth <= remainingThickness_, depth); }

    float RemainingThickness() const { return remainingThickness_; }

    void MarkExamined() { examined_ = true; }
    bool WasExamined() const { return examined_; }

private:
    bool TakeDepthIf(bool accepted, float depth)
    {
        if (accepted) {
            remainingThickness_ = depth;
        }
        return accepted;
    }

    float remainingThickness_;
    bool examined_ = false;
};

} // namespace Collision2D
