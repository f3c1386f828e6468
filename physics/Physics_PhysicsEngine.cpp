#include "physics/Physics_PhysicsEngine.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <numeric>
#include <unordered_set>

namespace Physics2D {

QEL_REGISTER_CLASS(PhysicsEngine, "Physics2D::PhysicsEngine")

namespace {

constexpr std::int32_t RecordTag = 245;
constexpr std::uint32_t MinimumIterations = 10;

struct ProcessSettings {
    float plusInfinity = std::numeric_limits<float>::max();
    float simulationStep = 0.0f;
    float inverseStep = 0.0f;
    float maximumStep = 0.02f;
    float scale = 1.0f;
    float epsilon = 1e-10f;
    RigidBody* staticBody = nullptr;
    bool postCollision = false;
};

ProcessSettings settings;

// Worlds alive, oldest first, so that the process-wide static body can fall back
// to a surviving world's when the world that set it is destroyed.
std::vector<const PhysicsEngine*>& LiveWorlds()
{
    static std::vector<const PhysicsEngine*> worlds;
    return worlds;
}

// A mark no pass of any world has used: worlds may share the static body, so their
// marks must never meet.
std::uint64_t NewGatherMark()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Appends body 1 and then body 2 unless each was marked before this pair was looked
// at (a pair of one body twice therefore appends it twice), and marks both.
template <class List>
void AppendUnseen(List& list, std::uint64_t mark, RigidBody* body1, RigidBody* body2)
{
    const bool seen1 = body1->GetGatherMark() == mark;
    const bool seen2 = body2->GetGatherMark() == mark;
    if (!seen1) {
        list.push_back(body1);
    }
    if (!seen2) {
        list.push_back(body2);
    }
    body1->SetGatherMark(mark);
    body2->SetGatherMark(mark);
}

} // namespace

PhysicsEngine::PhysicsEngine()
    : staticBody_(new (__FILE__, __LINE__) RigidBody(MassProperties(0.0f, 0.0f, Math::Point2D()), RigidBody::Euler,
                                                      nullptr, nullptr, nullptr))
{
    settings.plusInfinity = std::numeric_limits<float>::max();
    settings.staticBody = staticBody_.Get();
    LiveWorlds().push_back(this);
}

PhysicsEngine::~PhysicsEngine()
{
    auto& worlds = LiveWorlds();
    worlds.erase(std::find(worlds.begin(), worlds.end(), this));
    if (settings.staticBody == staticBody_.Get()) {
        settings.staticBody = worlds.empty() ? nullptr : worlds.back()->staticBody_.Get();
    }
}

// Body table ---------------------------------------------------------------------

RigidBody* PhysicsEngine::FindBody(std::int32_t id) const
{
    if (id <= 0 || static_cast<std::size_t>(id) > bodies_.size()) {
        return nullptr;
    }
    return bodies_[static_cast<std::size_t>(id) - 1].Get();
}

template <class Action>
bool PhysicsEngine::WithBody(std::int32_t id, Action&& action) const
{
    RigidBody* body = FindBody(id);
    if (body != nullptr) {
        action(*body);
    }
    return body != nullptr;
}

Core::SmartPointer<RigidBody> PhysicsEngine::BodyOrStatic(std::int32_t id) const
{
    RigidBody* body = FindBody(id);
    return body != nullptr ? Core::SmartPointer<RigidBody>(body) : staticBody_;
}

std::int32_t PhysicsEngine::AddRigidBody(const Core::SmartPointer<RigidBody>& body)
{
    if (!body) {
        return 0;
    }
    body->UpdateMatrices(false);
    if (freeIds_.empty()) {
        bodies_.push_back(body);
        return static_cast<std::int32_t>(bodies_.size());
    }
    const std::int32_t id = freeIds_.back();
    freeIds_.pop_back();
    bodies_[static_cast<std::size_t>(id) - 1] = body;
    return id;
}

std::int32_t PhysicsEngine::CloneRigidBody(std::int32_t id, void* owner)
{
    const RigidBody* source = FindBody(id);
    if (source == nullptr) {
        return 0;
    }
    return AddRigidBody(new (__FILE__, __LINE__) RigidBody(*source, owner));
}

bool PhysicsEngine::RemoveRigidBody(std::int32_t id)
{
    const Core::SmartPointer<RigidBody> removed = FindBody(id);
    if (!removed) {
        return false;
    }
    bodies_[static_cast<std::size_t>(id) - 1] = nullptr;
    for (const auto& joint : joints_) {
        if (joint->GetBody1() == removed.Get()) {
            joint->SetBody1(staticBody_);
            joint->Prepare();
        } else if (joint->GetBody2() == removed.Get()) {
            joint->SetBody2(staticBody_);
            joint->Prepare();
        }
    }
    std::erase_if(contacts_, [&](const Core::SmartPointer<Contact>& contact) {
        return contact->GetBody1() == removed.Get() || contact->GetBody2() == removed.Get();
    });
    freeIds_.push_back(id);
    return true;
}

Core::SmartPointer<RigidBody> PhysicsEngine::GetRigidBody(std::int32_t id) const
{
    return FindBody(id);
}

bool PhysicsEngine::SetMassProperties(std::int32_t id, const MassProperties& massProperties)
{
    return WithBody(id, [&](RigidBody& body) { body.SetMassProperties(massProperties); });
}

bool PhysicsEngine::GetMassProperties(std::int32_t id, MassProperties& massProperties) const
{
    return WithBody(id, [&](RigidBody& body) { massProperties = body.GetMassProperties(); });
}

bool PhysicsEngine::SetRigidBodyPosition(std::int32_t id, const Math::Point2D& position)
{
    return WithBody(id, [&](RigidBody& body) { body.SetPosition(position); });
}

bool PhysicsEngine::GetRigidBodyPosition(std::int32_t id, Math::Point2D& position) const
{
    return WithBody(id, [&](RigidBody& body) { position = body.GetPosition(); });
}

bool PhysicsEngine::SetRigidBodyOrientation(std::int32_t id, float degrees)
{
    return WithBody(id, [&](RigidBody& body) { body.SetOrientation(degrees); });
}

bool PhysicsEngine::GetRigidBodyOrientation(std::int32_t id, float& degrees) const
{
    return WithBody(id, [&](RigidBody& body) { degrees = body.GetOrientation(); });
}

bool PhysicsEngine::SetRigidBodyVelocity(std::int32_t id, const Math::Vector2D& velocity)
{
    return WithBody(id, [&](RigidBody& body) { body.SetVelocity(velocity * settings.scale); });
}

bool PhysicsEngine::GetRigidBodyVelocity(std::int32_t id, Math::Vector2D& velocity) const
{
    return WithBody(id, [&](RigidBody& body) { velocity = body.GetVelocity() / settings.scale; });
}

bool PhysicsEngine::SetRigidBodyAngularVelocity(std::int32_t id, float degreesPerTime)
{
    return WithBody(id, [&](RigidBody& body) { body.SetAngularVelocity(degreesPerTime); });
}

bool PhysicsEngine::GetRigidBodyAngularVelocity(std::int32_t id, float& degreesPerTime) const
{
    return WithBody(id, [&](RigidBody& body) { degreesPerTime = body.GetAngularVelocity(); });
}

bool PhysicsEngine::GetRigidBodyCenterOfMass(std::int32_t id, Math::Point2D& center) const
{
    return WithBody(id, [&](RigidBody& body) { center = body.GetCenterOfMass(); });
}

bool PhysicsEngine::AddRigidBodyForce(std::int32_t id, const Core::SmartPointer<Force>& force, std::int32_t& index)
{
    return WithBody(id, [&](RigidBody& body) { index = body.AddForce(force); });
}

bool PhysicsEngine::RemoveRigidBodyForce(std::int32_t id, std::int32_t index)
{
    RigidBody* body = FindBody(id);
    return body != nullptr && body->RemoveForce(index);
}

bool PhysicsEngine::RemoveAllRigidBodyForces(std::int32_t id)
{
    RigidBody* body = FindBody(id);
    return body != nullptr && body->RemoveAllForces();
}

// Joints and contacts --------------------------------------------------------------

Joint* PhysicsEngine::AddJoint(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Joint>& joint)
{
    if (!joint) {
        return nullptr;
    }
    joint->SetBody1(BodyOrStatic(id1));
    joint->SetBody2(BodyOrStatic(id2));
    if (FindBody(id1) == nullptr && FindBody(id2) == nullptr) {
        return nullptr;
    }
    joint->GetBody1()->UpdateMatrices(false);
    joint->GetBody2()->UpdateMatrices(false);
    joint->Prepare();
    joints_.push_back(joint);
    return joint.Get();
}

void PhysicsEngine::RemoveJoint(Joint* joint)
{
    const auto found = std::find(joints_.begin(), joints_.end(), joint);
    if (found != joints_.end()) {
        joints_.erase(found);
    }
}

Core::SmartPointer<Contact> PhysicsEngine::NewContact(const Math::Point2D& contactPoint,
                                                      const Math::Vector2D& normal, const Math::Point2D& anchor1,
                                                      const Math::Point2D& anchor2, float penetration,
                                                      float restitution, float friction, unsigned char flag)
{
    if (spareContacts_.empty()) {
        return QEL_NEW Contact(contactPoint, normal, anchor1, anchor2, penetration, restitution, friction, flag);
    }
    Core::SmartPointer<Contact> contact = std::move(spareContacts_.back());
    spareContacts_.pop_back();
    // Assignment leaves the reference count and the script state alone.
    *contact = Contact(contactPoint, normal, anchor1, anchor2, penetration, restitution, friction, flag);
    return contact;
}

Contact* PhysicsEngine::AddContact(std::int32_t id1, std::int32_t id2, const Core::SmartPointer<Contact>& contact)
{
    if (!contact) {
        return nullptr;
    }
    const bool empty1 = FindBody(id1) == nullptr;
    const bool empty2 = FindBody(id2) == nullptr;
    contact->SetBody1(BodyOrStatic(id1));
    contact->SetBody2(BodyOrStatic(id2));
    if (empty1 && empty2) {
        return nullptr;
    }
    if (empty1) {
        contact->SetAnchor1(Math::Point2D());
    }
    if (empty2) {
        contact->SetAnchor2(Math::Point2D());
    }
    contact->Prepare();
    contacts_.push_back(contact);
    return contact.Get();
}

void PhysicsEngine::RemoveContact(Contact* contact)
{
    std::erase(contacts_, contact);
}

// Settings -------------------------------------------------------------------------

void PhysicsEngine::SetAccuracy(std::uint32_t iterations)
{
    solver_.SetIterations(std::clamp(iterations, MinimumIterations, MaximumIterations));
}

void PhysicsEngine::SetSimulationStep(float& dt)
{
    const float requested = dt;
    settings.simulationStep = settings.maximumStep < requested ? settings.maximumStep : requested;
    settings.inverseStep = requested == 0.0f ? 0.0f : 1.0f / settings.simulationStep;
    dt = settings.simulationStep;
}

float PhysicsEngine::GetSimulationStep() { return settings.simulationStep; }
float PhysicsEngine::GetSimulationInverseStep() { return settings.inverseStep; }

void PhysicsEngine::SetMaximumSimulationStep(float maximum)
{
    if (maximum > 0.0f) {
        settings.maximumStep = maximum;
    }
}

float PhysicsEngine::GetMaximumSimulationStep() { return settings.maximumStep; }

void PhysicsEngine::SetScale(float scale)
{
    if (scale != 0.0f) {
        settings.scale = scale;
    }
}

float PhysicsEngine::GetScale() { return settings.scale; }
float PhysicsEngine::GetEpsilon() { return settings.epsilon; }
float PhysicsEngine::GetPlusInfinity() { return settings.plusInfinity; }
float PhysicsEngine::GetMinusInfinity() { return -settings.plusInfinity; }
RigidBody* PhysicsEngine::GetStaticBody() { return settings.staticBody; }
bool PhysicsEngine::IsPostCollision() { return settings.postCollision; }
void PhysicsEngine::SetPostCollision(bool postCollision) { settings.postCollision = postCollision; }

// Passes ---------------------------------------------------------------------------

void PhysicsEngine::Reset()
{
    bodies_.clear();
    freeIds_.clear();
    touchedBodies_.clear();
    joints_.clear();
    contacts_.clear();
    previousContacts_.clear();
    activeConstraints_.clear();
    gatheredBodies_.clear();
    keptContacts_.clear();
    spareContacts_.clear();
}

void PhysicsEngine::Update(float dt)
{
    SetSimulationStep(dt);
    GatherActiveConstraints(false);
    SetUpSolver([&] {
        for (const auto& body : bodies_) {
            if (body) {
                body->UpdateForces(dt);
            }
        }
    });
    for (const auto& body : bodies_) {
        if (body) {
            body->Update(dt);
            body->SetConstraintAcceleration(nullptr);
        }
    }
    // The static body (and any body no longer in the table) is touched but not
    // integrated: detach it too, so that no body keeps a pointer into the solver.
    for (const auto& body : touchedBodies_) {
        body->SetConstraintAcceleration(nullptr);
    }
    touchedBodies_.clear();
}

void PhysicsEngine::PostCollisionUpdate(float dt)
{
    SetSimulationStep(dt);
    solver_.SetPostCollision(true);
    previousContacts_.swap(contacts_);
    contacts_.clear();
    // Last step's solve is over; its references would keep every dropped contact from reuse.
    activeConstraints_.clear();
    if (contactListUpdate_ != nullptr) {
        contactListUpdate_(this, contactListUpdateData_);
    }
    MergeContacts();
    GatherActiveConstraints(true);
    SetUpSolver([&] {
        for (const auto& body : bodies_) {
            if (body) {
                body->ClearAccumulators();
            }
        }
    });
    CorrectPositions();
    for (const auto& contact : contacts_) {
        contact->Prepare();
        contact->SetPenetration(contact->ComputePenetration());
    }
    solver_.SetPostCollision(false);
}

// Each new contact, in order, keeps up to maximumKeptPerContact_ of last step's contacts
// that share its first or its second body (the static body aside), taken in their order,
// until maximumKeptContacts_ are kept.
void PhysicsEngine::MergeContacts()
{
    keptContacts_.clear();
    ListPreviousBodies();
    IndexPreviousBodies();
    std::uint32_t total = 0;
    const RigidBody* staticBody = staticBody_.Get();
    for (std::size_t index = 0; index < contacts_.size() && total < maximumKeptContacts_; ++index) {
        const Contact& current = *contacts_[index];
        // The static body matches nothing: no listed body is null.
        const RigidBody* body1 = current.GetBody1() != staticBody ? current.GetBody1() : nullptr;
        const RigidBody* body2 = current.GetBody2() != staticBody ? current.GetBody2() : nullptr;
        // The contacts that share its first body and those that share its second, merged
        // in list order.
        const std::span<const std::uint32_t> first = PreviousContactsWith(body1, 0);
        const std::span<const std::uint32_t> second = PreviousContactsWith(body2, 1);
        std::size_t inFirst = 0;
        std::size_t inSecond = 0;
        std::uint32_t keptForThis = 0;
        while ((inFirst < first.size() || inSecond < second.size()) && keptForThis < maximumKeptPerContact_) {
            const bool fromFirst =
                inSecond == second.size() || (inFirst < first.size() && first[inFirst] <= second[inSecond]);
            const std::uint32_t previous = fromFirst ? first[inFirst] : second[inSecond];
            inFirst += fromFirst ? 1 : 0;
            inSecond += inSecond < second.size() && second[inSecond] == previous ? 1 : 0;
            BodyPair& bodies = previousBodies_[previous];
            if (bodies.body1 != body1 && bodies.body2 != body2) {
                continue; // taken already
            }
            // A kept contact is taken once only.
            bodies = {staticBody, staticBody};
            previousContacts_[previous]->Prepare();
            keptContacts_.push_back(std::move(previousContacts_[previous]));
            ++keptForThis;
            ++total;
        }
    }
    contacts_.insert(contacts_.end(), std::make_move_iterator(keptContacts_.begin()),
                     std::make_move_iterator(keptContacts_.end()));
    KeepDroppedContactsForReuse();
}

// Spares are kept for one step: those the contact makers did not take are released,
// so that the list cannot grow when contacts are made otherwise. A dropped contact
// that someone else still holds, or that a script has seen (its userdata must empty
// when it goes), is released as before.
void PhysicsEngine::KeepDroppedContactsForReuse()
{
    spareContacts_.clear();
    for (auto& dropped : previousContacts_) {
        if (dropped && dropped->GetReferenceCount() == 1 && !dropped->IsPushedToScript()) {
            dropped->SetBody1(nullptr);
            dropped->SetBody2(nullptr);
            spareContacts_.push_back(std::move(dropped));
        }
    }
    previousContacts_.clear();
}

// The bodies of last step's contacts side by side, as MergeContacts scans them once per
// new contact. The static body stands in for an empty entry and a missing body: it
// matches nothing.
void PhysicsEngine::ListPreviousBodies()
{
    const RigidBody* staticBody = staticBody_.Get();
    const auto listed = [staticBody](const RigidBody* body) { return body != nullptr ? body : staticBody; };
    previousBodies_.clear();
    for (const auto& previous : previousContacts_) {
        previousBodies_.push_back(previous ? BodyPair{listed(previous->GetBody1()), listed(previous->GetBody2())}
                                           : BodyPair{staticBody, staticBody});
    }
}

// Counts each body's previous contacts per side, then lists them by counting sort,
// which keeps list order within a body.
void PhysicsEngine::IndexPreviousBodies()
{
    PreviousContactIndex& index = previousIndex_;
    std::size_t capacity = 16;
    while (capacity < 4 * previousBodies_.size()) {
        capacity *= 2;
    }
    index.tableBodies.assign(capacity, nullptr);
    index.tableSlots.resize(capacity);
    index.slotCount = 0;
    index.pairSlots.resize(2 * previousBodies_.size());
    const RigidBody* staticBody = staticBody_.Get();
    for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
        const BodyPair& bodies = previousBodies_[previous];
        std::size_t side = 0;
        for (const RigidBody* body : {bodies.body1, bodies.body2}) {
            index.pairSlots[2 * previous + side++] = body != staticBody ? AddBodySlot(body) : NoSlot;
        }
    }
    for (std::size_t side = 0; side < 2; ++side) {
        std::vector<std::uint32_t>& starts = index.sideStarts[side];
        starts.assign(index.slotCount + 1, 0);
        for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
            const std::uint32_t slot = index.pairSlots[2 * previous + side];
            starts[slot + 1] += slot != NoSlot ? 1 : 0;
        }
        std::partial_sum(starts.begin(), starts.end(), starts.begin());
        index.sidePositions[side].resize(starts.back());
        for (std::size_t previous = 0; previous < previousBodies_.size(); ++previous) {
            const std::uint32_t slot = index.pairSlots[2 * previous + side];
            if (slot != NoSlot) {
                index.sidePositions[side][starts[slot]++] = static_cast<std::uint32_t>(previous);
            }
        }
        // The fill moved each start to the next body's: shift them back.
        std::copy_backward(starts.begin(), starts.end() - 1, starts.end());
        starts[0] = 0;
    }
}

