#include "physics/Physics_Joint.h"

#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_Stream.h"

namespace Physics2D {

Joint::Joint(TypeCode type, std::int32_t baseRowCount, float erp)
    : type_(type), baseRowCount_(baseRowCount), erp_(erp)
{
}

float Joint::ClampERP(float erp)
{
    if (erp < 0.0f) {
        return 0.0f;
    }
    return erp > 1.0f ? 1.0f : erp;
}

bool Joint::IsAttachedToStaticBody() const
{
    const RigidBody* staticBody = PhysicsEngine::GetStaticBody();
    return body1_.Get() == staticBody || body2_.Get() == staticBody;
}

void Joint::SetJacobian(std::int32_t row, const Math::Vector2D& linear1, float angular1,
                        const Math::Vector2D& linear2, float angular2)
{
    float* entries = rows_.jacobian + 6 * row;
    entries[0] = linear1.x;
    entries[1] = linear1.y;
    entries[2] = angular1;
    entries[3] = linear2.x;
    entries[4] = linear2.y;
    entries[5] = angular2;
}

void Joint::SetBounds(std::int32_t row, float lower, float upper)
{
    rows_.lowerBounds[row] = lower;
    rows_.upperBounds[row] = upper;
}

void Joint::SetUnbounded(std::int32_t row)
{
    SetBounds(row, PhysicsEngine::GetMinusInfinity(), PhysicsEngine::GetPlusInfinity());
}

void Joint::Save(Core::File& file)
{
    file << type_ << baseRowCount_ << rowCount_ << active_ << erp_ << PhysicsEngine::IsPostCollision() << contact_;
    file.WriteObject(body1_);
    file.WriteObject(body2_);
}

// The type code and the base row count read are those the class already has; they
// are not taken from the stream, so that damaged data can never make FillRows
// write more rows than the solver made room for.
void Joint::Load(Core::File& file)
{
    std::int32_t savedType = 0;
    std::int32_t savedBaseRowCount = 0;
    bool postCollision = false;
    file >> savedType >> savedBaseRowCount >> rowCount_ >> active_ >> erp_ >> postCollision >> contact_;
    PhysicsEngine::SetPostCollision(postCollision);
    file.ReadObject(body1_);
    file.ReadObject(body2_);
}

} // namespace Physics2D
