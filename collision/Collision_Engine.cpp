/*
 * Holds the game's collision layers, each owned by this engine and numbered by its position in the
 * list, and routes every by-id operation to the right layer. An id is decoded into layer, kind and
 * slot, and the call goes to that layer's table for the kind; an id naming no stored object of the
 * needed kind changes nothing, or gives null, 0, false or an empty QelRect. Clear and the
 * destructor also restart the static-circle, static-segment and tile-map id counters. Those
 * counters, like the maximum interpolation value, are reached through static functions rather than
 * through this engine's own state.
 */
#include "collision/Collision_Engine.h"

#include "collision/Collision_Interpolation.h"

#include <algorithm>

namespace Collision2D {

namespace {
// SetGrid raises any smaller requested cell size to this, so a request of 20 builds cells of 50.
constexpr std::int32_t kMinimumCellSize = 50;
}

// Destroying an engine restarts the static and tile-map id counters as Clear does, since those are
// static and not held by the engine.
CollisionEngine::~CollisionEngine()
{
    Clear();
}

void CollisionEngine::Clear()
{
    // Each layer is held by unique_ptr, so this deletes every layer and every object the layers
    // own.
    layers_.clear();
    // The counters are restarted only after the layers that used them are gone, so new statics and
    // tile maps are numbered afresh.
    StaticCollisionCircle::ResetIdCounter();
    StaticCollisionLineSegment::ResetIdCounter();
    TileMap::ResetIdCounter();
}

std::int32_t CollisionEngine::AddLayer()
{
    // With at most 256 layers every index is 0 to 255, which is why the index below fits the
    // uint8_t the layer is built with.
    if (layers_.size() >= kMaxLayers) {
        return -1;
    }
    layers_.push_back(std::make_unique<CollisionLayer>(static_cast<std::uint8_t>(layers_.size())));
    // The new layer's index is its position: the first call returns 0, the second 1.
    return static_cast<std::int32_t>(layers_.size()) - 1;
}

CollisionLayer* CollisionEngine::GetLayer(std::int32_t layer) const
{
    // Negative and past-the-end indexes give null; callers passing a uint8_t layer from an id
    // arrive here widened to int32.
    if (layer < 0 || static_cast<std::size_t>(layer) >= layers_.size()) {
        return nullptr;
    }
    return layers_[static_cast<std::size_t>(layer)].get();
}

bool CollisionEngine::SetGrid(std::int32_t layer, const Math::Vector2D& origin, std::int32_t width,
                              std::int32_t height, std::int32_t cellSize)
{
    CollisionLayer* target = GetLayer(layer);
    if (target == nullptr) {
        return false;
    }
    // Example: cellSize 20, width 1000, height 600 gives size 50, rows 600/50+1 = 13 and columns
    // 1000/50+1 = 21, 273 cells; the +1 covers the remainder past the last whole cell, and
    // max(...,1) keeps at least one row and column for a zero or negative size.
    const std::int32_t size = std::max(cellSize, kMinimumCellSize);
    const std::int32_t rows = std::max(height / size + 1, 1);
    const std::int32_t columns = std::max(width / size + 1, 1);
    // The product is formed in 64 bits so a huge width and height cannot overflow int32 before the
    // limit check; on failure the layer's grid is left as it was.
    if (std::int64_t{rows} * columns > kMaxGridCells) {
        return false;
    }
    target->SetGrid(origin, width, height, rows, columns, size);
    return true;
}

// The pointer is to the layer's own grid and stays valid only as long as that layer does.
CollisionGrid* CollisionEngine::GetGrid(std::uint8_t layer) const
{
    CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? &target->GetGrid() : nullptr;
}

// Layers run their passes one after another in index order.
void CollisionEngine::Update(float dt)
{
    for (const std::unique_ptr<CollisionLayer>& layer : layers_) {
        layer->Update(dt);
    }
}

// The object is taken by value, so when there is no layer it is destroyed when this returns and 0,
// the id that names nothing, is given back.
CollisionId CollisionEngine::AddObject(std::unique_ptr<MainCollisionObject> object, std::uint8_t layer,
                                       const Math::Vector2D& position)
{
    CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? target->AddObject(std::move(object), position) : 0;
}

// The copy is placed in the same layer as the source object, using the layer and local index
// unpacked from the source id; the unpacked z is not used here.
CollisionId CollisionEngine::AddObjectCopy(CollisionId id, const Math::Vector2D& position, Zorvex::GameObject* owner)
{
    std::uint32_t local = 0;
    std::uint8_t layer = 0;
    std::uint8_t z = 0;
    UnpackCollisionId(id, local, layer, z);
    CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? target->AddObjectCopy(local, position, owner) : 0;
}

void CollisionEngine::RemoveObject(CollisionId id)
{
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    CollisionLayer* layer = GetLayer(decoded.layer);
    // Ids whose decoded kind names no object are ignored, as are ids of a layer that does not
    // exist.
    if (layer == nullptr || !decoded.NamesObject()) {
        return;
    }
    // Each kind has its own table in the layer, so the kind picks the removal; any other kind does
    // nothing.
    switch (decoded.kind) {
    case KindDynamicObject: layer->RemoveDynamicObject(decoded.slot); break;
    case KindStaticCircle: layer->RemoveStaticCircle(decoded.slot); break;
    case KindStaticLineSegment: layer->RemoveStaticLineSegment(decoded.slot); break;
    case KindTileMap: layer->RemoveTileMap(decoded.slot); break;
    default: break;
    }
}

// Only static circles and static line segments go; dynamic objects and tile maps in the layer
// stay.
void CollisionEngine::RemoveStaticObjects(std::int32_t layer)
{
    if (CollisionLayer* target = GetLayer(layer)) {
        target->RemoveStaticCircles();
        target->RemoveStaticLineSegments();
    }
}

MainCollisionObject* CollisionEngine::GetObject(CollisionId id) const
{
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    const CollisionLayer* layer = GetLayer(decoded.layer);
    // Gives the common base of any of the stored kinds; callers cast it by GetKind, as
    // SetObjectZCollision does.
    return layer != nullptr && decoded.NamesObject() ? layer->GetObject(decoded.kind, decoded.slot) : nullptr;
}

DynamicObject* CollisionEngine::FindDynamicObject(CollisionId id) const
{
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    const CollisionLayer* layer = GetLayer(decoded.layer);
    // A tile-map id gives null here, which is what lets the setters below fall through to
    // FindTileMap.
    return layer != nullptr && decoded.kind == KindDynamicObject ? layer->GetDynamicObject(decoded.slot) : nullptr;
}

TileMap* CollisionEngine::FindTileMap(CollisionId id) const
{
    const DecodedCollisionId decoded = DecodeCollisionId(id);
    const CollisionLayer* layer = GetLayer(decoded.layer);
    return layer != nullptr && decoded.kind == KindTileMap ? layer->GetTileMap(decoded.slot) : nullptr;
}

const std::vector<std::unique_ptr<StaticCollisionLineSegment>>*
CollisionEngine::GetStaticLineSegments(std::uint8_t layer) const
{
    const CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? &target->GetLineSegments() : nullptr;
}

const std::vector<std::unique_ptr<StaticCollisionCircle>>* CollisionEngine::GetStaticCircles(std::uint8_t layer) const
{
    const CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? &target->GetCircles() : nullptr;
}

std::int32_t CollisionEngine::GetStaticLineSegmentsNumber(std::uint8_t layer) const
{
    const CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? target->GetLineSegmentsNumber() : 0;
}

std::int32_t CollisionEngine::GetStaticCirclesNumber(std::uint8_t layer) const
{
    const CollisionLayer* target = GetLayer(layer);
    return target != nullptr ? target->GetCirclesNumber() : 0;
}

void CollisionEngine::SetObjectPosition(CollisionId id, const Math::Vector2D& point)
{
    // Dynamic objects are tried first, then tile maps; ids of static shapes are ignored.
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetPosition(point);
    } else if (TileMap* map = FindTileMap(id)) {
        map->SetPosition(point);
    }
}

