#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Math_Point2D.h"
#include "physics/Physics_ConstraintSolver.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_ProcessSettings.h"
#include "physics/Physics_RigidBody.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

struct luaL_Reg;

namespace Physics2D {

// The physics world: rigid bodies under small integer ids, the joints and
// contacts between them, a body of infinite mass that stands for the immovable
// world (the static body), and the constraint solver. Its owner drives it twice a
// frame: Update before the collision pass, PostCollisionUpdate after it.
//
// Ids: 0 means no body; id n is entry n - 1 of the body table. Every id-based
// operation treats 0, out-of-range and emptied ids alike: it answers false, null
// or 0 and changes nothing. Freed ids are reused, the one freed last first.
//
// The settings (step, scale, epsilon, static body, ...) are process-wide: one
// copy shared by every world, body, joint and force.
class PhysicsEngine : public Core::Object {
public:
    // Called once by each PostCollisionUpdate to add the new contacts.
    using ContactListUpdate = void (*)(PhysicsEngine* world, void* data);
    using BodyTable = std::vector<Core::SmartPointer<RigidBody>>;

    PhysicsEngine();
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;
    ~PhysicsEngine() override;

    // Body table.
    std::int32_t AddRigidBody(const Core::SmartPointer<RigidBody>& body);
    // Adds a copy of the body for a new owner (its user data) and returns the copy's id.
    std::int32_t CloneRigidBody(std::int32_t id, void* owner);
    // Joints that used the body move to the static body and are prepared again;
    // contacts that used it are erased.
    bool RemoveRigidBody(std::int32_t id);
    Core::SmartPointer<RigidBody> GetRigidBody(std::int32_t id) const;
    const BodyTable& GetRigidBodyList() const { return bodies_; }
    bool SetMassProperties(std::int32_t id, const MassProperties& massProperties);
    bool GetMassProperties(std::int32_t id, MassProperties& massProperties) const;
    bool SetRigidBodyPosition(std::int32_t id, const Math::Point2D& position);
    bool GetRigidBodyPosition(std::int32_t id, Math::Point2D& position) const;
    bool SetRigidBodyOrientation(std::int32_t id, float degrees);
    bool GetRigidBodyOrientation(std::int32_t id, float& degrees) const;
    // Velocities by id are in world units per time unit divided by the scale.
    bool SetRigidBodyVelocity(std::int32_t id, const Math::Vector2D& velocity);
    bool GetRigidBodyVelocity(std::int32_t id, Math::Vector2D& velocity) const;
    bool SetRigidBodyAngularVelocity(std::int32_t id, float degreesPerTime);
    bool GetRigidBodyAngularVelocity(std::int32_t id, float& degreesPerTime) const;
    bool GetRigidBodyCenterOfMass(std::int32_t id, Math::Point2D& center) const;
    bool AddRigidBodyForce(std::int32_t id, const Core::SmartPointer<Force>& force, std::int32_t& index);
    bool RemoveRigidBodyForce(std::int32_t id, std::int32_t index);
    bool RemoveAllRigidBodyForces(std::int32_t id);

    // Joints and contacts. An empty id stands for the static body; two empty ids
    // refuse the constraint (null). A constraint passed as a new object with no
    // other owner is released when it is refused.
    Joint* AddJoint(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Joint>& joint);
    void RemoveJoint(Joint* joint);
    // A contact as its constructor makes it: a contact that the last post-collision pass
    // dropped and nothing else held (never one a script has seen), else a new one.
    // Contact makers call it every step, which then allocates no contact.
    Core::SmartPointer<Contact> NewContact(const Math::Point2D& contactPoint, const Math::Vector2D& normal,
                                           const Math::Point2D& anchor1, const Math::Point2D& anchor2,
                                           float penetration, float restitution, float friction, unsigned char flag);
    // As AddJoint; the anchor of a side given the static body becomes (0, 0).
    Contact* AddContact(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Contact>& contact);
    void RemoveContact(Contact* contact);
    const std::vector<Core::SmartPointer<Joint>>& GetJoints() const { return joints_; }
    const std::vector<Core::SmartPointer<Contact>>& GetContacts() const { return contacts_; }
    // The joints and contacts of the latest solve, in solver order.
    const std::vector<Core::SmartPointer<Joint>>& GetActiveConstraints() const { return activeConstraints_; }
    const std::vector<Core::SmartPointer<RigidBody>>& GetTouchedBodies() const { return touchedBodies_; }
    ConstraintSolver& GetSolver() { return solver_; }

    // Solver iterations (sweeps a step): values below 10 give 10, values above
    // kMaximumIterations give kMaximumIterations.
    static constexpr std::uint32_t kMaximumIterations = 1000;
    void SetAccuracy(std::uint32_t iterations);
    std::uint32_t GetAccuracy() const { return solver_.GetIterations(); }
    void SetContactListUpdate(ContactListUpdate callback) { contactListUpdate_ = callback; }
    ContactListUpdate GetContactListUpdate() const { return contactListUpdate_; }
    void SetContactListUpdateData(void* data) { contactListUpdateData_ = data; }
    void* GetContactListUpdateData() const { return contactListUpdateData_; }

