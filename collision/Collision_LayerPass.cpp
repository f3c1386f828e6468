#include "collision/Collision_BoundingRectangleTest.h"
#include "collision/Collision_GeometricCollision.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticReach.h"
#include "collision/Collision_StaticShapeTests.h"

#include <algorithm>
#include <cassert>
#include <optional>

namespace Collision2D {

namespace {

enum CollisionType : std::uint8_t {
    CollisionTypeRectangle = 0,
    CollisionTypeGeometric = 1,
};

// Which of a pair runs its test: one that moved before one that did not, then one that
// tests while idle; none drops the pair.
enum class PairOwner : std::uint8_t { None, Lower, Higher };

template <class Entry>
PairOwner OwnerOfPair(const Entry& lower, const Entry& higher)
{
    if (lower.moved) {
        return PairOwner::Lower;
    }
    if (higher.moved) {
        return PairOwner::Higher;
    }
    if (lower.updateOnIdle) {
        return PairOwner::Lower;
    }
    return higher.updateOnIdle ? PairOwner::Higher : PairOwner::None;
}

} // namespace

void CollisionLayer::Update(float dt)
{
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        if (DynamicObject* object = GetDynamicObject(slot)) {
            object->PrepareStep();
        }
    }
    for (std::int32_t slot = 1; slot < tileMapsNumber_; ++slot) {
        if (TileMap* map = GetTileMap(slot)) {
            map->Update(dt);
        }
    }
    grid_.ClearAllDynamicObjects();
    FillGrid();
    FormCandidatePairs();
    TestCandidatePairs();
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (object != nullptr && object->IsActive()) {
            TestStaticShapes(*object);
            TestTileMaps(*object);
        }
    }
    // Objects left out for a non-finite pose are closed too, so a valid pose set later
    // becomes a usable old pose.
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (object != nullptr && object->GetCurrentCollisionFrame() != nullptr) {
            object->FinishStep();
        }
    }
}

void CollisionLayer::FillGrid()
{
    if (pairingEntries_.size() < static_cast<std::size_t>(dynamicObjectsNumber_)) {
        pairingEntries_.resize(static_cast<std::size_t>(dynamicObjectsNumber_));
    }
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (object == nullptr || !object->IsActive()) {
            continue;
        }
        const QelRect& swept = object->sweptBoundingRectangle;
        grid_.GetCell(swept.left, swept.bottom, object->gridColumnMin, object->gridRowMin);
        grid_.GetCell(swept.right, swept.top, object->gridColumnMax, object->gridRowMax);
        pairingEntries_[static_cast<std::size_t>(slot)] = {
            swept, object->gridColumnMin, object->gridRowMin, object->stepCount, 0, object->zCollision,
            object->collisionType, object->moved, object->updateOnIdle};
        for (std::int32_t column = object->gridColumnMin; column <= object->gridColumnMax; ++column) {
            for (std::int32_t row = object->gridRowMin; row <= object->gridRowMax; ++row) {
                grid_.AddDynamicObject(column, row, slot);
            }
        }
    }
}

// Two objects spanning several cells meet in each cell they share. The pair is taken in
// the first of them the walk reaches (columns outer, rows inner): the corner of the
// rectangle they share with the lowest column and row. That is where an owner met the
// other first, so its candidates come in the same order as when every meeting after the
// first was looked up and dropped, without looking anything up.
void CollisionLayer::FormCandidatePairs()
{
    for (std::int32_t column = 0; column < grid_.GetColumns(); ++column) {
        for (std::int32_t row = 0; row < grid_.GetRows(); ++row) {
            const CellSlotList& slots = grid_.Cell(column, row).dynamicObjectSlots;
            for (std::int32_t k = 0; k + 1 < slots.Count(); ++k) {
                const std::int32_t lowerSlot = slots[k];
                const PairingEntry& lower = pairingEntries_[static_cast<std::size_t>(lowerSlot)];
                const DynamicObject& lowerObject = *dynamicObjects_[static_cast<std::size_t>(lowerSlot)];
                for (std::int32_t l = k + 1; l < slots.Count(); ++l) {
                    const std::int32_t higherSlot = slots[l];
                    const PairingEntry& higher = pairingEntries_[static_cast<std::size_t>(higherSlot)];
                    const bool firstSharedCell = column == std::max(lower.gridColumnMin, higher.gridColumnMin)
                                                 && row == std::max(lower.gridRowMin, higher.gridRowMin);
                    // Only the lower slot's can-collide table decides.
                    if (!firstSharedCell || !RectanglesOverlap(lower.swept, higher.swept)
                        || !lowerObject.GetCanCollid(higher.zCollision)) {
                        continue;
                    }
                    switch (OwnerOfPair(lower, higher)) {
                    case PairOwner::Lower:
                        AppendCandidate(lowerSlot, higherSlot);
                        break;
                    case PairOwner::Higher:
                        AppendCandidate(higherSlot, lowerSlot);
                        break;
                    case PairOwner::None:
                        break;
                    }
                }
            }
        }
    }
}

