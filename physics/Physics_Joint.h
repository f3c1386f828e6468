#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Point2D.h"
#include "physics/Physics_ConstraintRowInfo.h"
#include "physics/Physics_RigidBody.h"

#include <cstdint>

struct luaL_Reg;

namespace Physics2D {

// Where the solver keeps the rows of one constraint during a pass: row r of the
// constraint is Jacobian row r (six floats: body 1 x, y, angular, body 2 x, y,
// angular) and element r of the other arrays.
struct JointRows {
    float* jacobian = nullptr;
    float* rightHandSides = nullptr;
    float* mixing = nullptr;
    float* lowerBounds = nullptr;
    float* upperBounds = nullptr;
    ConstraintRowInfo* records = nullptr;
};

// The base of every constraint between two bodies, contacts included. The world
// calls Prepare once when the joint is attached, then UpdateRowCount and FillRows
// every step while the joint is active. The solver clears the rows before they are
// filled, so a joint writes only the entries that are not 0.
class Joint : public Core::Object {
public:
    enum TypeCode : std::int32_t {
        Nail = 1, Hinge = 2, Spring = 3, Slider = 4, Fixed = 5, AngularMotor = 6, ContactType = 7
    };

    virtual void Prepare() {}
    virtual void UpdateRowCount() { rowCount_ = baseRowCount_; }
    virtual void FillRows() = 0;

    void SetActive(bool active) { active_ = active; }
    bool IsActive() const { return active_; }
    bool IsAlwaysActive() const { return false; }
    bool IsContact() const { return contact_; }
    std::int32_t GetType() const { return type_; }
    std::int32_t GetBaseRowCount() const { return baseRowCount_; }
    std::int32_t GetRowCount() const { return rowCount_; }
    float GetERP() const { return erp_; }

    RigidBody* GetBody1() const { return body1_.Get(); }
    RigidBody* GetBody2() const { return body2_.Get(); }
    void SetBody1(const Core::SmartPointer<RigidBody>& body) { body1_ = body; }
    void SetBody2(const Core::SmartPointer<RigidBody>& body) { body2_ = body; }

    // Aimed by the world at this joint's first row before FillRows; valid for that pass only.
    void SetRows(const JointRows& rows) { rows_ = rows; }
    const JointRows& GetRows() const { return rows_; }
    // The world's mark while it gathers the constraint graph: the joint counts as
    // gathered when the mark equals the world's mark of the pass.
    void SetGatherMark(std::uint64_t mark) { gatherMark_ = mark; }
    std::uint64_t GetGatherMark() const { return gatherMark_; }

    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetScriptClassName() const override { return "Joint"; }
    // The script methods of every constraint type; the types add none.
    static const luaL_Reg* ScriptMethods();

protected:
    Joint(TypeCode type, std::int32_t baseRowCount, float erp = 0.0f);

    static float ClampERP(float erp);

    // True when either body is the world's static body.
    bool IsAttachedToStaticBody() const;
    // Orientation of body 2 minus orientation of body 1, in degrees.
    float GetRelativeOrientation() const { return body2_->GetOrientation() - body1_->GetOrientation(); }
    void SetJacobian(std::int32_t row, const Math::Vector2D& linear1, float angular1, const Math::Vector2D& linear2,
                     float angular2);
    void SetRightHandSide(std::int32_t row, float value) { rows_.rightHandSides[row] = value; }
    void SetMixing(std::int32_t row, float value) { rows_.mixing[row] = value; }
    void SetBounds(std::int32_t row, float lower, float upper);
    void SetUnbounded(std::int32_t row);
    ConstraintRowInfo& GetRowRecord(std::int32_t row) { return rows_.records[row]; }

    std::int32_t type_;
    std::int32_t baseRowCount_;
    std::int32_t rowCount_ = 0;
    bool active_ = true;
    float erp_;
    bool contact_ = false;
    Core::SmartPointer<RigidBody> body1_;
    Core::SmartPointer<RigidBody> body2_;

private:
    JointRows rows_;
    std::uint64_t gatherMark_ = 0;
};

} // namespace Physics2D