void CollisionEngine::SetObjectPosition(CollisionId id, float x, float y)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetPosition(Math::Vector2D(x, y));
    } else if (TileMap* map = FindTileMap(id)) {
        // Unlike the other overload, the tile map's position field is assigned directly instead of
        // going through TileMap::SetPosition.
        map->position = Math::Vector2D(x, y);
    }
}

void CollisionEngine::SetObjectOldPosition(CollisionId id, const Math::Vector2D& point)
{
    // Old position and both orientations exist only on dynamic objects; a tile-map id is ignored
    // by these three setters.
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetOldPosition(point);
    }
}

void CollisionEngine::SetObjectOrientation(CollisionId id, float degrees)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetOrientation(degrees);
    }
}

void CollisionEngine::SetObjectOldOrientation(CollisionId id, float degrees)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetOldOrientation(degrees);
    }
}

void CollisionEngine::SetObjectCenter(CollisionId id, const Math::Vector2D& point)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetCenter(point);
    } else if (TileMap* map = FindTileMap(id)) {
        map->SetCenter(point);
    }
}

CollisionId CollisionEngine::SetObjectZCollision(CollisionId id, std::uint8_t z)
{
    MainCollisionObject* object = GetObject(id);
    // A missing object is mapped to KindUnset so the default case returns 0; each static_cast
    // relies on GetKind reporting the object's real type.
    switch (object != nullptr ? object->GetKind() : KindUnset) {
    case KindDynamicObject: static_cast<DynamicObject*>(object)->SetZCollision(z); return id;
    case KindStaticCircle: static_cast<StaticCollisionCircle*>(object)->SetZCollision(z); return id;
    case KindStaticLineSegment: static_cast<StaticCollisionLineSegment*>(object)->SetZCollision(z); return id;
    case KindTileMap: static_cast<TileMap*>(object)->SetZCollision(z); return id;
    default: return 0;
    }
}