// The table entry that holds the body, or the empty entry where it would go. The table
// is never more than half full.
std::size_t PhysicsEngine::TableEntryOf(const RigidBody* body) const
{
    const std::vector<const RigidBody*>& bodies = previousIndex_.tableBodies;
    const std::size_t mask = bodies.size() - 1;
    std::size_t entry = (reinterpret_cast<std::uintptr_t>(body) >> 4) * 0x9E3779B97F4A7C15ull >> 20 & mask;
    while (bodies[entry] != body && bodies[entry] != nullptr) {
        entry = (entry + 1) & mask;
    }
    return entry;
}

// The body's slot, made for it on its first look-up.
std::uint32_t PhysicsEngine::AddBodySlot(const RigidBody* body)
{
    PreviousContactIndex& index = previousIndex_;
    const std::size_t entry = TableEntryOf(body);
    if (index.tableBodies[entry] == nullptr) {
        index.tableBodies[entry] = body;
        index.tableSlots[entry] = index.slotCount++;
    }
    return index.tableSlots[entry];
}

// Empty for a null body and for a body of no previous contact.
std::span<const std::uint32_t> PhysicsEngine::PreviousContactsWith(const RigidBody* body, std::size_t side) const
{
    const PreviousContactIndex& index = previousIndex_;
    if (body == nullptr) {
        return {};
    }
    const std::size_t entry = TableEntryOf(body);
    if (index.tableBodies[entry] == nullptr) {
        return {};
    }
    const std::uint32_t slot = index.tableSlots[entry];
    const std::vector<std::uint32_t>& starts = index.sideStarts[side];
    return std::span<const std::uint32_t>(index.sidePositions[side])
        .subspan(starts[slot], starts[slot + 1] - starts[slot]);
}

