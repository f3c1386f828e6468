#pragma once

#include "collision/Collision_SweepRecorder.h"
#include "collision/Collision_SweptContact.h"

#include <cstdint>

namespace Collision2D {

// Files the contacts one object finds in one shape-pair test into the object's current
// DGEO_C. Within a sub-step only the contacts at the object's earliest fraction stay: an
// earlier contact empties both entry lists first, an equal one is appended, a later one
// only marks the hit. Entries go to the list of the other shape's kind and name both
// shapes by user id. The writer remembers the last entry it wrote, which the end of the
// test mirrors into the other object.
class GeometricEntryWriter : public SweepRecorder {
public:
    // best and hit are the object's best fraction and hit flag of the sub-step, shared
    // with the dispatcher.
    GeometricEntryWriter(DGEO_C& record, float& bestFraction, bool& hit, float thickness, ShapeKind ownKind,
                         ShapeKind otherKind);

    // The two shapes of the pair being tested.
    void SetPair(std::int32_t ownUserId, std::int32_t otherUserId);

    void Record(const SweptContact& contact) override;
    // Appends the contact whatever its fraction (tests at rest have none).
    void Append(const SweptContact& contact);
    // Appends the contact and at once its mirror into the other object's record.
    void AppendMirrored(const SweptContact& contact, DGEO_C& target);

    // Appends the last entry written by this writer to the other object's record, seen
    // from there: the same points and depth, normals reversed, user ids exchanged. Nothing
    // when this writer wrote nothing.
    void MirrorLastInto(DGEO_C& target) const;

    // The object touched the other without its own motion having been looked at: its
    // contact is taken at the end of the sub-step.
    void HitAtEndOfSubStep();

    bool Hit() const { return hit_; }
    float BestFraction() const { return bestFraction_; }
    DGEO_C& Results() const { return record_; }

private:
    DGEO_C& record_;
    float& bestFraction_;
    bool& hit_;
    ShapeKind ownKind_;
    ShapeKind otherKind_;
    std::int32_t ownUserId_ = 0;
    std::int32_t otherUserId_ = 0;
    std::int32_t lastIndex_ = -1;
};

// The end of a test in which both objects moved: a one-sided contact is mirrored into the
// object that had none, and when that object's own motion was never examined its best
// fraction becomes the end of the sub-step and it counts as hit.
void FinishBothMovingTest(GeometricEntryWriter& self, GeometricEntryWriter& other);

// The end of a test in which only this object moved: its contact is mirrored into the
// other. Returns whether this object touched the other.
bool FinishOneMovingTest(const GeometricEntryWriter& self, DGEO_C& otherRecord);

} // namespace Collision2D
