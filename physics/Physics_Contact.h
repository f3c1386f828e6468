#pragma once

#include "physics/Physics_Joint.h"

namespace Physics2D {

// Keeps two touching bodies from moving into each other: a normal row that may
// only push and a friction row whose bounds follow the normal multiplier. In the
// world's step it asks for the restitution of the normal velocity; in the
// post-collision correction it pushes the bodies apart by the penetration. The
// contact point follows each body by its displacement since the contact was found.
class Contact : public Joint {
public:
    Contact();
    // The normal is the direction in which body 1 must move relative to body 2 to separate.
    Contact(const Math::Point2D& contactPoint, const Math::Vector2D& normal, const Math::Point2D& anchor1,
            const Math::Point2D& anchor2, float penetration, float restitution, float friction,
            unsigned char flag);

    // Carried offsets := each body's position minus its anchor.
    void Prepare() override;
    void FillRows() override;
    // The overlap along the normal that is left after the bodies have moved; 0 when
    // the carried points have passed each other or the overlap is negative.
    float ComputePenetration();

    void SetAnchor1(const Math::Point2D& anchor) { anchor1_ = anchor; }
    void SetAnchor2(const Math::Point2D& anchor) { anchor2_ = anchor; }
    const Math::Point2D& GetAnchor1() const { return anchor1_; }
    const Math::Point2D& GetAnchor2() const { return anchor2_; }
    const Math::Point2D& GetContactPoint() const { return contactPoint_; }
    const Math::Vector2D& GetNormal() const { return normal_; }
    const Math::Vector2D& GetTangent() const { return tangent_; }
    float GetPenetration() const { return penetration_; }
    void SetPenetration(float penetration) { penetration_ = penetration; }
    float GetRestitution() const { return restitution_; }
    float GetFriction() const { return friction_; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::Contact"; }
    std::uint32_t GetSize() const override { return sizeof(Contact); }
    const char* GetScriptClassName() const override { return "Contact"; }

private:
    Math::Point2D contactPoint_;
    Math::Vector2D normal_;
    Math::Vector2D tangent_;
    Math::Point2D anchor1_;
    Math::Point2D anchor2_;
    Math::Vector2D carriedOffset1_;
    Math::Vector2D carriedOffset2_;
    Math::Vector2D separationBefore_;
    Math::Vector2D separationAfter_;
    Math::Vector2D reservedVector_;
    float reserved1_ = 0.0f;
    float reserved2_ = 0.0f;
    Math::Point2D localPoint1_;
    Math::Point2D localPoint2_;
    Math::Point2D carriedPoint1_;
    Math::Point2D carriedPoint2_;
    Math::Point2D worldPoint1_;
    Math::Point2D worldPoint2_;
    Math::Vector2D leverArm1_;
    Math::Vector2D leverArm2_;
    float penetration_ = 0.0f;
    float restitution_ = 0.0f;
    float friction_ = 0.0f;
    unsigned char flag_ = 0;
};

} // namespace Physics2D
