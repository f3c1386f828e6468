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

// The object of a pair that runs its test: one that moved before one that did not, then
// one that tests while idle; null drops the pair.
DynamicObject* PairOwner(DynamicObject& lower, DynamicObject& higher)
{
    if (lower.moved) {
        return &lower;
    }
    if (higher.moved) {
        return &higher;
    }
    if (lower.updateOnIdle) {
        return &lower;
    }
    return higher.updateOnIdle ? &higher : nullptr;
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
    for (std::int32_t slot = 1; slot < dynamicObjectsNumber_; ++slot) {
        DynamicObject* object = GetDynamicObject(slot);
        if (object == nullptr || !object->IsActive()) {
            continue;
        }
        const QelRect& swept = object->sweptBoundingRectangle;
        grid_.GetCell(swept.left, swept.bottom, object->gridColumnMin, object->gridRowMin);
        grid_.GetCell(swept.right, swept.top, object->gridColumnMax, object->gridRowMax);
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
                DynamicObject& lower = *dynamicObjects_[static_cast<std::size_t>(slots[k])];
                for (std::int32_t l = k + 1; l < slots.Count(); ++l) {
                    DynamicObject& higher = *dynamicObjects_[static_cast<std::size_t>(slots[l])];
                    const bool firstSharedCell = column == std::max(lower.gridColumnMin, higher.gridColumnMin)
                                                 && row == std::max(lower.gridRowMin, higher.gridRowMin);
                    // Only the lower slot's can-collide table decides.
                    if (!firstSharedCell || !lower.GetCanCollid(higher.zCollision)
                        || !RectanglesOverlap(lower.sweptBoundingRectangle, higher.sweptBoundingRectangle)) {
                        continue;
                    }
                    if (DynamicObject* owner = PairOwner(lower, higher)) {
                        owner->AppendCandidate(owner == &lower ? higher.slotIndex : lower.slotIndex);
                    }
                }
            }
        }
    }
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
        SkipGeometric(owner, other);
    } else {
        CollideGeometric(owner, other, index_);
    }
}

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
            if (owner->collisionType == CollisionTypeRectangle
                || (owner->collisionType == CollisionTypeGeometric && other->collisionType == CollisionTypeRectangle)) {
                CollideBoundingRectangle(*owner, *other, index_);
            } else if (owner->collisionType == CollisionTypeGeometric) {
                TestGeometricPair(*owner, slot, *other, otherSlot);
            }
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
