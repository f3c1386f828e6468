#include "physics/Physics_ConstraintSolver.h"

#include "core/Core_File.h"
#include "physics/Physics_PhysicsEngine.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <span>

namespace Physics2D {

namespace {

constexpr std::size_t kRowWidth = 6;
constexpr float kWarmStartFactor = 0.9f;
constexpr std::int32_t kUnmoved = -1;
constexpr std::int32_t kForeign = -2;

// Velocity-level state of a body as the right-hand sides see it: V/h + F/m, W/h + T/I.
struct BodyMotion {
    float x;
    float y;
    float angular;
};

BodyMotion MotionOf(const RigidBody& body, float inverseStep)
{
    const MassProperties& mass = body.GetMassProperties();
    const Math::Vector2D& velocity = body.GetVelocity();
    const Math::Vector2D& force = body.GetForceAccumulator();
    return {velocity.x * inverseStep + mass.GetInverseMass() * force.x,
            velocity.y * inverseStep + mass.GetInverseMass() * force.y,
            body.GetAngularVelocityRadians() * inverseStep + mass.GetInverseInertia() * body.GetTorqueAccumulator()};
}

template <class T>
void Fill(std::vector<T>& values, std::size_t count, const T& value)
{
    std::fill_n(values.begin(), count, value);
}

} // namespace

void ConstraintSolver::SetPostCollision(bool postCollision)
{
    postCollision_ = postCollision;
    PhysicsEngine::SetPostCollision(postCollision);
}

// The stores grow by std::vector's doubling, so that a pass a few rows longer than the
// longest before reallocates seldom; the multipliers still restart from 0 whenever the
// pass outgrows every earlier one, as the warm start expects.
bool ConstraintSolver::ResizeRows(std::uint32_t rows)
{
    rowCount_ = rows;
    if (rows <= rowCapacity_) {
        return false;
    }
    rowCapacity_ = rows;
    const std::size_t capacity = rows;
    jacobian_.resize(capacity * kRowWidth);
    inverseMassJacobian_.resize(capacity * kRowWidth);
    records_.resize(capacity);
    sweepRows_.resize(capacity);
    rowKeys_.resize(capacity);
    rowWaves_.resize(capacity);
    waveStarts_.resize(capacity + 1);
    sweepOrder_.resize(capacity);
    sweepPositions_.resize(capacity);
    for (auto* values : {&rightHandSides_, &mixing_, &diagonal_, &scaledRightHandSides_, &lowerBounds_,
                         &upperBounds_, &multipliers_}) {
        values->resize(capacity);
    }
    return true;
}

bool ConstraintSolver::ResizeBodies(std::uint32_t bodies)
{
    bodyCount_ = bodies;
    if (bodies <= bodyCapacity_) {
        return false;
    }
    bodyCapacity_ = bodies;
    accumulators_.resize(3 * static_cast<std::size_t>(bodies));
    bodyNextWaves_.resize(bodies);
    return true;
}

void ConstraintSolver::Resize(std::uint32_t rows, std::uint32_t bodies)
{
    const bool outgrown = ResizeRows(rows);
    ResizeBodies(bodies);
    if (rowCount_ != 0) {
        const std::size_t count = rowCount_;
        // The inverse mass Jacobians are computed whole from the Jacobians in each Solve.
        Fill(jacobian_, count * kRowWidth, 0.0f);
        for (auto* values : {&rightHandSides_, &mixing_, &lowerBounds_, &upperBounds_}) {
            Fill(*values, count, 0.0f);
        }
        if (outgrown) {
            Fill(multipliers_, count, 0.0f);
        }
        for (std::size_t row = 0; row < count; ++row) {
            records_[row].SetFrictionLink(-1);
            records_[row].SetFrictionCoefficient(0.0f);
        }
    }
    if (bodyCount_ != 0) {
        Fill(accumulators_, 3 * static_cast<std::size_t>(bodyCount_), 0.0f);
    }
}

JointRows ConstraintSolver::GetRows(std::uint32_t firstRow)
{
    return {GetJacobianRow(firstRow),      &rightHandSides_[firstRow], &mixing_[firstRow],
            &lowerBounds_[firstRow],       &upperBounds_[firstRow],    &records_[firstRow]};
}

void ConstraintSolver::ComputeRightHandSides()
{
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        float b = inverseStep * rightHandSides_[row];
        if (!postCollision_) {
            const BodyMotion u1 = MotionOf(*records_[row].body1, inverseStep);
            const BodyMotion u2 = MotionOf(*records_[row].body2, inverseStep);
            const float* j = GetJacobianRow(row);
            b -= j[0] * u1.x + j[1] * u1.y + j[2] * u1.angular + j[3] * u2.x + j[4] * u2.y + j[5] * u2.angular;
        }
        scaledRightHandSides_[row] = b;
    }
}

