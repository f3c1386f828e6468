#pragma once

#include "collision/Collision_CollisionActor.h"
#include "collision/Collision_MainObject.h"
#include "collision/Collision_QelRect.h"
#include "collision/Collision_ResultPool.h"
#include "core/Math_Circle2D.h"
#include "core/Math_LineSegment2D.h"
#include "core/Math_Point2D.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct luaL_Reg;

namespace Collision2D {

// The moving collision body of a game object (kind 0). It keeps its pose now and at the
// end of the previous step, the collision actor with the selected animation, frame and
// flips, working copies of the frame's shapes at the step's start, at the current pose
// and at the sub-step being tested, its rectangles, its filter (z group, can-collide
// table, collision type, thickness) and the result pool the tests write into.
//
// Positions are stored as the game's point minus centerOffset; the shape copies add the
// offset back, so the frame's point centerOffset lands on the game's point and the
// shapes turn about it.
//
// The fields are open to the collision pass and the swept tests, which read and write
// them directly; the game reaches the object through the collision engine.
class DynamicObject : public MainCollisionObject {
public:
    struct ForReading {};

    // The candidate list's first capacity and its growth when full.
    static constexpr std::size_t kCandidateStep = 5;

    DynamicObject();
    // Every field zeroed and no actor: the state the snapshot reader fills in.
    explicit DynamicObject(ForReading);
    // A copy attaches the source's actor afresh at animation 0, frame 0, keeps the source's
    // selection and settings, and starts with an empty result pool and slot 0.
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject& other);
    ~DynamicObject() override = default;

    std::unique_ptr<DynamicObject> Clone() const { return std::make_unique<DynamicObject>(*this); }