// The z is read from the id's own bits, not from the object, so after SetObjectZCollision the
// returned, unchanged id still decodes to its earlier z.
std::uint8_t CollisionEngine::GetObjectZCollision(CollisionId id) const
{
    return DecodeCollisionId(id).z;
}

std::uint8_t CollisionEngine::GetObjectLayer(CollisionId id) const
{
    // Also read from the id alone, whether or not that layer or object exists.
    return DecodeCollisionId(id).layer;
}

void CollisionEngine::SetObjectBoundingRectangle(CollisionId id, const QelRect& rectangle)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->boundingRectangle = rectangle;
    } else if (TileMap* map = FindTileMap(id)) {
        // For a tile map it is the current rectangle that is set, so GetObjectBoundingRectangle on
        // that map does not show the new value but GetCurrentObjectBoundingRectangle does.
        map->currentBoundingRectangle = rectangle;
    }
}

QelRect CollisionEngine::GetObjectBoundingRectangle(CollisionId id) const
{
    if (const DynamicObject* object = FindDynamicObject(id)) {
        return object->boundingRectangle;
    }
    const TileMap* map = FindTileMap(id);
    // An id naming neither kind gives a default-constructed QelRect.
    return map != nullptr ? map->boundingRectangle : QelRect();
}

QelRect CollisionEngine::GetCurrentObjectBoundingRectangle(CollisionId id) const
{
    if (const DynamicObject* object = FindDynamicObject(id)) {
        return object->currentBoundingRectangle;
    }
    const TileMap* map = FindTileMap(id);
    return map != nullptr ? map->currentBoundingRectangle : QelRect();
}

CollisionResultPool* CollisionEngine::GetResultPool(CollisionId id) const
{
    DynamicObject* object = FindDynamicObject(id);
    // Only dynamic objects have a result pool; the pointer is into the object and lasts as long as
    // the object stays stored.
    return object != nullptr ? &object->resultPool : nullptr;
}

bool CollisionEngine::ObjectInCollision(CollisionId id) const
{
    const CollisionResultPool* pool = GetResultPool(id);
    // False both for an id without a pool and for a pool not in collision.
    return pool != nullptr && pool->InCollision();
}

void CollisionEngine::ResetObjectResults(CollisionId id)
{
    if (CollisionResultPool* pool = GetResultPool(id)) {
        pool->Reset();
    }
}