void ConstraintSolver::ComputeInverseMassJacobians()
{
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const MassProperties& mass1 = records_[row].body1->GetMassProperties();
        const MassProperties& mass2 = records_[row].body2->GetMassProperties();
        const float* j = GetJacobianRow(row);
        float* b = &inverseMassJacobian_[kRowWidth * row];
        b[0] = mass1.GetInverseMass() * j[0];
        b[1] = mass1.GetInverseMass() * j[1];
        b[2] = mass1.GetInverseInertia() * j[2];
        b[3] = mass2.GetInverseMass() * j[3];
        b[4] = mass2.GetInverseMass() * j[4];
        b[5] = mass2.GetInverseInertia() * j[5];
    }
}

void ConstraintSolver::ApplyWarmStart()
{
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const float* b = &inverseMassJacobian_[kRowWidth * row];
        float* a1 = records_[row].body1->GetConstraintAcceleration();
        float* a2 = records_[row].body2->GetConstraintAcceleration();
        for (std::size_t k = 0; k < 3; ++k) {
            a1[k] += multipliers_[row] * b[k];
            a2[k] += multipliers_[row] * b[3 + k];
        }
    }
}

void ConstraintSolver::Solve()
{
    if (rowCount_ == 0) {
        return;
    }
    const float inverseStep = PhysicsEngine::GetSimulationInverseStep();
    ComputeRightHandSides();
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        mixing_[row] *= inverseStep;
    }
    ComputeInverseMassJacobians();
    if (warmStart_) {
        for (std::uint32_t row = 0; row < rowCount_; ++row) {
            multipliers_[row] *= kWarmStartFactor;
        }
        ApplyWarmStart();
    } else {
        Fill(multipliers_, rowCount_, 0.0f);
    }
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        float* j = GetJacobianRow(row);
        const float* b = &inverseMassJacobian_[kRowWidth * row];
        float denominator = mixing_[row];
        for (std::size_t k = 0; k < kRowWidth; ++k) {
            denominator += b[k] * j[k];
        }
        const float d = denominator == 0.0f ? 0.0f : relaxation_ / denominator;
        for (std::size_t k = 0; k < kRowWidth; ++k) {
            j[k] *= d;
        }
        scaledRightHandSides_[row] *= d;
        diagonal_[row] = d * mixing_[row];
    }
    PackSweepRows();
    RunSweeps();
    UnpackSweepRows();
}

// The index of the accumulator among the solver's own, or kForeign.
std::int32_t ConstraintSolver::OwnAccumulatorOf(const float* acceleration) const
{
    const auto first = reinterpret_cast<std::uintptr_t>(accumulators_.data());
    const auto address = reinterpret_cast<std::uintptr_t>(acceleration);
    const std::uintptr_t bytes = 3 * sizeof(float);
    if (address < first || (address - first) % bytes != 0 || (address - first) / bytes >= bodyCount_) {
        return kForeign;
    }
    return static_cast<std::int32_t>((address - first) / bytes);
}

// Which body's accumulator the row side moves: its index among the solver's
// accumulators; kUnmoved for a body without inverse mass and inertia (each update adds
// an exact 0 to its accumulator, which therefore reads the same in any order); kForeign
// for an accumulator the solver does not own.
std::int32_t ConstraintSolver::BodyOf(const RigidBody& body, const float* acceleration) const
{
    const MassProperties& mass = body.GetMassProperties();
    if (mass.GetInverseMass() == 0.0f && mass.GetInverseInertia() == 0.0f) {
        return kUnmoved;
    }
    return OwnAccumulatorOf(acceleration);
}

// The entry of sweepAccumulators_ that stands for the accumulator during the sweeps. An
// accumulator of another owner gets an entry of its own after the solver's, shared by
// every row that names it (a lookup among those few, which only tests have).
std::uint32_t ConstraintSolver::SweepSlotOf(float* acceleration)
{
    const std::int32_t own = OwnAccumulatorOf(acceleration);
    if (own != kForeign) {
        return static_cast<std::uint32_t>(own);
    }
    const auto index = static_cast<std::uint32_t>(
        std::find(foreignAccumulators_.begin(), foreignAccumulators_.end(), acceleration) - foreignAccumulators_.begin());
    if (index == foreignAccumulators_.size()) {
        foreignAccumulators_.push_back(acceleration);
    }
    return bodyCount_ + index;
}

