/*
 * Fills one contact record from the swept tests, keeping only the points of the smallest fraction
 * seen. Record chooses to restart, append or ignore. WritePoints always writes a contact's points
 * into the last slots of the current count.
 */
#include "collision/Collision_StaticContactWriter.h"

#include <algorithm>
#include <cstddef>

namespace Collision2D {

StaticContactWriter::StaticContactWriter(ShapeContactRecord& record, float thickness)
    : SweepRecorder(thickness), record_(record)
{
}

void StaticContactWriter::SetOwnShape(ShapeKind kind, std::int32_t userId)
{
    ownKind_ = kind;
    ownUserId_ = userId;
}

void StaticContactWriter::Record(const SweptContact& contact)
{
    // The hit is marked before the fraction check, so a later contact still counts as a hit even
    // though its points are dropped.
    hit_ = true;
    if (contact.fraction > bestFraction_) {
        return;
    }
    if (contact.fraction < bestFraction_) {
        // With an earlier contact, the count becomes the contact's own, so WritePoints starts at
        // slot 0.
        bestFraction_ = contact.fraction;
        record_.numberOfIntersectedPoints = contact.pointCount;
        WritePoints(contact);
        return;
    }
    Append(contact);
}

void StaticContactWriter::Append(const SweptContact& contact)
{
    // The count is capped. With 3 points held and 2 added, the count becomes 4 and the first slot
    // is 4 - 2 = 2, so slot 2 is overwritten and slot 3 is filled.
    record_.numberOfIntersectedPoints =
        std::min(record_.numberOfIntersectedPoints + contact.pointCount, ShapeContactRecord::kMaxContacts);
    WritePoints(contact);
}

void StaticContactWriter::WritePoints(const SweptContact& contact)
{
    const std::int32_t first = record_.numberOfIntersectedPoints - contact.pointCount;
    for (std::int32_t k = 0; k < contact.pointCount; ++k) {
        const auto slot = static_cast<std::size_t>(first + k);
        record_.contactPoint[slot] = contact.points[static_cast<std::size_t>(k)];
        record_.normal[slot] = contact.normals[static_cast<std::size_t>(k)];
        // OwnUserIds picks the record's id array for the own shape's kind.
        OwnUserIds(record_, ownKind_)[slot] = ownUserId_;
    }
    // The depth is overwritten on each write.
    record_.penetrationDistance = ClampedPenetration(contact.penetration);
}

} // namespace Collision2D