void PhysicsEngine::CorrectPositions()
{
    const float h = settings.simulationStep;
    const float hh = h * h;
    for (const auto& body : touchedBodies_) {
        const float* acceleration = body->GetConstraintAcceleration();
        if (acceleration == nullptr) {
            continue;
        }
        body->MovePose(Math::Vector2D(hh * acceleration[0], hh * acceleration[1]), hh * acceleration[2]);
        body->UpdateMatrices(true);
        body->SetConstraintAcceleration(nullptr);
    }
}

void PhysicsEngine::GatherActiveConstraints(bool grow)
{
    activeConstraints_.clear();
    if (!grow) {
        for (const auto& joint : joints_) {
            if (joint->IsActive()) {
                activeConstraints_.push_back(joint);
            }
        }
        for (const auto& contact : contacts_) {
            if (contact->IsActive()) {
                activeConstraints_.push_back(contact);
            }
        }
        return;
    }
    gatheredBodies_.clear();
    bodyMark_ = NewGatherMark();
    for (const auto& contact : contacts_) {
        if (contact->IsActive()) {
            AppendUnseen(gatheredBodies_, bodyMark_, contact->GetBody1(), contact->GetBody2());
            activeConstraints_.push_back(contact);
        }
    }
    GrowThroughJoints();
}