// Which bodies and accumulators each row moves and whose multiplier bounds it: all the
// sweep order depends on. True when a row names an accumulator the solver does not own.
bool ConstraintSolver::CollectRowKeys()
{
    foreignAccumulators_.clear();
    bool foreign = false;
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const ConstraintRowInfo& record = records_[row];
        float* acceleration1 = record.body1->GetConstraintAcceleration();
        float* acceleration2 = record.body2->GetConstraintAcceleration();
        RowKey& key = rowKeys_[row];
        key.body1 = BodyOf(*record.body1, acceleration1);
        key.body2 = BodyOf(*record.body2, acceleration2);
        key.slot1 = key.body1 >= 0 ? static_cast<std::uint32_t>(key.body1) : SweepSlotOf(acceleration1);
        key.slot2 = key.body2 >= 0 ? static_cast<std::uint32_t>(key.body2) : SweepSlotOf(acceleration2);
        key.link = record.GetFrictionLink();
        foreign = foreign || key.body1 == kForeign || key.body2 == kForeign;
    }
    return foreign;
}

// Gauss-Seidel runs the rows one after the other, and each row waits for the one before
// when they move the same body. Waves keep that order where it matters and only there:
// a row joins the first wave after every earlier row that moves one of its bodies or
// whose multiplier it reads as its friction bound (and before every later row whose
// multiplier it reads, as that one is still last sweep's value). Within a wave no two
// rows share anything, so running the waves in turn, each in row order, computes every
// row from the same values as row order does: the same results to the last bit, while
// the processor overlaps the independent rows.
void ConstraintSolver::OrderRowsByWave()
{
    std::fill_n(bodyNextWaves_.begin(), bodyCount_, 0u);
    std::fill_n(waveStarts_.begin(), rowCount_ + 1, 0u);
    // Until the rows are placed, sweepPositions_ holds the first wave each row may join.
    std::fill_n(sweepPositions_.begin(), rowCount_, 0u);
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const RowKey& key = rowKeys_[row];
        std::uint32_t wave = sweepPositions_[row];
        for (const std::int32_t body : {key.body1, key.body2}) {
            wave = body >= 0 ? std::max(wave, bodyNextWaves_[static_cast<std::size_t>(body)]) : wave;
        }
        const std::int32_t link = key.link;
        if (link >= 0 && static_cast<std::uint32_t>(link) < row) {
            wave = std::max(wave, rowWaves_[static_cast<std::size_t>(link)] + 1);
        } else if (link >= 0 && static_cast<std::uint32_t>(link) < rowCount_) {
            std::uint32_t& linkWave = sweepPositions_[static_cast<std::size_t>(link)];
            linkWave = std::max(linkWave, wave + 1);
        }
        for (const std::int32_t body : {key.body1, key.body2}) {
            if (body >= 0) {
                bodyNextWaves_[static_cast<std::size_t>(body)] = wave + 1;
            }
        }
        rowWaves_[row] = wave;
        ++waveStarts_[wave + 1];
    }
    // Counting sort by wave, stable.
    std::partial_sum(waveStarts_.begin(), waveStarts_.begin() + rowCount_ + 1, waveStarts_.begin());
    for (std::uint32_t row = 0; row < rowCount_; ++row) {
        const std::uint32_t position = waveStarts_[rowWaves_[row]]++;
        sweepOrder_[position] = row;
        sweepPositions_[row] = position;
    }
}

// The sweep order and its lag depend only on the row keys: a pass whose rows move the
// same bodies with the same friction links as the pass before (a step of a world whose
// constraints did not change) keeps them. Sweep order is row order when a row's
// accumulator is not the solver's.
void ConstraintSolver::OrderSweeps()
{
    if (CollectRowKeys()) {
        std::iota(sweepOrder_.begin(), sweepOrder_.begin() + rowCount_, 0u);
        std::iota(sweepPositions_.begin(), sweepPositions_.begin() + rowCount_, 0u);
        orderedRowCount_ = kNoOrder;
        MeasureSweepLag();
        return;
    }
    const auto keys = std::span(rowKeys_).first(rowCount_);
    if (orderedRowCount_ == rowCount_ && std::equal(keys.begin(), keys.end(), orderedKeys_.begin())) {
        return;
    }
    OrderRowsByWave();
    MeasureSweepLag();
    orderedKeys_.assign(keys.begin(), keys.end());
    orderedRowCount_ = rowCount_;
}

