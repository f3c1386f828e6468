#pragma once

#include "collision/Collision_SweepRecorder.h"
#include "collision/Collision_SweptContact.h"

#include <cstdint>

namespace Collision2D {

// Files the contacts of one object against one static shape into a single record of the
// object's pool (a CIR_C for a static circle, an LNS_C for a static segment). The swept test
// keeps the points of the earliest fraction: an earlier contact restarts the points, an
// equal one adds its points (at most four are kept, the newest taking the last slots), a
// later one only marks the hit. Each point names the own shape that made it; the depth is
// one value per record, the last recorded one.
class StaticContactWriter : public SweepRecorder {
public:
    StaticContactWriter(ShapeContactRecord& record, float thickness);

    // The object's shape being tested.
    void SetOwnShape(ShapeKind kind, std::int32_t userId);

    void Record(const SweptContact& contact) override;
    // Adds the contact's points whatever its fraction (the test at rest has none).
    void Append(const SweptContact& contact);

    bool Hit() const { return hit_; }
    float BestFraction() const { return bestFraction_; }

private:
    void WritePoints(const SweptContact& contact);

    ShapeContactRecord& record_;
    float bestFraction_ = kNoContactFraction;
    bool hit_ = false;
    ShapeKind ownKind_ = ShapeKind::LineSegment;
    std::int32_t ownUserId_ = 0;
};

} // namespace Collision2D