// Walks the joints from the first; an active joint with a gathered body joins the
// active set, and when its other body was not gathered yet that body is gathered
// and the walk starts again from the first joint.
void PhysicsEngine::GrowThroughJoints()
{
    jointMark_ = NewGatherMark();
    std::size_t index = 0;
    while (index < joints_.size()) {
        Joint* joint = joints_[index].Get();
        ++index;
        const bool has1 = joint->GetBody1()->GetGatherMark() == bodyMark_;
        const bool has2 = joint->GetBody2()->GetGatherMark() == bodyMark_;
        if (!joint->IsActive() || (!has1 && !has2)) {
            continue;
        }
        if (joint->GetGatherMark() != jointMark_) {
            joint->SetGatherMark(jointMark_);
            activeConstraints_.push_back(joint);
        }
        if (!has1 || !has2) {
            RigidBody* missing = has1 ? joint->GetBody2() : joint->GetBody1();
            gatheredBodies_.push_back(missing);
            missing->SetGatherMark(bodyMark_);
            index = 0;
        }
    }
}

std::uint32_t PhysicsEngine::CountTouchedBodies()
{
    touchedBodies_.clear();
    bodyMark_ = NewGatherMark();
    for (const auto& constraint : activeConstraints_) {
        AppendUnseen(touchedBodies_, bodyMark_, constraint->GetBody1(), constraint->GetBody2());
    }
    return static_cast<std::uint32_t>(touchedBodies_.size());
}