void ConstraintSolver::PackSweepRows()
{
    OrderSweeps();
    for (std::uint32_t position = 0; position < rowCount_; ++position) {
        const std::uint32_t row = sweepOrder_[position];
        const ConstraintRowInfo& record = records_[row];
        const RowKey& key = rowKeys_[row];
        SweepRow& packed = sweepRows_[position];
        const float* j = GetJacobianRow(row);
        const float* b = &inverseMassJacobian_[kRowWidth * row];
        packed.jacobian1 = Lanes{j[0], j[1], j[2], 0.0f};
        packed.jacobian2 = Lanes{j[3], j[4], j[5], 0.0f};
        packed.inverseMassJacobian1 = Lanes{b[0], b[1], b[2], 0.0f};
        packed.inverseMassJacobian2 = Lanes{b[3], b[4], b[5], 0.0f};
        packed.rightHandSide = scaledRightHandSides_[row];
        packed.diagonal = diagonal_[row];
        packed.lowerBound = lowerBounds_[row];
        packed.upperBound = upperBounds_[row];
        packed.multiplier = multipliers_[row];
        packed.frictionCoefficient = record.GetFrictionCoefficient();
        const std::int32_t link = key.link;
        packed.frictionLink = link >= 0 && static_cast<std::uint32_t>(link) < rowCount_
                                  ? static_cast<std::int32_t>(sweepPositions_[static_cast<std::size_t>(link)])
                                  : link;
        packed.row = row;
        packed.slot1 = key.slot1;
        packed.slot2 = key.slot2;
    }
    sweepAccumulators_.resize(bodyCount_ + foreignAccumulators_.size());
    for (std::uint32_t body = 0; body < bodyCount_; ++body) {
        const float* a = GetBodyAccumulator(body);
        sweepAccumulators_[body] = Lanes{a[0], a[1], a[2], 0.0f};
    }
    for (std::size_t k = 0; k < foreignAccumulators_.size(); ++k) {
        const float* a = foreignAccumulators_[k];
        sweepAccumulators_[bodyCount_ + k] = Lanes{a[0], a[1], a[2], 0.0f};
    }
}

// Slots that a row leaves unchanged (those of bodies without inverse mass and inertia,
// whose lanes the rows' inverse mass Jacobians leave at 0) do not count.
void ConstraintSolver::MeasureSweepLag()
{
    const std::size_t slots = bodyCount_ + foreignAccumulators_.size();
    slotFirstPositions_.resize(std::max(slotFirstPositions_.size(), slots));
    slotLastPositions_.resize(std::max(slotLastPositions_.size(), slots));
    constexpr std::uint32_t kNone = 0xFFFFFFFFu;
    std::fill_n(slotFirstPositions_.begin(), slots, kNone);
    sweepLag_ = 0;
    for (std::uint32_t position = 0; position < rowCount_; ++position) {
        const RowKey& key = rowKeys_[sweepOrder_[position]];
        for (const auto& [body, slot] : {std::pair{key.body1, key.slot1}, std::pair{key.body2, key.slot2}}) {
            if (body == kUnmoved) {
                continue;
            }
            if (slotFirstPositions_[slot] == kNone) {
                slotFirstPositions_[slot] = position;
            }
            slotLastPositions_[slot] = position;
        }
        if (key.link >= 0) {
            const auto link = static_cast<std::uint32_t>(key.link) < rowCount_
                                  ? sweepPositions_[static_cast<std::size_t>(key.link)]
                                  : static_cast<std::uint32_t>(key.link);
            sweepLag_ = std::max(sweepLag_, link > position ? link - position : position - link);
        }
    }
    for (std::size_t slot = 0; slot < slots; ++slot) {
        if (slotFirstPositions_[slot] != kNone) {
            sweepLag_ = std::max(sweepLag_, slotLastPositions_[slot] - slotFirstPositions_[slot]);
        }
    }
}

