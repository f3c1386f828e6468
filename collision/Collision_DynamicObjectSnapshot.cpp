/*
 * Saves and restores a dynamic object as a binary snapshot record. Write streams the base object's
 * fields and then this object's fields in a fixed order. Read consumes them in exactly that order
 * and checks the kind, the interpolation value, the shape counts, the candidate count and the
 * candidate slots through Snapshot::Require, so a bad record fails the stream. The process-wide
 * interpolation value is set only after the whole record has been read without error.
 */
#include "collision/Collision_CollisionId.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Interpolation.h"
#include "collision/Collision_Snapshot.h"

namespace Collision2D {

namespace {

// Entries 0 to 254 of the can-collide table; group 255 is never stored by any object.
constexpr std::uint32_t kWrittenCanCollideEntries = 255;

} // namespace

void DynamicObject::Write(Core::File& file) const
{
    MainCollisionObject::Write(file);
    // The interpolation value written here is the process-wide one, not a field of this object.
    // Read must consume these same fields in this same order.
    file << currentAnimationIndex << currentFrameIndex << GetMaximumInterpolationValue() << slotIndex << zCollision;
    file << oldPosition << position << stepPosition << oldOrientation << orientation << sparePosition
         << spareOrientation << motion << rotation << stepMotion << stepRotation << updateOnIdle;
    file << static_cast<std::int32_t>(frameLineSegments.size()) << static_cast<std::int32_t>(frameCircles.size())
         << static_cast<std::int32_t>(frameHotSpots.size());
    boundingRectangle.Write(file);
    file << flipHorizontal << flipVertical << moved << stepCount;
    file.Write(canCollide.data(), kWrittenCanCollideEntries);
    file << gridColumnMin << gridColumnMax << gridRowMin << gridRowMax;
    file << static_cast<std::int32_t>(candidates.size()) << candidatesCount;
    for (std::size_t k = 0; k < static_cast<std::size_t>(candidatesCount); ++k) {
        file << candidates[k];
    }
    file << collisionType << collisionThickness;
    resultPool.Write(file);
    file << boundingRectangleCheckingTileMap;
}

bool DynamicObject::Read(Core::File& file)
{
    MainCollisionObject::Read(file);
    std::int32_t interpolation = 0;
    file >> currentAnimationIndex >> currentFrameIndex >> interpolation >> slotIndex >> zCollision;
    file >> oldPosition >> position >> stepPosition >> oldOrientation >> orientation >> sparePosition
        >> spareOrientation >> motion >> rotation >> stepMotion >> stepRotation >> updateOnIdle;
    std::int32_t frameShapeCounts[3] = {};
    file >> frameShapeCounts[0] >> frameShapeCounts[1] >> frameShapeCounts[2];
    boundingRectangle.Read(file);
    file >> flipHorizontal >> flipVertical >> moved >> stepCount;
    file.Read(canCollide.data(), kWrittenCanCollideEntries);
    // Entry 255 is not in the record, so it is cleared rather than left over from before the read.
    canCollide[kWrittenCanCollideEntries] = 0;
    file >> gridColumnMin >> gridColumnMax >> gridRowMin >> gridRowMax;
    const bool fields = kind == KindDynamicObject && interpolation >= 2 && interpolation <= kMaximumInterpolationLimit
                        && frameShapeCounts[0] >= 0 && frameShapeCounts[1] >= 0 && frameShapeCounts[2] >= 0;
    std::int32_t capacity = 0;
    file >> capacity;
    // The checks run in order: field validity, then the count read by ReadCount at four bytes per
    // entry, then the count against the capacity. The first failure returns before any candidate
    // is read.
    if (!Snapshot::Require(file, fields) || !file.ReadCount(candidatesCount, sizeof(std::int32_t))
        || !Snapshot::Require(file, candidatesCount <= capacity)) {
        return false;
    }
    candidates.assign(static_cast<std::size_t>(
                          Snapshot::RoomKept(capacity, candidatesCount, static_cast<std::int32_t>(kCandidateStep))),
                      0);
    bool candidatesValid = true;
    for (std::size_t k = 0; k < static_cast<std::size_t>(candidatesCount); ++k) {
        file >> candidates[k];
        // Slot 0 and negative values are rejected. The loop still reads every entry so the stream
        // stays in step, and validity is checked only after the loop.
        candidatesValid = candidatesValid && candidates[k] > 0 && candidates[k] <= kMaxDynamicObjectSlot;
    }
    file >> collisionType >> collisionThickness;
    if (!Snapshot::Require(file, candidatesValid) || !resultPool.Read(file)) {
        return false;
    }
    file >> boundingRectangleCheckingTileMap;
    if (file.HasError()) {
        return false;
    }
    // Set last, so a failed read leaves the process-wide value untouched, although this object's
    // fields may already have been overwritten.
    SetMaximumInterpolationValue(interpolation);
    return true;
}

} // namespace Collision2D