std::uint32_t PhysicsEngine::CountRows()
{
    std::uint32_t rows = 0;
    for (const auto& constraint : activeConstraints_) {
        constraint->UpdateRowCount();
        rows += static_cast<std::uint32_t>(constraint->GetRowCount());
    }
    return rows;
}

void PhysicsEngine::SetUpSolver(const std::function<void()>& bodyStep)
{
    const std::uint32_t rows = CountRows();
    solver_.Resize(rows, CountTouchedBodies());
    bodyStep();
    FillSolverRows();
    for (std::uint32_t k = 0; k < touchedBodies_.size(); ++k) {
        touchedBodies_[k]->SetConstraintAcceleration(solver_.GetBodyAccumulator(k));
    }
    solver_.Solve();
}

// Aims each constraint at its first row, lets it fill its rows, names its bodies in
// their records and rebases the friction links it wrote from its own rows to the solver's.
void PhysicsEngine::FillSolverRows()
{
    std::uint32_t firstRow = 0;
    for (const auto& constraint : activeConstraints_) {
        const std::int32_t count = constraint->GetRowCount();
        if (count == 0) {
            continue;
        }
        constraint->SetRows(solver_.GetRows(firstRow));
        constraint->FillRows();
        for (std::int32_t row = 0; row < count; ++row) {
            ConstraintRowInfo& record = solver_.GetRowRecord(firstRow + static_cast<std::uint32_t>(row));
            record.body1 = constraint->GetBody1();
            record.body2 = constraint->GetBody2();
            const std::int32_t link = record.GetFrictionLink();
            record.SetFrictionLink(link < 0 || link >= count ? -1 : link + static_cast<std::int32_t>(firstRow));
        }
        firstRow += static_cast<std::uint32_t>(count);
    }
}