// The sweeps change only the multipliers, the friction rows' bounds and the accumulators.
void ConstraintSolver::UnpackSweepRows()
{
    for (std::uint32_t position = 0; position < rowCount_; ++position) {
        const SweepRow& packed = sweepRows_[position];
        multipliers_[packed.row] = packed.multiplier;
        lowerBounds_[packed.row] = packed.lowerBound;
        upperBounds_[packed.row] = packed.upperBound;
    }
    const auto copyOut = [](const Lanes& lanes, float* a) {
        for (std::size_t k = 0; k < 3; ++k) {
            a[k] = lanes[k];
        }
    };
    for (std::uint32_t body = 0; body < bodyCount_; ++body) {
        copyOut(sweepAccumulators_[body], GetBodyAccumulator(body));
    }
    for (std::size_t k = 0; k < foreignAccumulators_.size(); ++k) {
        copyOut(sweepAccumulators_[bodyCount_ + k], foreignAccumulators_[k]);
    }
}

// The sweeps overlap: sweep s + 1 visits the row at position p right after sweep s has
// visited position p + lag, which is past every row of sweep s that moves one of its
// bodies or reads its multiplier (and every row that it reads). Each row is therefore
// computed from the same values as when the sweeps run one after the other, to the last
// bit, while the processor works on several sweeps at once: on a chain, where every row
// waits for the one before within a sweep, that is the only work to overlap.
void ConstraintSolver::RunSweeps()
{
    Lanes* accumulators = sweepAccumulators_.data();
    const std::uint32_t rows = rowCount_;
    const std::uint32_t lag = sweepLag_;
    if (iterations_ < 2 || lag == 0 || 2 * lag >= rows) {
        const auto sweepRows = std::span(sweepRows_).first(rows);
        for (std::uint32_t sweep = 0; sweep < iterations_; ++sweep) {
            for (SweepRow& row : sweepRows) {
                SolveRow(row, accumulators);
            }
        }
        return;
    }
    // At step t, sweep s visits position t - s * lag, the earlier sweeps first.
    const std::uint64_t steps = rows + static_cast<std::uint64_t>(iterations_ - 1) * lag;
    for (std::uint64_t step = 0; step < steps; ++step) {
        const std::uint64_t firstSweep = step < rows ? 0 : (step - rows) / lag + 1;
        const std::uint64_t lastSweep = std::min<std::uint64_t>(iterations_ - 1, step / lag);
        for (std::uint64_t position = step - firstSweep * lag, sweep = firstSweep; sweep <= lastSweep;
             ++sweep, position -= lag) {
            SolveRow(sweepRows_[position], accumulators);
        }
    }
}

// One projected Gauss-Seidel update. The arithmetic keeps the order of its scalar form
// (each dot product summed x, y, angular; body 1's accumulator updated before body 2's,
// which matters when they are one), so that the results stay the same to the last bit
// whatever the row layout.
//
// Clamping branches: the sweeps wait mostly on chains of rows through shared bodies, and
// for a clamped row (most of them, once a pass settles) the change it adds, bound minus
// multiplier, does not depend on the row's own dot products. With the branch predicted,
// the next row on the body waits for one addition instead of the whole update.
inline void ConstraintSolver::SolveRow(SweepRow& row, Lanes* accumulators)
{
    const auto sumOfThree = [](const Lanes& lanes) { return (lanes[0] + lanes[1]) + lanes[2]; };
    Lanes& a1 = accumulators[row.slot1];
    Lanes& a2 = accumulators[row.slot2];
    const float multiplier = row.multiplier;
    float delta = row.rightHandSide - multiplier * row.diagonal - sumOfThree(a1 * row.jacobian1) -
                  sumOfThree(a2 * row.jacobian2);
    if (row.frictionLink >= 0) {
        row.upperBound = row.frictionCoefficient * sweepRows_[static_cast<std::size_t>(row.frictionLink)].multiplier;
        row.lowerBound = -row.upperBound;
    }
    const float unclamped = multiplier + delta;
    if (row.lowerBound > unclamped) {
        row.multiplier = row.lowerBound;
        delta = row.lowerBound - multiplier;
    } else if (unclamped > row.upperBound) {
        row.multiplier = row.upperBound;
        delta = row.upperBound - multiplier;
    } else {
        row.multiplier = unclamped;
    }
    a1 += delta * row.inverseMassJacobian1;
    a2 += delta * row.inverseMassJacobian2;
}

void ConstraintSolver::Save(Core::File& file) const
{
    file << static_cast<std::int32_t>(iterations_) << warmStart_ << relaxation_;
}

void ConstraintSolver::Load(Core::File& file)
{
    std::int32_t iterations = 0;
    file >> iterations >> warmStart_ >> relaxation_;
    iterations_ = static_cast<std::uint32_t>(iterations);
}

} // namespace Physics2D
