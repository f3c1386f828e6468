// The physics world through its public operations, in the order the bytes choose:
// ids that name nothing or an emptied slot, NaN, infinite and huge values, huge
// accuracies and steps. The world must answer as its header says and never crash.
// Bodies, constraints and steps per input are capped so that a long input stays
// quick; the caps are far above what one input needs to reach any state.

#include "fuzz/support/FuzzInput.h"
#include "fuzz/support/PhysicsSettingsGuard.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_JointAngularMotor.h"
#include "physics/Physics_JointFixed.h"
#include "physics/Physics_JointHinge.h"
#include "physics/Physics_JointNail.h"
#include "physics/Physics_JointSlider.h"
#include "physics/Physics_JointSpring.h"
#include "physics/Physics_PhysicsEngine.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

using namespace Physics2D;
using FuzzSupport::FuzzInput;

// These cap the bodies added or cloned, the constraints added and the steps taken per input. Each
// attempt counts even when the world refuses it, and reaching a cap ends the input's operation
// sequence.
constexpr int kMaxBodies = 48;
constexpr int kMaxConstraints = 48;
constexpr int kMaxSteps = 12;

Math::Vector2D Vector(FuzzInput& input)
{
    // x is read into a local before y, because the order in which function arguments are evaluated
    // is unspecified and could swap them.
    const float x = input.Float();
    return Math::Vector2D(x, input.Float());
}

Math::Point2D Point(FuzzInput& input)
{
    const float x = input.Float();
    return Math::Point2D(x, input.Float());
}

MassProperties Mass(FuzzInput& input)
{
    // Mass properties are read as mass, then inertia, then the centre point.
    const float mass = input.Float();
    const float inertia = input.Float();
    return MassProperties(mass, inertia, Point(input));
}

// Mostly an id the world handed out (or one past them), sometimes any int32.
std::int32_t Id(FuzzInput& input, const PhysicsEngine& world)
{
    const std::int32_t index = input.Index();
    const auto count = static_cast<std::int32_t>(world.GetRigidBodyList().size());
    // An index from 0 to 255 is folded into 0 to count + 1, so it usually names a body or one just
    // past them; with 3 bodies, index 7 gives 7 % 5 = 2. Other values, negative ones included, are
    // passed unchanged to reach arbitrary ids.
    return index >= 0 && index < 256 ? index % (count + 2) : index;
}

Core::SmartPointer<Force> MakeForce(FuzzInput& input)
{
    // The byte chooses one of four force shapes, and the last two choices both build a
    // ConstantForce from different arguments.
    switch (input.Byte() % 4) {
    case 0:
        return new (__FILE__, __LINE__) GravityForce(Vector(input), input.Float());
    case 1:
        return new (__FILE__, __LINE__) DragForce(input.Float(), input.Float());
    case 2:
        return new (__FILE__, __LINE__) ConstantForce(Point(input), Vector(input), input.Float());
    default:
        return new (__FILE__, __LINE__) ConstantForce(input.Float(), input.Float());
    }
}

Core::SmartPointer<Joint> MakeJoint(FuzzInput& input)
{
    // The byte chooses one of six joint kinds; the seeds rely on kinds 0, 1 and 3 being nail,
    // hinge and spring.
    switch (input.Byte() % 6) {
    case 0:
        return new (__FILE__, __LINE__) JointNail(Point(input), input.Float());
    case 1:
        return new (__FILE__, __LINE__) JointHinge(Point(input), input.Float(), input.Float());
    case 2:
        return new (__FILE__, __LINE__) JointSlider(Vector(input), input.Float());
    case 3:
        return new (__FILE__, __LINE__)
            JointSpring(Point(input), Vector(input), input.Float(), input.Float(), input.Float());
    case 4:
        return new (__FILE__, __LINE__) JointFixed();
    default:
        return new (__FILE__, __LINE__) JointAngularMotor(input.Float(), input.Float());
    }
}

Core::SmartPointer<Contact> MakeContact(FuzzInput& input)
{
    // Each point and vector is read into its own local to fix the order in which bytes are
    // consumed.
    const Math::Point2D point = Point(input);
    const Math::Vector2D normal = Vector(input);
    const Math::Point2D anchor1 = Point(input);
    const Math::Point2D anchor2 = Point(input);
    return new (__FILE__, __LINE__) Contact(point, normal, anchor1, anchor2, input.Float(), input.Float(),
                                            input.Float(), input.Byte());
}

// Runs one operation; false once the caps stop the sequence.
class Session {
public:
    // The input must outlive the session, which holds only a reference to it.
    explicit Session(FuzzInput& input) : input_(input) {}