// Saved form -----------------------------------------------------------------------

void PhysicsEngine::Save(Core::File& file)
{
    file << RecordTag;
    file.WriteObject(staticBody_);
    file << static_cast<std::int32_t>(freeIds_.size());
    for (auto id = freeIds_.rbegin(); id != freeIds_.rend(); ++id) {
        file << *id;
    }
    Core::WriteVector(file, bodies_);
    Core::WriteVector(file, touchedBodies_);
    Core::WriteVector(file, joints_);
    solver_.Save(file);
    file << static_cast<std::int32_t>(maximumKeptContacts_) << static_cast<std::int32_t>(maximumKeptPerContact_);
    file << settings.plusInfinity << settings.simulationStep << settings.inverseStep << settings.maximumStep
         << settings.scale << settings.epsilon;
}

// The world read replaces the whole world: bodies, joints and contacts of before
// are dropped first. Every count is checked against what the stream holds (a count
// the stream cannot hold fails it). Free ids that do not name an empty entry of the
// body table read are dropped, and a joint read without one of its bodies is given
// the static body, so that a damaged stream leaves a world that is safe to step.
void PhysicsEngine::Load(Core::File& file)
{
    Reset();
    std::int32_t tag = 0;
    file >> tag;
    Core::SmartPointer<RigidBody> staticBody;
    file.ReadObject(staticBody);
    if (staticBody) {
        staticBody_ = staticBody;
        settings.staticBody = staticBody_.Get();
    }
    std::int32_t freeCount = 0;
    file.ReadCount(freeCount, sizeof(std::int32_t));
    freeIds_.clear();
    for (std::int32_t i = 0; i < freeCount; ++i) {
        std::int32_t id = 0;
        file >> id;
        freeIds_.push_front(id);
    }
    Core::ReadVector(file, bodies_);
    DropInvalidFreeIds();

    std::vector<Core::SmartPointer<RigidBody>> touched;
    Core::ReadVector(file, touched);
    std::erase(touched, Core::SmartPointer<RigidBody>());
    touchedBodies_ = std::move(touched);

    std::vector<Core::SmartPointer<Joint>> joints;
    Core::ReadVector(file, joints);
    for (const auto& joint : joints) {
        if (!joint) {
            continue;
        }
        if (joint->GetBody1() == nullptr) {
            joint->SetBody1(staticBody_);
        }
        if (joint->GetBody2() == nullptr) {
            joint->SetBody2(staticBody_);
        }
        joints_.push_back(joint);
    }

    LoadSettings(file);
}

