#pragma once

#include "collision/Collision_Interpolation.h"
#include "collision/Collision_Layer.h"

#include <cstdint>
#include <memory>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The collision world of a game: its layers, and every operation the game uses on
// collision objects, which it names by layer index and collision id. By-id operations
// decode the id; an id that names no stored object changes nothing (setters) or gives
// the stated empty result (getters).
class CollisionEngine : public Core::Base {
public:
    static constexpr std::size_t kMaxLayers = 256;

    CollisionEngine() = default;
    CollisionEngine(const CollisionEngine&) = delete;
    CollisionEngine& operator=(const CollisionEngine&) = delete;
    ~CollisionEngine() override;

    // Deletes every layer and restarts the static and tile-map id counters.
    void Clear();
    // Appends a layer and returns its index (its position in the list); -1 once 256 layers exist.
    std::int32_t AddLayer();
    std::size_t GetLayerCount() const { return layers_.size(); }
    CollisionLayer* GetLayer(std::int32_t layer) const;
    // Rebuilds a layer's grid with cells of at least 50 units covering width x height.
    // False, and the grid unchanged, for a layer that does not exist or a grid of
    // more than kMaxGridCells cells (a field of 12800 x 12800 units at the smallest cells;
    // a larger field takes larger cells).
    static constexpr std::int64_t kMaxGridCells = CollisionGrid::kMaxCells;
    bool SetGrid(std::int32_t layer, const Math::Vector2D& origin, std::int32_t width, std::int32_t height,
                 std::int32_t cellSize);
    CollisionGrid* GetGrid(std::uint8_t layer) const;
    // Runs the collision pass of every layer in order.
    void Update(float dt);

    // The collision world in a saved game, after the collision actors (WriteCollisionActors):
    // the number of layers, then every layer with its objects, grid, counters and the
    // results of the last pass.
    void Write(Core::File& file) const;
    // Appends the layers of a snapshot that Write made (the game clears the engine first)
    // and sets the static-shape and tile-map id counters and the maximum interpolation
    // value from it. The objects come back without owners and the dynamic ones without
    // actors: the game gives both back before the next Update.
    // Nothing in the bytes is trusted (see CollisionLayer::Read). A truncated or damaged
    // snapshot gives false with the stream failed, and leaves the engine, its layers and
    // every process-wide value exactly as they were before the call; the engine stays
    // usable. Memory taken while reading stays proportional to the bytes read.
    bool Read(Core::File& file);

    // Stores the object in the layer and returns its id; 0 (and the object deleted) when
    // the layer does not exist or does not store it.
    CollisionId AddObject(std::unique_ptr<MainCollisionObject> object, std::uint8_t layer,
                          const Math::Vector2D& position);
    CollisionId AddObjectCopy(CollisionId id, const Math::Vector2D& position, Zorvex::GameObject* owner);
    void RemoveObject(CollisionId id);
    void RemoveStaticObjects(std::int32_t layer);
    MainCollisionObject* GetObject(CollisionId id) const;

    // Static tables of a layer; null for a layer that does not exist.
    const std::vector<std::unique_ptr<StaticCollisionLineSegment>>* GetStaticLineSegments(std::uint8_t layer) const;
    const std::vector<std::unique_ptr<StaticCollisionCircle>>* GetStaticCircles(std::uint8_t layer) const;
    std::int32_t GetStaticLineSegmentsNumber(std::uint8_t layer) const;
    std::int32_t GetStaticCirclesNumber(std::uint8_t layer) const;

    void SetObjectPosition(CollisionId id, const Math::Vector2D& point);
    void SetObjectPosition(CollisionId id, float x, float y);
    void SetObjectOldPosition(CollisionId id, const Math::Vector2D& point);
    void SetObjectOrientation(CollisionId id, float degrees);
    void SetObjectOldOrientation(CollisionId id, float degrees);
    void SetObjectCenter(CollisionId id, const Math::Vector2D& point);
    // Returns the id unchanged when it names a stored object, 0 otherwise.
    CollisionId SetObjectZCollision(CollisionId id, std::uint8_t z);
    std::uint8_t GetObjectZCollision(CollisionId id) const;
    std::uint8_t GetObjectLayer(CollisionId id) const;
    void SetObjectBoundingRectangle(CollisionId id, const QelRect& rectangle);
    QelRect GetObjectBoundingRectangle(CollisionId id) const;
    QelRect GetCurrentObjectBoundingRectangle(CollisionId id) const;
    CollisionResultPool* GetResultPool(CollisionId id) const;
    bool ObjectInCollision(CollisionId id) const;
    void ResetObjectResults(CollisionId id);

    void SetDynamicObjectCanCollid(CollisionId id, std::uint8_t z, bool flag);
    bool GetDynamicObjectCanCollid(CollisionId id, std::uint8_t z) const;
    void SetDynamicObjectCollisionType(CollisionId id, std::uint8_t type);
    std::uint8_t GetDynamicObjectCollisionType(CollisionId id) const;
    void SetDynamicObjectUpdateOnIdle(CollisionId id, bool flag);
    bool GetDynamicObjectUpdateOnIdle(CollisionId id) const;
    void SetDynamicObjectCollisionThickness(CollisionId id, float thickness);
    float GetDynamicObjectCollisionThickness(CollisionId id) const;
    void SetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id, bool flag);
    bool GetDynamicObjectBoundingRectangleCheckingTileMap(CollisionId id) const;
    void AddDynamicObjectCollisionData(CollisionId id, CollisionActor* actor);

    // The current frame's shape lists; null without a dynamic object or a current frame.
    const std::vector<std::unique_ptr<DynamicCollisionLineSegment>>* GetDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<std::unique_ptr<DynamicCollisionCircle>>* GetDynamicObjectCircles(CollisionId id) const;
    const std::vector<std::unique_ptr<DynamicCollisionHotSpot>>* GetDynamicObjectHotSpots(CollisionId id) const;
    // The working copies at the step's start and at the current pose; null without a dynamic object.
    const std::vector<Math::LineSegment2D>* GetStartDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<Math::Circle2D>* GetStartDynamicObjectCircles(CollisionId id) const;
    const std::vector<Math::Point2D>* GetStartDynamicObjectHotSpots(CollisionId id) const;
    const std::vector<Math::LineSegment2D>* GetCurrentDynamicObjectLineSegments(CollisionId id) const;
    const std::vector<Math::Circle2D>* GetCurrentDynamicObjectCircles(CollisionId id) const;
    const std::vector<Math::Point2D>* GetCurrentDynamicObjectHotSpots(CollisionId id) const;

    // Stores values from 2 to kMaxInterpolationValue (sub-steps of one object's move in
    // a pass); others leave the value as it was.
    static constexpr std::int32_t kMaxInterpolationValue = kMaximumInterpolationLimit;
    static void SetMaximumInterpolationValue(std::int32_t value);
    static std::int32_t GetMaximumInterpolationValue();

    // The stored objects an id names, or null.
    DynamicObject* FindDynamicObject(CollisionId id) const;
    TileMap* FindTileMap(CollisionId id) const;

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "CollisionEngine"; }
    static const luaL_Reg* ScriptMethods();

private:
    std::vector<std::unique_ptr<CollisionLayer>> layers_;
};

} // namespace Collision2D