// A list that outgrows its storage takes the room of the layer's largest list at once:
// in a crowded scene many lists grow alike, and each would otherwise pass every size on
// the way.
void CollisionLayer::AppendCandidate(std::int32_t ownerSlot, std::int32_t otherSlot)
{
    DynamicObject& owner = *dynamicObjects_[static_cast<std::size_t>(ownerSlot)];
    owner.AppendCandidate(otherSlot, candidateRoom_);
    candidateRoom_ = std::max(candidateRoom_, owner.candidates.capacity());
}

void CollisionLayer::FindPairReaches()
{
    if (pairReaches_.size() < static_cast<std::size_t>(dynamicObjectsNumber_)) {
        pairReaches_.resize(static_cast<std::size_t>(dynamicObjectsNumber_));
    }
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        const DynamicObject* object = GetDynamicObject(slot);
        if (object != nullptr && object->IsActive() && object->collisionType == CollisionTypeGeometric) {
            pairReaches_[static_cast<std::size_t>(slot)] = PairReach(*object);
        }
    }
}

// A pair whose reaches lie apart would test and find nothing. The reaches bound the sweeps
// only: a pair at rest keeps its tests.
void CollisionLayer::TestGeometricPair(DynamicObject& owner, std::int32_t ownerSlot, DynamicObject& other,
                                       std::int32_t otherSlot)
{
    if (owner.moved && BoxesApart(pairReaches_[static_cast<std::size_t>(ownerSlot)],
                                  pairReaches_[static_cast<std::size_t>(otherSlot)])) {
        SkipGeometricPair(ownerSlot, otherSlot);
    } else {
        LeaveSkippedStepPosition(owner, ownerSlot);
        LeaveSkippedStepPosition(other, otherSlot);
        CollideGeometric(owner, other, index_);
    }
}

// What an untested pair leaves (LeaveStepPosition for SweepSubSteps), noted rather than
// written: most candidate pairs are skipped, and writing each step position at once would
// visit the other object of every one of them. Only the last write of a step position
// stays, and the tests are the only readers, so an object is given its noted step position
// before its next test and at the end of the pair tests.
void CollisionLayer::SkipGeometricPair(std::int32_t ownerSlot, std::int32_t otherSlot)
{
    PairingEntry& owner = pairingEntries_[static_cast<std::size_t>(ownerSlot)];
    PairingEntry& other = pairingEntries_[static_cast<std::size_t>(otherSlot)];
    const std::int32_t count = SweepSubSteps(owner.stepCount, other.moved, other.stepCount);
    owner.skippedSubSteps = count;
    if (other.moved) {
        other.skippedSubSteps = count;
    }
}

void CollisionLayer::LeaveSkippedStepPosition(DynamicObject& object, std::int32_t slot)
{
    std::int32_t& count = pairingEntries_[static_cast<std::size_t>(slot)].skippedSubSteps;
    if (count != 0) {
        LeaveStepPosition(object, count);
        count = 0;
    }
}

