#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// Two bodies pinned together at one point, with an optional spring and damper
// along an axis and an optional limit on their relative angle (degrees).
class JointNail : public Joint {
public:
    JointNail();
    JointNail(const Math::Point2D& anchor, float erp);
    // From script arguments (anchor table, ERP); with fewer, or without the table
    // first, the default-constructed joint.
    explicit JointNail(lua_State* state);

    // Re-initialises the nail exactly as the constructor does.
    void SetAnchor(const Math::Point2D& anchor, float erp);

    void Prepare() override;
    void UpdateRowCount() override;
    void FillRows() override;

    const Math::Vector2D& GetWorldAxis() const { return worldAxis_; }
    const Math::Point2D& GetWorldAnchor1() const { return worldAnchor1_; }
    const Math::Point2D& GetWorldAnchor2() const { return worldAnchor2_; }
    float GetAngleLimit() const { return angleLimit_; }
    float GetReferenceAngle() const { return referenceAngle_; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointNail"; }
    std::uint32_t GetSize() const override { return sizeof(JointNail); }
    const char* GetScriptClassName() const override { return "JointNail"; }

protected:
    JointNail(TypeCode type, const Math::Point2D& anchor, float erp);

    void SetAngleLimit(float degrees) { angleLimit_ = degrees; }
    void SetSpring(const Math::Vector2D& axis, float stiffness, float damping);

private:
    // The relative turn since Prepare, wrapped by fmod into (-360, 360) degrees.
    float GetWrappedAngleError() const;
    bool IsNearLimit(float error) const;

    Math::Vector2D u_;
    Math::Vector2D v_;
    Math::Vector2D localAxis_;
    Math::Vector2D worldAxis_;
    float stiffness_ = 0.0f;
    float damping_ = 0.0f;
    float angleLimit_ = 360.0f;
    Math::Point2D localAnchor1_;
    Math::Point2D localAnchor2_;
    Math::Point2D worldAnchor1_;
    Math::Point2D worldAnchor2_;
    Math::Vector2D arm1_;
    Math::Vector2D arm2_;
    float referenceAngle_ = 0.0f;
};

} // namespace Physics2D