    bool RunOperation()
    {
        // The byte chooses one of 20 operations; 19 falls to the default case and inspects a body.
        switch (input_.Byte() % 20) {
        case 0:
            return AddBody();
        case 1:
            // The id may name nothing or a slot already emptied, and the world has to cope with
            // that.
            world_->RemoveRigidBody(Id(input_, *world_));
            return true;
        case 2:
            return CloneBody();
        case 3:
            world_->SetMassProperties(Id(input_, *world_), Mass(input_));
            return true;
        case 4:
            world_->SetRigidBodyPosition(Id(input_, *world_), Point(input_));
            return true;
        case 5:
            world_->SetRigidBodyOrientation(Id(input_, *world_), input_.Float());
            return true;
        case 6:
            world_->SetRigidBodyVelocity(Id(input_, *world_), Vector(input_));
            return true;
        case 7:
            world_->SetRigidBodyAngularVelocity(Id(input_, *world_), input_.Float());
            return true;
        case 8: {
            std::int32_t index = 0;
            const std::int32_t id = Id(input_, *world_);
            // The slot index the world reports for the new force is not used.
            world_->AddRigidBodyForce(id, MakeForce(input_), index);
            return true;
        }
        case 9: {
            const std::int32_t id = Id(input_, *world_);
            // The force index is any int32, so it often names no force.
            world_->RemoveRigidBodyForce(id, input_.Index());
            return true;
        }
        case 10:
            world_->RemoveAllRigidBodyForces(Id(input_, *world_));
            return true;
        case 11:
            return AddJoint();
        case 12:
            return AddContact();
        case 13:
            RemoveConstraint();
            return true;
        case 14:
            // Any uint32 is accepted, including huge accuracies.
            world_->SetAccuracy(input_.Uint32());
            return true;
        case 15:
            // These setters are static, so the scale and maximum step reach beyond this world,
            // including any world loaded later.
            PhysicsEngine::SetScale(input_.Float());
            PhysicsEngine::SetMaximumSimulationStep(input_.Float());
            return true;
        case 16:
            return Step();
        case 17:
            world_->Reset();
            return true;
        case 18:
            ReloadWorld();
            return true;
        default:
            return Inspect();
        }
    }

private:
    bool AddBody()
    {
        // The counter is raised before the test, so the 49th attempt is the first to stop the
        // sequence.
        if (bodies_++ >= kMaxBodies) {
            return false;
        }
        const MassProperties mass = Mass(input_);
        Core::SmartPointer<RigidBody> body(new (__FILE__, __LINE__)
                                               RigidBody(mass, input_.Int32(), nullptr, nullptr, nullptr));
        body->SetPosition(Point(input_));
        world_->AddRigidBody(body);
        return true;
    }

    bool CloneBody()
    {
        if (bodies_++ >= kMaxBodies) {
            return false;
        }
        // A clone counts against the body cap like an added body.
        world_->CloneRigidBody(Id(input_, *world_), nullptr);
        return true;
    }

    bool AddJoint()
    {
        if (constraints_++ >= kMaxConstraints) {
            return false;
        }
        const std::int32_t id1 = Id(input_, *world_);
        const std::int32_t id2 = Id(input_, *world_);
        world_->AddJoint(id1, id2, MakeJoint(input_));
        return true;
    }

    bool AddContact()
    {
        if (constraints_++ >= kMaxConstraints) {
            return false;
        }
        const std::int32_t id1 = Id(input_, *world_);
        const std::int32_t id2 = Id(input_, *world_);
        world_->AddContact(id1, id2, MakeContact(input_));
        return true;
    }

    void RemoveConstraint()
    {
        // Only one byte picks the index, so at most the first 256 joints or contacts can be named;
        // an index out of range passes null to the remove call.
        const std::size_t index = static_cast<std::size_t>(input_.Byte());
        if (input_.Bool()) {
            const auto& joints = world_->GetJoints();
            world_->RemoveJoint(index < joints.size() ? joints[index].Get() : nullptr);
        } else {
            const auto& contacts = world_->GetContacts();
            world_->RemoveContact(index < contacts.size() ? contacts[index].Get() : nullptr);
        }
    }

    bool Step()
    {
        if (steps_++ >= kMaxSteps) {
            return false;
        }
        // dt is any float, including NaN, negative or infinite values, and it is used for both the
        // update and the post-collision pass, in that order.
        const float dt = input_.Float();
        world_->Update(dt);
        world_->PostCollisionUpdate(dt);
        return true;
    }

    // Saves the world and reads it back into a new one, which carries on.
    void ReloadWorld()
    {
        Core::MemoryFile saved;
        saved.WriteObject(world_);
        // The saved bytes are read by a separate reader into a new engine.
        Core::MemoryFile reader(saved.GetData(), saved.GetSize());
        Core::SmartPointer<PhysicsEngine> loaded;
        // If reading fails or yields null, the old world carries on; a reload does not count
        // against any cap.
        if (reader.ReadObject(loaded) && loaded) {
            world_ = loaded;
        }
    }

    bool Inspect()
    {
        // Every getter is called with the same id and its result is discarded; the getters only
        // have to answer for any id without fault.
        const std::int32_t id = Id(input_, *world_);
        Math::Point2D point;
        float value = 0.0f;
        Math::Vector2D vector;
        MassProperties mass;
        world_->GetRigidBodyPosition(id, point);
        world_->GetRigidBodyOrientation(id, value);
        world_->GetRigidBodyVelocity(id, vector);
        world_->GetRigidBodyAngularVelocity(id, value);
        world_->GetRigidBodyCenterOfMass(id, point);
        world_->GetMassProperties(id, mass);
        world_->GetRigidBody(id);
        return true;
    }

    FuzzInput& input_;
    // Each session starts from an empty engine, which ReloadWorld may replace.
    Core::SmartPointer<PhysicsEngine> world_{new (__FILE__, __LINE__) PhysicsEngine()};
    int bodies_ = 0;
    int constraints_ = 0;
    int steps_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The guard lives for the whole operation loop.
    const FuzzSupport::PhysicsSettingsGuard settings;
    FuzzInput input(data, size);
    Session session(input);
    // The loop ends when the input runs out or when a capped operation returns false.
    while (!input.AtEnd() && session.RunOperation()) {
    }
    return 0;
}