// Candidates are slots of this pass's grid, so they have pairing entries.
void CollisionLayer::TestCandidatePairs()
{
    FindPairReaches();
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        DynamicObject* owner = GetDynamicObject(slot);
        if (owner == nullptr || !owner->IsActive()) {
            continue;
        }
        for (std::int32_t k = 0; k < owner->candidatesCount; ++k) {
            const std::int32_t otherSlot = owner->candidates[static_cast<std::size_t>(k)];
            DynamicObject* other = GetDynamicObject(otherSlot);
            if (other == nullptr) {
                continue;
            }
            const std::uint8_t otherType = pairingEntries_[static_cast<std::size_t>(otherSlot)].collisionType;
            if (owner->collisionType == CollisionTypeRectangle
                || (owner->collisionType == CollisionTypeGeometric && otherType == CollisionTypeRectangle)) {
                LeaveSkippedStepPosition(*owner, slot);
                LeaveSkippedStepPosition(*other, otherSlot);
                CollideBoundingRectangle(*owner, *other, index_);
            } else if (owner->collisionType == CollisionTypeGeometric) {
                TestGeometricPair(*owner, slot, *other, otherSlot);
            }
        }
    }
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        if (pairingEntries_[static_cast<std::size_t>(slot)].skippedSubSteps != 0) {
            LeaveSkippedStepPosition(*GetDynamicObject(slot), slot);
        }
    }
}

std::uint32_t CollisionLayer::NextVisitStamp()
{
    ++visitStamp_;
    if (visitStamp_ == 0) {
        // The stamp wrapped: forget every mark so no old one matches by accident.
        for (auto* entries : {&staticCircleEntries_, &staticLineSegmentEntries_}) {
            for (StaticShapeEntry& entry : *entries) {
                entry.visitStamp = 0;
            }
        }
        visitStamp_ = 1;
    }
    return visitStamp_;
}

void CollisionLayer::TestStaticShapes(DynamicObject& object)
{
    if (!object.moved && !object.updateOnIdle) {
        return;
    }
    const bool idle = !object.moved;
    const bool geometric = object.collisionType != CollisionTypeRectangle;
    // A stamp per object marks the shapes it has met, so a shape in several of its cells is
    // tested once; a shape it may not collide with stays unmarked.
    const std::uint32_t stamp = NextVisitStamp();
    // Where the object's tests can find anything; worked out once a shape needs it.
    std::optional<QelRect> reach;
    const auto visit = [&](const CellSlotList& slots, const auto& table, std::vector<StaticShapeEntry>& entries,
                           auto collideMoving, auto collideIdle) {
        for (std::int32_t slot : slots) {
            // Cells hold only slots handed out, and the entries are as long as the table.
            assert(slot > 0 && static_cast<std::size_t>(slot) < table.size() && table.size() == entries.size());
            StaticShapeEntry& entry = entries[static_cast<std::size_t>(slot)];
            const auto* shape = table[static_cast<std::size_t>(slot)].get();
            if (entry.visitStamp == stamp || shape == nullptr || !object.GetCanCollid(shape->GetZ_Collision())) {
                continue;
            }
            entry.visitStamp = stamp;
            if (!geometric) {
                continue;
            }
            if (!reach) {
                reach = StaticReach(object);
            }
            // A shape wholly outside the reach cannot be met: its test would find nothing.
            if (!BoxesApart(entry.box, *reach)) {
                (idle ? collideIdle : collideMoving)(object, *shape, index_);
            }
        }
    };
    for (std::int32_t column = object.gridColumnMin; column <= object.gridColumnMax; ++column) {
        for (std::int32_t row = object.gridRowMin; row <= object.gridRowMax; ++row) {
            const CollisionGridCell& cell = grid_.Cell(column, row);
            visit(cell.staticCircleSlots, staticCircles_, staticCircleEntries_, CollideStaticCircle,
                  CollideStaticCircleIdle);
            visit(cell.staticLineSegmentSlots, staticLineSegments_, staticLineSegmentEntries_,
                  CollideStaticLineSegment, CollideStaticLineSegmentIdle);
        }
    }
}

void CollisionLayer::TestTileMaps(DynamicObject& object)
{
    for (std::int32_t slot = 1; slot < tileMapsNumber_; ++slot) {
        TileMap* map = GetTileMap(slot);
        if (map != nullptr && object.GetCanCollid(map->zGroup)
            && RectanglesOverlap(object.sweptBoundingRectangle, map->currentBoundingRectangle)) {
            map->Collide(object, index_);
        }
    }
}

} // namespace Collision2D
