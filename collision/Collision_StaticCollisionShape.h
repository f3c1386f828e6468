#pragma once

#include "collision/Collision_MainObject.h"

#include <cstdint>
#include <memory>

namespace Collision2D {

// A fixed obstacle of a collision layer in world coordinates: a shape with its own number,
// a user id and a z-collision group. Every construction, copies included, takes its number
// from the class's process-wide counter, which the engine's Clear sets back to 1.
template <class Shape, CollisionKind Kind>
class StaticCollisionShape : public MainCollisionObject {
public:
    StaticCollisionShape() : id_(nextId_++) { kind = Kind; }

    StaticCollisionShape(const StaticCollisionShape& other)
        : MainCollisionObject(other), shape_(CopyShape(other)), id_(nextId_++), userId_(other.userId_),
          zCollision_(other.zCollision_)
    {
    }

    // Copies everything but the own number.
    StaticCollisionShape& operator=(const StaticCollisionShape& other)
    {
        if (this != &other) {
            MainCollisionObject::operator=(other);
            shape_ = CopyShape(other);
            userId_ = other.userId_;
            zCollision_ = other.zCollision_;
        }
        return *this;
    }

    ~StaticCollisionShape() override = default;

    // Takes ownership of the shape; a shape held before is deleted. Set it before the
    // static is stored: a layer takes the grid cells and the box its pass goes by from the
    // shape held when it stores the static, and statics never move.
    void SetShape(Shape* shape) { shape_.reset(shape); }
    Shape* GetShape() const { return shape_.get(); }

    std::int32_t GetId() const { return id_; }
    // The layer numbers a shape it stores by its slot, so that results name the shape
    // by the slot of the layer that holds it.
    void SetId(std::int32_t id) { id_ = id; }
    void SetUserId(std::int32_t userId) { userId_ = userId; }
    std::int32_t GetUserId() const { return userId_; }
    // Every group 0 to 255 is stored as it is.
    void SetZCollision(std::uint8_t z) { zCollision_ = z; }
    std::uint8_t GetZ_Collision() const { return zCollision_; }

    // Snapshot record: the kind, the shape, the class's id counter, the own number, the user
    // id, the z group and a visit mark written false (the layer keeps the pass's marks
    // apart). Reading takes a new shape and sets the class's counter to the value read; a
    // kind other than this class's or a counter outside 1 to Snapshot::MaxIdCounter fails
    // the stream. The layer checks the number against the slot.
    void Write(Core::File& file) const;
    bool Read(Core::File& file);

    static void ResetIdCounter() { nextId_ = 1; }
    static std::int32_t GetIdCounter() { return nextId_; }
    static void SetIdCounter(std::int32_t value) { nextId_ = value; }

private:
    static std::unique_ptr<Shape> CopyShape(const StaticCollisionShape& other)
    {
        return other.shape_ ? std::make_unique<Shape>(*other.shape_) : nullptr;
    }

    inline static std::int32_t nextId_ = 1;

    std::unique_ptr<Shape> shape_;
    std::int32_t id_;
    std::int32_t userId_ = 0;
    std::uint8_t zCollision_ = 0;
};

} // namespace Collision2D