// The solver settings, the merge limits and the process-wide values are taken
// only from a stream that held them all, so that a cut stream cannot leave a
// scale, step or iteration count of 0 behind; negative counts and iteration
// counts that SetAccuracy would not give mark a damaged stream too (they would
// turn into billions of solver sweeps a step).
void PhysicsEngine::LoadSettings(Core::File& file)
{
    ConstraintSolver solverSettings;
    solverSettings.Load(file);
    std::int32_t maximumKept = 0;
    std::int32_t maximumKeptPerContact = 0;
    file >> maximumKept >> maximumKeptPerContact;
    ProcessSettings read = settings;
    file >> read.plusInfinity >> read.simulationStep >> read.inverseStep >> read.maximumStep >> read.scale >>
        read.epsilon;
    const bool countsValid = solverSettings.GetIterations() <= MaximumIterations &&
                             maximumKept >= 0 && maximumKeptPerContact >= 0;
    if (file.HasError() || !countsValid) {
        return;
    }
    solver_.SetIterations(solverSettings.GetIterations());
    solver_.SetWarmStart(solverSettings.GetWarmStart());
    solver_.SetRelaxationFactor(solverSettings.GetRelaxation());
    maximumKeptContacts_ = static_cast<std::uint32_t>(maximumKept);
    maximumKeptPerContact_ = static_cast<std::uint32_t>(maximumKeptPerContact);
    settings = read;
}

void PhysicsEngine::DropInvalidFreeIds()
{
    std::unordered_set<std::int32_t> kept;
    std::erase_if(freeIds_, [&](std::int32_t id) {
        const bool namesEmptyEntry =
            id > 0 && static_cast<std::size_t>(id) <= bodies_.size() && !bodies_[static_cast<std::size_t>(id) - 1];
        return !namesEmptyEntry || !kept.insert(id).second;
    });
}

} // namespace Physics2D
