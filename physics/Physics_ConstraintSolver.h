#pragma once

#include "physics/Physics_ConstraintRowInfo.h"
#include "physics/Physics_Joint.h"

#include <cstdint>
#include <vector>

namespace Core {
class File;
}

namespace Physics2D {

// Computes the constraint forces of one pass by projected Gauss-Seidel with
// over-relaxation: a fixed number of sweeps over the rows in index order, each
// multiplier clamped to its bounds right after its update. It leaves in each body's
// accumulator (x, y, angular) the constraint acceleration M⁻¹Jᵀλ. (A sweep runs rows
// that share no body out of index order, with the same results to the last bit as long
// as the values stay finite.)
//
// Every array only grows: a pass with no more rows and bodies than an earlier
// one allocates nothing, and the multipliers survive between passes (warm start)
// unless the pass has more rows than every earlier one.
class ConstraintSolver {
public:
    ConstraintSolver() = default;
    ConstraintSolver(const ConstraintSolver&) = delete;
    ConstraintSolver& operator=(const ConstraintSolver&) = delete;

    void SetIterations(std::uint32_t iterations) { iterations_ = iterations; }
    std::uint32_t GetIterations() const { return iterations_; }
    void SetWarmStart(bool warmStart) { warmStart_ = warmStart; }
    bool GetWarmStart() const { return warmStart_; }
    void SetRelaxation(std::uint8_t relaxation) { relaxation_ = relaxation; }
    void SetRelaxationFactor(float relaxation) { relaxation_ = relaxation; }
    float GetRelaxation() const { return relaxation_; }
    // Also sets the process-wide flag that the contacts read.
    void SetPostCollision(bool postCollision);
    bool IsPostCollision() const { return postCollision_; }

    // True when the pass has more rows than every earlier one (the multipliers then
    // restart from 0).
    bool ResizeRows(std::uint32_t rows);
    bool ResizeBodies(std::uint32_t bodies);
    // Sizes the pass and clears its rows and every accumulator.
    void Resize(std::uint32_t rows, std::uint32_t bodies);
    void Solve();

    std::uint32_t GetRowCount() const { return rowCount_; }
    std::uint32_t GetBodyCount() const { return bodyCount_; }
    // The views of a constraint whose first row is firstRow.
    JointRows GetRows(std::uint32_t firstRow);
    ConstraintRowInfo& GetRowRecord(std::uint32_t row) { return records_[row]; }
    float* GetJacobianRow(std::uint32_t row) { return &jacobian_[6 * static_cast<std::size_t>(row)]; }
    float* GetBodyAccumulator(std::uint32_t body) { return &accumulators_[3 * static_cast<std::size_t>(body)]; }
    float GetMultiplier(std::uint32_t row) const { return multipliers_[row]; }
    float GetLowerBound(std::uint32_t row) const { return lowerBounds_[row]; }
    float GetUpperBound(std::uint32_t row) const { return upperBounds_[row]; }
    float GetDiagonal(std::uint32_t row) const { return diagonal_[row]; }

    // Iterations (int32), warm start (byte), relaxation (float).
    void Save(Core::File& file) const;
    void Load(Core::File& file);

    void ComputeRightHandSides();
    void ComputeInverseMassJacobians();
    void ApplyWarmStart();

private:
    // One body's part of a row or of the accumulators: x, y, angular and a 0. Lane-wise
    // operations round each lane as the scalar operation would.
    using Lanes = float __attribute__((vector_size(16)));

    // What a sweep reads and writes of one row, side by side, in sweep order: the
    // sweeps run iterations x rows times a pass, and the separate stores above (and the
    // bodies behind the records) would cost a cache line each per row visit.
    struct SweepRow {
        Lanes jacobian1; // the scaled Jacobian's half for body 1
        Lanes jacobian2;
        Lanes inverseMassJacobian1;
        Lanes inverseMassJacobian2;
        float rightHandSide;
        float diagonal;
        float lowerBound;
        float upperBound;
        float multiplier;
        float frictionCoefficient;
        std::int32_t frictionLink; // a position in the sweep order
        std::uint32_t row;
        std::uint32_t slot1; // the bodies' entries of sweepAccumulators_
        std::uint32_t slot2;
    };

    // What the sweep order depends on of one row: the bodies it moves (their index among
    // the solver's accumulators, kUnmoved or kForeign), their sweep slots and its friction link.
    struct RowKey {
        std::int32_t body1;
        std::int32_t body2;
        std::uint32_t slot1;
        std::uint32_t slot2;
        std::int32_t link;
        bool operator==(const RowKey&) const = default;
    };
    static constexpr std::uint32_t kNoOrder = 0xFFFFFFFFu;

    bool CollectRowKeys();
    void OrderRowsByWave();
    void OrderSweeps();
    std::int32_t OwnAccumulatorOf(const float* acceleration) const;
    std::int32_t BodyOf(const RigidBody& body, const float* acceleration) const;
    std::uint32_t SweepSlotOf(float* acceleration);
    void PackSweepRows();
    void MeasureSweepLag();
    void UnpackSweepRows();
    void RunSweeps();
    void SolveRow(SweepRow& row, Lanes* accumulators);

    std::uint32_t iterations_ = 75;
    bool warmStart_ = false;
    float relaxation_ = 1.0f;
    std::vector<float> jacobian_;
    std::vector<float> inverseMassJacobian_;
    std::uint32_t rowCount_ = 0;
    std::uint32_t rowCapacity_ = 0;
    std::vector<ConstraintRowInfo> records_;
    std::vector<float> rightHandSides_;
    std::vector<float> mixing_;
    std::vector<float> diagonal_;
    std::vector<float> scaledRightHandSides_;
    std::vector<float> lowerBounds_;
    std::vector<float> upperBounds_;
    std::vector<float> multipliers_;
    std::vector<float> accumulators_;
    std::vector<SweepRow> sweepRows_;
    // The accumulators the rows move, as Lanes while the sweeps run: the solver's own,
    // then each accumulator of another owner that a row names.
    std::vector<Lanes> sweepAccumulators_;
    std::vector<float*> foreignAccumulators_;
    std::vector<RowKey> rowKeys_;
    // The keys the sweep order was made for; kNoOrder rows when there is none to keep.
    std::vector<RowKey> orderedKeys_;
    std::uint32_t orderedRowCount_ = kNoOrder;
    // Scratch of OrderRowsByWave, as long as the row and body stores.
    std::vector<std::uint32_t> rowWaves_;
    std::vector<std::uint32_t> waveStarts_;
    std::vector<std::uint32_t> sweepOrder_;
    std::vector<std::uint32_t> sweepPositions_;
    std::vector<std::uint32_t> bodyNextWaves_;
    // Per sweep slot, the first and the last sweep position of a row that moves it.
    std::vector<std::uint32_t> slotFirstPositions_;
    std::vector<std::uint32_t> slotLastPositions_;
    // The largest distance in sweep order between two rows that move one body or that
    // read one another's multiplier: how far a sweep must be ahead of the next.
    std::uint32_t sweepLag_ = 0;
    std::uint32_t bodyCount_ = 0;
    std::uint32_t bodyCapacity_ = 0;
    bool postCollision_ = false;
};

} // namespace Physics2D
