#include "physics/Physics_PhysicsEngine.h"

#include <atomic>
#include <cstdint>

namespace Physics2D {

namespace {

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

void PhysicsEngine::CorrectPositions()
{
    const float h = GetSimulationStep();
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

} // namespace Physics2D