    // Pose. The points are the game's; the stored positions leave out the centre offset.
    void SetPosition(const Math::Point2D& point) { position = point - centerOffset; }
    void SetOldPosition(const Math::Point2D& point) { oldPosition = point - centerOffset; }
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }
    // Changes the offset while the game's point stays where it was.
    void SetCenter(const Math::Vector2D& offset);
    const Math::Vector2D& GetCenter() const { return centerOffset; }
    // Makes the current pose the old one, so the next step sees no motion.
    void ResetMotion();

    // Settings.
    void SetZCollision(std::uint8_t z) { zCollision = z == 255 ? 254 : z; }
    std::uint8_t GetZCollision() const { return zCollision; }
    void SetUpdateOnIdle(bool flag) { updateOnIdle = flag; }
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    void SetCollisionType(std::uint8_t type) { collisionType = type; }
    std::uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionThickness(float thickness) { collisionThickness = thickness; }
    float GetCollisionThickness() const { return collisionThickness; }
    void SetCanCollid(std::uint8_t z, bool flag) { canCollide[z] = flag ? 1 : 0; }
    bool GetCanCollid(std::uint8_t z) const { return canCollide[z] != 0; }
    void SetBoundingRectangleCheckingTileMap(bool flag) { boundingRectangleCheckingTileMap = flag; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }

    // Collision actor and frame. AddCollisionData attaches an actor to an object that has
    // none; SetCollisionActor replaces the attached one. Both size the working copies for
    // the actor's largest frame of each shape kind. A null actor detaches.
    void AddCollisionData(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame);
    void SetCollisionActor(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame);
    // Selects the frame and flips the next step uses.
    void SetCurrentCollisionFrame(std::int32_t animation, std::int32_t frame, bool horizontal, bool vertical);
    CollisionFrame* GetCurrentCollisionFrame() const { return currentFrame; }
    // Sets the rectangles of the current frame (shared by every object of the actor);
    // nothing without a current frame.
    void SetBoundingRectangle(const QelRect& rectangle, bool flip);
    QelRect GetBoundingRectangle() const { return boundingRectangle; }
    QelRect GetOldBoundingRectangle() const { return oldBoundingRectangle; }
    QelRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }

    // The current frame's own shape lists; null without a current frame.
    const std::vector<std::unique_ptr<DynamicCollisionLineSegment>>* GetLineSegments() const;
    const std::vector<std::unique_ptr<DynamicCollisionCircle>>* GetCircles() const;
    const std::vector<std::unique_ptr<DynamicCollisionHotSpot>>* GetHotSpots() const;
    const std::vector<Math::LineSegment2D>& GetStartLineSegments() const { return startLineSegments; }
    const std::vector<Math::Circle2D>& GetStartCircles() const { return startCircles; }
    const std::vector<Math::Point2D>& GetStartHotSpots() const { return startHotSpots; }
    const std::vector<Math::LineSegment2D>& GetCurrentLineSegments() const { return currentLineSegments; }
    const std::vector<Math::Circle2D>& GetCurrentCircles() const { return currentCircles; }
    const std::vector<Math::Point2D>& GetCurrentHotSpots() const { return currentHotSpots; }
    // Entry i of currentHotSpots; (0, 0) beyond the list.
    Math::Point2D GetCurrentHotSpot(std::uint8_t index) const;
    CollisionResultPool& GetResultPool() { return resultPool; }

    // The step of a collision pass. PrepareStep turns this step's pose into everything the
    // broad phase and the tests read; AddCandidate remembers another object's slot to test
    // against (once); AppendCandidate does so for a slot the caller knows is not a
    // candidate yet, without looking, and gives a list that outgrows its storage room for
    // at least room slots; FinishStep makes the current pose the old one.
    void PrepareStep();
    void AddCandidate(std::int32_t slot);
    void AppendCandidate(std::int32_t slot, std::size_t room = 0);
    void FinishStep();
    // The object takes part in this step's tests: it has a current frame and a finite pose.
    bool IsActive() const { return currentFrame != nullptr && poseUsable; }
    // Number of shapes of each kind in the current frame (0 without one).
    std::size_t FrameLineSegmentCount() const;
    std::size_t FrameCircleCount() const;
    std::size_t FrameHotSpotCount() const;

    // Snapshot record of the object's own fields and its result pool (410 bytes, 4 more per
    // candidate, then the pool), written with the process-wide maximum interpolation value.
    // Reading is for an object made ForReading: it sets that value, and fails the stream for
    // a kind other than a dynamic object's, a value outside 2 to the engine's limit, a
    // candidate count above its capacity or the bytes left, or a candidate that is no slot.
    // Neither owner nor actor is in the record: the object comes back without them, and the
    // game attaches the actor again before the next pass. The frame-shape lists are
    // refilled when the actor is attached; their lengths are read and not kept.
    static constexpr std::uint32_t kSnapshotBytes = 410;
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    int PushToScript(lua_State* state) override;
    static const char* GetScriptClassName() { return "DynamicObject"; }
    static const luaL_Reg* ScriptMethods();

    std::int32_t slotIndex = 0;
    std::uint8_t zCollision = 0;
    Math::Point2D oldPosition;
    Math::Point2D position;
    Math::Point2D stepPosition;
    Math::Vector2D centerOffset;
    float oldOrientation = 0.0f;
    float orientation = 0.0f;
    Math::Point2D sparePosition;
    float spareOrientation = 0.0f;
    Math::Vector2D motion;
    float rotation = 0.0f;
    Math::Vector2D stepMotion;
    float stepRotation = 0.0f;
    bool updateOnIdle = false;
    CollisionActor* collisionActor = nullptr;
    CollisionFrame* currentFrame = nullptr;
    // Per shape of the current frame, the flip variant in use (frame-local, not owned).
    // These lists only grow: entries beyond the frame's counts are not read.
    std::vector<const Math::LineSegment2D*> frameLineSegments;
    std::vector<const Math::Circle2D*> frameCircles;
    std::vector<const Math::Point2D*> frameHotSpots;
    QelRect boundingRectangle;
    std::int32_t currentAnimationIndex = 0;
    std::int32_t currentFrameIndex = 0;
    bool flipHorizontal = false;
    bool flipVertical = false;
    QelRect oldBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QelRect currentBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QelRect sweptBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    QelRect stepBoundingRectangle{0.0f, 0.0f, 1.0f, 1.0f};
    // World copies of the frame's shapes, entry k for shape k of the frame: at the start of
    // the step, at the current pose, and the swept tests' scratch at the end of a sub-step.
    // Sized for the actor's largest frame when the actor is attached.
    std::vector<Math::LineSegment2D> startLineSegments;
    std::vector<Math::LineSegment2D> currentLineSegments;
    std::vector<Math::LineSegment2D> stepLineSegments;
    std::vector<Math::Circle2D> startCircles;
    std::vector<Math::Circle2D> currentCircles;
    std::vector<Math::Circle2D> stepCircles;
    std::vector<Math::Point2D> startHotSpots;
    std::vector<Math::Point2D> currentHotSpots;
    std::vector<Math::Point2D> stepHotSpots;
    bool moved = false;
    // False when this step's pose holds a non-finite value: the object is then left out of
    // the step's tests.
    bool poseUsable = true;
    std::int32_t stepCount = 10;
    // Entry g: this object may collide with objects of z group g.
    std::array<std::uint8_t, 256> canCollide{};
    std::int32_t gridColumnMin = 0;
    std::int32_t gridColumnMax = 0;
    std::int32_t gridRowMin = 0;
    std::int32_t gridRowMax = 0;
    // Slots of the other objects to test this step, without duplicates, in the order added;
    // candidates.size() is the capacity.
    std::vector<std::int32_t> candidates;
    std::int32_t candidatesCount = 0;
    std::uint8_t collisionType = 0; // 0: bounding rectangles only; 1: geometric shapes
    float collisionThickness = 0.0f;
    CollisionResultPool resultPool;
    bool boundingRectangleCheckingTileMap = true;

private:
    void CopySettingsFrom(const DynamicObject& other);
    void ReleaseWorkingCopies();
    void GrowCandidates(std::size_t length, std::size_t room);
    void AttachActor(CollisionActor* actor, std::uint32_t animation, std::uint32_t frame);
    void SelectFrameShapes(const CollisionFrame& frame);
    void PlaceShapeCopies(const CollisionFrame& frame);
};

} // namespace Collision2D
