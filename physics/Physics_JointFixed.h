#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// The bodies keep their relative position and orientation, as if welded.
class JointFixed : public Joint {
public:
    // The class registry's joint: ERP 0.7 until Load replaces it.
    JointFixed();
    explicit JointFixed(float erp);
    // From script arguments (ERP); without one, the default-constructed joint.
    explicit JointFixed(lua_State* state);

    void Prepare() override;
    void FillRows() override;

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::JointFixed"; }
    std::uint32_t GetSize() const override { return sizeof(JointFixed); }
    const char* GetScriptClassName() const override { return "JointFixed"; }

private:
    Math::Vector2D localOffset_;
    Math::Vector2D worldOffset_;
    // The local offset turned into world directions; after FillRows, the separation error.
    Math::Vector2D rotatedOffset_;
    float referenceAngle_ = 0.0f;
};

} // namespace Physics2D
