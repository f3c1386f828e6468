#include "physics/Physics_PhysicsEngine.h"

#include "core/Core_File.h"
#include "physics/Physics_ProcessSettings.h"

#include <cstdint>
#include <unordered_set>

namespace Physics2D {

namespace {

constexpr std::int32_t kRecordTag = 245;

} // namespace

void PhysicsEngine::Save(Core::File& file)
{
    file << kRecordTag;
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
    const ProcessSettings& values = processSettings;
    file << values.plusInfinity << values.simulationStep << values.inverseStep << values.maximumStep << values.scale
         << values.epsilon;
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
        processSettings.staticBody = staticBody_.Get();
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
    ProcessSettings read = processSettings;
    file >> read.plusInfinity >> read.simulationStep >> read.inverseStep >> read.maximumStep >> read.scale >>
        read.epsilon;
    const bool countsValid = solverSettings.GetIterations() <= kMaximumIterations &&
                             maximumKept >= 0 && maximumKeptPerContact >= 0;
    if (file.HasError() || !countsValid) {
        return;
    }
    solver_.SetIterations(solverSettings.GetIterations());
    solver_.SetWarmStart(solverSettings.GetWarmStart());
    solver_.SetRelaxationFactor(solverSettings.GetRelaxation());
    maximumKeptContacts_ = static_cast<std::uint32_t>(maximumKept);
    maximumKeptPerContact_ = static_cast<std::uint32_t>(maximumKeptPerContact);
    processSettings = read;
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
