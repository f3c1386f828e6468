#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// The bodies keep their relative orientation and may move relative to each other
// only along an axis fixed in body 1.
class JointSlider : public Joint {
public:
    JointSlider();
    JointSlider(const Math::Vector2D& axis, float erp);
    // From script arguments (axis table, ERP); with fewer, or without the table
    // first, the default-constructed joint.
    explicit JointSlider(lua_State* state);

    void Prepare() override;
    void FillRows() override;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointSlider"; }
    std::uint32_t GetSize() const override { return sizeof(JointSlider); }
    const char* GetScriptClassName() const override { return "JointSlider"; }

private:
    Math::Vector2D localAxis_;
    // The axis in world coordinates; FillRows replaces it with the row normal.
    Math::Vector2D worldAxis_;
    Math::Vector2D localOffset_;
    Math::Vector2D worldOffset_;
    Math::Vector2D error_;
    float referenceAngle_ = 0.0f;
    // Set once FillRows has put the row normal into worldAxis_.
    bool axisHoldsNormal_ = false;
};

} // namespace Physics2D
