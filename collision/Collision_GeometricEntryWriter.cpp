/*
 * Fills each object's current DGEO_C with shape contact entries during a sweep test. Record keeps
 * only the contacts at the object's earliest fraction in the sub-step. Append writes into the list
 * of the other shape's kind, commits it and remembers the index. MirrorLastInto copies that
 * remembered entry into the other object's record as seen from there. SetPair must name the shapes
 * before Record or Append runs. The two Finish functions run after a test so that a contact found
 * from one side also lands in the other object's record.
 */
#include "collision/Collision_GeometricEntryWriter.h"

#include <algorithm>
#include <cstddef>

namespace Collision2D {
namespace {

// Any kind other than Circle selects the segment count.
std::int32_t& CurrentNumber(DGEO_C& record, ShapeKind list)
{
    return list == ShapeKind::Circle ? record.currentCirclesNumber : record.currentLineSegmentsNumber;
}

ShapeContactRecord& EntryAt(DGEO_C& record, ShapeKind list, std::int32_t index)
{
    const auto slot = static_cast<std::size_t>(index);
    // Both entry arrays are reached through their common ShapeContactRecord base, so Append and
    // MirrorLastInto fill either list with the same code.
    return list == ShapeKind::Circle ? static_cast<ShapeContactRecord&>(record.circles[slot])
                                     : static_cast<ShapeContactRecord&>(record.lineSegments[slot]);
}

// Commits the entry at the list's current number; returns the index it was written at.
std::int32_t CommitEntry(DGEO_C& record, ShapeKind list)
{
    // The number is read before the list advances, so the returned index is the slot the entry was
    // just written into.
    const std::int32_t index = CurrentNumber(record, list);
    if (list == ShapeKind::Circle) {
        record.NextCircle();
    } else {
        record.NextLineSegment();
    }
    return index;
}

} // namespace

GeometricEntryWriter::GeometricEntryWriter(DGEO_C& record, float& bestFraction, bool& hit, float thickness,
                                           ShapeKind ownKind, ShapeKind otherKind)
    : SweepRecorder(thickness), record_(record), bestFraction_(bestFraction), hit_(hit), ownKind_(ownKind),
      otherKind_(otherKind)
{
}

void GeometricEntryWriter::SetPair(std::int32_t ownUserId, std::int32_t otherUserId)
{
    ownUserId_ = ownUserId;
    otherUserId_ = otherUserId;
}

void GeometricEntryWriter::Record(const SweptContact& contact)
{
    // Set for every contact, including a later one that is then dropped.
    hit_ = true;
    // An earlier contact resets both counts, so the entries at the old best are overwritten. For
    // example, with best 0.6 and two entries, a contact at 0.4 sets both counts to 0 and best to
    // 0.4.
    if (contact.fraction < bestFraction_) {
        bestFraction_ = contact.fraction;
        record_.currentCirclesNumber = 0;
        record_.currentLineSegmentsNumber = 0;
    }
    // After a reset this holds, so the new contact is written. A contact at 0.7 with best 0.4
    // fails both tests and only marks the hit.
    if (contact.fraction <= bestFraction_) {
        Append(contact);
    }
}

void GeometricEntryWriter::Append(const SweptContact& contact)
{
    ShapeContactRecord& entry = EntryAt(record_, otherKind_, CurrentNumber(record_, otherKind_));
    entry.numberOfIntersectedPoints = contact.pointCount;
    for (std::int32_t k = 0; k < contact.pointCount; ++k) {
        entry.contactPoint[static_cast<std::size_t>(k)] = contact.points[static_cast<std::size_t>(k)];
        entry.normal[static_cast<std::size_t>(k)] = contact.normals[static_cast<std::size_t>(k)];
    }
    entry.penetrationDistance = ClampedPenetration(contact.penetration);
    entry.userId = static_cast<std::uint32_t>(otherUserId_);
    OwnUserIds(entry, ownKind_)[0] = ownUserId_;
    // Remembered so that MirrorLastInto can find this entry later.
    lastIndex_ = CommitEntry(record_, otherKind_);
}

void GeometricEntryWriter::AppendMirrored(const SweptContact& contact, DGEO_C& target)
{
    Append(contact);
    MirrorLastInto(target);
}

void GeometricEntryWriter::MirrorLastInto(DGEO_C& target) const
{
    // Still -1 when this writer has appended nothing.
    if (lastIndex_ < 0) {
        return;
    }
    const ShapeContactRecord& from = EntryAt(record_, otherKind_, lastIndex_);
    // From the other object's side, the shape of this writer's object is the other shape, so the
    // mirror goes to the ownKind_ list.
    ShapeContactRecord& to = EntryAt(target, ownKind_, CurrentNumber(target, ownKind_));
    // The copy loop is held to 0..kMaxContacts, while the count itself is copied as it stands.
    const std::int32_t points = std::clamp(from.numberOfIntersectedPoints, 0, ShapeContactRecord::kMaxContacts);
    to.numberOfIntersectedPoints = from.numberOfIntersectedPoints;
    for (std::int32_t k = 0; k < points; ++k) {
        to.contactPoint[static_cast<std::size_t>(k)] = from.contactPoint[static_cast<std::size_t>(k)];
        // The normal points the opposite way when seen from the other object.
        to.normal[static_cast<std::size_t>(k)] = -from.normal[static_cast<std::size_t>(k)];
    }
    to.penetrationDistance = from.penetrationDistance;
    // The user ids trade places: the owner's id becomes userId, and userId becomes the other
    // side's own id.
    to.userId = static_cast<std::uint32_t>(OwnUserIds(from, ownKind_)[0]);
    OwnUserIds(to, otherKind_)[0] = static_cast<std::int32_t>(from.userId);
    CommitEntry(target, ownKind_);
}

void GeometricEntryWriter::HitAtEndOfSubStep()
{
    // A fraction of 1 is the end of the sub-step.
    bestFraction_ = 1.0f;
    hit_ = true;
}

void FinishBothMovingTest(GeometricEntryWriter& self, GeometricEntryWriter& other)
{
    // The first two blocks give an unexamined, unhit object a hit and the mirror. That object then
    // counts as hit, so the last two blocks skip it and nothing is mirrored twice. The last two
    // only serve an object that was examined but found nothing.
    if (self.Hit() && !other.WasExamined() && !other.Hit()) {
        other.HitAtEndOfSubStep();
        self.MirrorLastInto(other.Results());
    }
    if (other.Hit() && !self.WasExamined() && !self.Hit()) {
        self.HitAtEndOfSubStep();
        other.MirrorLastInto(self.Results());
    }
    if (other.Hit() && !self.Hit()) {
        other.MirrorLastInto(self.Results());
    }
    if (self.Hit() && !other.Hit()) {
        self.MirrorLastInto(other.Results());
    }
}

bool FinishOneMovingTest(const GeometricEntryWriter& self, DGEO_C& otherRecord)
{
    if (self.Hit()) {
        self.MirrorLastInto(otherRecord);
    }
    return self.Hit();
}

} // namespace Collision2D