    // Empties the bodies, the free ids and every list; keeps the static body, the
    // callback, the solver settings and the process-wide values.
    void Reset();
    // Advances every body under its forces, with the active joints and the
    // current contacts as velocity constraints.
    void Update(float dt);
    // Replaces the contacts with those the callback makes, keeps a bounded number
    // of the previous ones, and pushes the touched bodies apart.
    void PostCollisionUpdate(float dt);

    // Step := dt, cut to the maximum step; the caller's dt receives the step.
    // The inverse step is 0 for a dt of exactly 0.
    static void SetSimulationStep(float& dt);
    // The shared values below are read inline: bodies and constraints read them per step.
    static float GetSimulationStep() { return processSettings.simulationStep; }
    static float GetSimulationInverseStep() { return processSettings.inverseStep; }
    // Ignores values that are not greater than 0.
    static void SetMaximumSimulationStep(float maximum);
    static float GetMaximumSimulationStep();
    // Ignores 0.
    static void SetScale(float scale);
    static float GetScale() { return processSettings.scale; }
    static float GetEpsilon() { return processSettings.epsilon; }
    static float GetPlusInfinity() { return processSettings.plusInfinity; }
    static float GetMinusInfinity() { return -processSettings.plusInfinity; }
    // The static body of the newest world still alive (or of the world loaded
    // last), or null once no world is left.
    static RigidBody* GetStaticBody() { return processSettings.staticBody; }
    // True while a world runs its post-collision correction.
    static bool IsPostCollision();
    static void SetPostCollision(bool postCollision);

    void Save(Core::File& file) override;
    // Replaces the whole world (bodies, joints, contacts) by the one read; the
    // solver settings and process-wide values change only when the stream held
    // them all within their limits.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Physics2D::PhysicsEngine"; }
    std::uint32_t GetSize() const override { return sizeof(PhysicsEngine); }
    const char* GetScriptClassName() const override { return "PhysicsEngine"; }
    static const luaL_Reg* ScriptMethods();

private:
    RigidBody* FindBody(std::int32_t id) const;
    // Runs the action on the body under the id; false (and nothing run) for an empty id.
    template <class Action>
    bool WithBody(std::int32_t id, Action&& action) const;
    // The body under the id, or the static body for an empty id.
    Core::SmartPointer<RigidBody> BodyOrStatic(std::int32_t id) const;
    void GatherActiveConstraints(bool grow);
    void GrowThroughJoints();
    std::uint32_t CountTouchedBodies();
    void SetUpSolver(const std::function<void()>& bodyStep);
    std::uint32_t CountRows();
    void FillSolverRows();
    void MergeContacts();
    void ListPreviousBodies();
    void IndexPreviousBodies();
    std::size_t TableEntryOf(const RigidBody* body) const;
    std::uint32_t AddBodySlot(const RigidBody* body);
    std::span<const std::uint32_t> PreviousContactsWith(const RigidBody* body, std::size_t side) const;
    void KeepDroppedContactsForReuse();
    void CorrectPositions();
    void DropInvalidFreeIds();
    void LoadSettings(Core::File& file);

    ContactListUpdate contactListUpdate_ = nullptr;
    void* contactListUpdateData_ = nullptr;
    Core::SmartPointer<RigidBody> staticBody_;
    BodyTable bodies_;
    std::deque<std::int32_t> freeIds_;
    std::vector<Core::SmartPointer<RigidBody>> touchedBodies_;
    std::vector<Core::SmartPointer<Joint>> joints_;
    std::vector<Core::SmartPointer<Contact>> contacts_;
    // Last step's contacts; MergeContacts empties the entries it keeps.
    std::vector<Core::SmartPointer<Contact>> previousContacts_;
    std::vector<Core::SmartPointer<Joint>> activeConstraints_;
    std::vector<RigidBody*> gatheredBodies_;
    std::vector<Core::SmartPointer<Contact>> keptContacts_;
    // Dropped contacts that only this list holds, detached from their bodies, for NewContact.
    std::vector<Core::SmartPointer<Contact>> spareContacts_;
    struct BodyPair {
        const RigidBody* body1;
        const RigidBody* body2;
    };
    std::vector<BodyPair> previousBodies_;
    // Last step's contacts by body, so that MergeContacts visits only those that share a
    // body with the new contact: per body and side, the positions in previousBodies_ of
    // the contacts with the body on that side, in list order. Bodies find their slot
    // through an open-addressing table (a body's address, or null for an empty entry).
    struct PreviousContactIndex {
        std::vector<const RigidBody*> tableBodies;
        std::vector<std::uint32_t> tableSlots;
        std::uint32_t slotCount = 0;
        std::vector<std::uint32_t> sideStarts[2];
        std::vector<std::uint32_t> sidePositions[2];
        std::vector<std::uint32_t> pairSlots; // two per previous contact; kNoSlot for the static body
    };
    static constexpr std::uint32_t kNoSlot = 0xFFFFFFFFu;
    PreviousContactIndex previousIndex_;
    ConstraintSolver solver_;
    std::uint32_t maximumKeptContacts_ = 500;
    std::uint32_t maximumKeptPerContact_ = 25;
    // The marks of the current gathering passes (RigidBody and Joint GetGatherMark):
    // membership tests for the ordered lists above without rescanning them, and without
    // allocating, so that a steady step allocates nothing.
    std::uint64_t bodyMark_ = 0;
    std::uint64_t jointMark_ = 0;
};

} // namespace Physics2D