void CollisionEngine::SetDynamicObjectCanCollid(CollisionId id, std::uint8_t z, bool flag)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        // The flag is kept per z, so each z value is set on its own.
        object->SetCanCollid(z, flag);
    }
}

bool CollisionEngine::GetDynamicObjectCanCollid(CollisionId id, std::uint8_t z) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr && object->GetCanCollid(z);
}

void CollisionEngine::SetDynamicObjectCollisionType(CollisionId id, std::uint8_t type)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetCollisionType(type);
    }
}

std::uint8_t CollisionEngine::GetDynamicObjectCollisionType(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    // 0 doubles as the answer for an id without a dynamic object.
    return object != nullptr ? object->GetCollisionType() : 0;
}

void CollisionEngine::SetDynamicObjectUpdateOnIdle(CollisionId id, bool flag)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetUpdateOnIdle(flag);
    }
}

bool CollisionEngine::GetDynamicObjectUpdateOnIdle(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr && object->GetUpdateOnIdle();
}

void CollisionEngine::SetDynamicObjectCollisionThickness(CollisionId id, float thickness)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetCollisionThickness(thickness);
    }
}

float CollisionEngine::GetDynamicObjectCollisionThickness(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? object->GetCollisionThickness() : 0.0f;
}

void CollisionEngine::SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id, bool flag)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        object->SetBoundingRectangleCheckingTileMap(flag);
    }
}

bool CollisionEngine::GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr && object->GetBoundingRectangleCheckingTileMap();
}

void CollisionEngine::AddDynamicObjectCollisionData(CollisionId id, CollisionActor* actor)
{
    if (DynamicObject* object = FindDynamicObject(id)) {
        // The actor is added with both further arguments passed as 0.
        object->AddCollisionData(actor, 0, 0);
    }
}

const std::vector<std::unique_ptr<DynamicCollisionLineSegment>>*
CollisionEngine::GetDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    // May be null even for a stored dynamic object, when it has no current frame.
    return object != nullptr ? object->GetLineSegments() : nullptr;
}

const std::vector<std::unique_ptr<DynamicCollisionCircle>>* CollisionEngine::GetDynamicObjectCircles(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? object->GetCircles() : nullptr;
}

const std::vector<std::unique_ptr<DynamicCollisionHotSpot>>*
CollisionEngine::GetDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? object->GetHotSpots() : nullptr;
}

const std::vector<Math::LineSegment2D>* CollisionEngine::GetStartDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    // These vectors are members of the object, so the pointer is non-null whenever the id names a
    // dynamic object.
    return object != nullptr ? &object->startLineSegments : nullptr;
}

const std::vector<Math::Circle2D>* CollisionEngine::GetStartDynamicObjectCircles(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? &object->startCircles : nullptr;
}

const std::vector<Math::Point2D>* CollisionEngine::GetStartDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? &object->startHotSpots : nullptr;
}

const std::vector<Math::LineSegment2D>* CollisionEngine::GetCurrentDynamicObjectLineSegments(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? &object->currentLineSegments : nullptr;
}

const std::vector<Math::Circle2D>* CollisionEngine::GetCurrentDynamicObjectCircles(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? &object->currentCircles : nullptr;
}

const std::vector<Math::Point2D>* CollisionEngine::GetCurrentDynamicObjectHotSpots(CollisionId id) const
{
    const DynamicObject* object = FindDynamicObject(id);
    return object != nullptr ? &object->currentHotSpots : nullptr;
}

void CollisionEngine::SetMaximumInterpolationValue(std::int32_t value)
{
    // Only the upper limit is checked here; every other value goes on to the shared setter.
    if (value > kMaxInterpolationValue) {
        return;
    }
    // Qualified so it calls the namespace-level setter rather than this static member of the same
    // name, which would recurse.
    Collision2D::SetMaximumInterpolationValue(value);
}

std::int32_t CollisionEngine::GetMaximumInterpolationValue()
{
    // The value is shared by every engine, not kept per engine.
    return Collision2D::GetMaximumInterpolationValue();
}

} // namespace Collision2D
