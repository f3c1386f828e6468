#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstraintSolver.h"

#include <bit>
#include <cstdint>

using namespace Physics2D;
using PhysicsTest::MakeBody;

class Solver : public PhysicsTest::PhysicsFixture {
protected:
    // Two rows between two bodies of mass 1: row 0 along x, row 1 along y.
    void SetUpRows(float rhs0, float rhs1)
    {
        solver.Resize(2, 2);
        for (std::uint32_t row = 0; row < 2; ++row) {
            solver.GetRowRecord(row).body1 = body1;
            solver.GetRowRecord(row).body2 = body2;
        }
        body1->SetConstraintAcceleration(solver.GetBodyAccumulator(0));
        body2->SetConstraintAcceleration(solver.GetBodyAccumulator(1));
        const JointRows rows = solver.GetRows(0);
        rows.jacobian[0] = 1.0f;
        rows.jacobian[3] = -1.0f;
        rows.jacobian[6 + 1] = 1.0f;
        rows.jacobian[6 + 4] = -1.0f;
        rows.rightHandSides[0] = rhs0;
        rows.rightHandSides[1] = rhs1;
        for (int row = 0; row < 2; ++row) {
            rows.lowerBounds[row] = PhysicsEngine::GetMinusInfinity();
            rows.upperBounds[row] = PhysicsEngine::GetPlusInfinity();
        }
    }

    Core::SmartPointer<RigidBody> body1 = MakeBody(1.0f, 1.0f);
    Core::SmartPointer<RigidBody> body2 = MakeBody(1.0f, 1.0f);
    ConstraintSolver solver;
};

TEST_F(Solver, NoRowsLeaveZeroAccelerations)
{
    solver.Resize(0, 2);
    std::fill_n(solver.GetBodyAccumulator(0), 6, 7.0f);
    solver.Resize(0, 2);
    solver.Solve();
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(solver.GetBodyAccumulator(0)[i], 0.0f);
    }
}

TEST_F(Solver, RowsMeetTheirRightHandSides)
{
    SetUpRows(0.04f, -0.02f); // b = rhs / h: 2 and -1 per body pair
    solver.Solve();
    // J M⁻¹ Jᵀ = 2 per row: λ = b / 2, accelerations ±λ.
    EXPECT_CLOSE(solver.GetMultiplier(0), 1.0f);
    EXPECT_CLOSE(solver.GetMultiplier(1), -0.5f);
    EXPECT_CLOSE(solver.GetBodyAccumulator(0)[0], 1.0f);
    EXPECT_CLOSE(solver.GetBodyAccumulator(1)[0], -1.0f);
    EXPECT_CLOSE(solver.GetBodyAccumulator(0)[1], -0.5f);
}

TEST_F(Solver, FrictionRowFollowsItsNormalRowMultiplier)
{
    const struct {
        float normalTarget;
        float expectedFriction;
    } cases[] = {{-0.04f, 0.0f}, {0.04f, 0.5f}}; // a pulling normal row is clamped to 0
    for (const auto& c : cases) {
        SetUpRows(c.normalTarget, 1.0f);
        solver.GetRows(0).lowerBounds[0] = 0.0f;
        solver.GetRowRecord(1).SetFrictionLink(0);
        solver.GetRowRecord(1).SetFrictionCoefficient(0.5f);
        solver.Solve();
        EXPECT_CLOSE(solver.GetMultiplier(1), c.expectedFriction * solver.GetMultiplier(0));
        EXPECT_CLOSE(solver.GetUpperBound(1), 0.5f * solver.GetMultiplier(0));
        EXPECT_CLOSE(solver.GetLowerBound(1), -0.5f * solver.GetMultiplier(0));
    }
}

TEST_F(Solver, WarmStartAppliesNineTenthsOfThePreviousMultipliers)
{
    solver.SetWarmStart(true);
    SetUpRows(0.04f, 0.0f);
    solver.Solve();
    const float previous = solver.GetMultiplier(0);
    solver.SetIterations(0);
    SetUpRows(0.04f, 0.0f);
    solver.Solve();
    EXPECT_EQ(solver.GetMultiplier(0), previous * 0.9f);
    EXPECT_CLOSE(solver.GetBodyAccumulator(0)[0], 0.9f * previous);

    ConstraintSolver cold;
    EXPECT_FALSE(cold.GetWarmStart());
    cold.SetRelaxation(2);
    EXPECT_EQ(cold.GetRelaxation(), 2.0f);
}

TEST_F(Solver, RowBetweenImmovableBodiesHasZeroDiagonal)
{
    body1 = MakeBody(0.0f, 0.0f);
    body2 = MakeBody(0.0f, 0.0f);
    SetUpRows(1.0f, 1.0f);
    solver.Solve();
    EXPECT_EQ(solver.GetDiagonal(0), 0.0f);
    EXPECT_EQ(solver.GetMultiplier(0), 0.0f);
}

TEST_F(Solver, VelocitiesAndForcesEnterOnlyOutsideThePostCollisionPass)
{
    body1->SetVelocity({0.02f, 0.0f}); // relative velocity 0.02 along row 0: b -= 0.02 / h = 1
    for (bool postCollision : {false, true}) {
        solver.SetPostCollision(postCollision);
        EXPECT_EQ(PhysicsEngine::IsPostCollision(), postCollision);
        SetUpRows(0.04f, 0.0f);
        solver.Solve();
        EXPECT_CLOSE(solver.GetMultiplier(0), postCollision ? 1.0f : 0.5f);
    }
    solver.SetPostCollision(false);
}

TEST_F(Solver, SettingsRoundTrip)
{
    solver.SetIterations(150);
    solver.SetWarmStart(true);
    solver.SetRelaxation(2);
    Core::MemoryFile file;
    solver.Save(file);
    EXPECT_EQ(file.GetSize(), 9u);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    ConstraintSolver copy;
    copy.Load(reader);
    EXPECT_EQ(copy.GetIterations(), 150u);
    EXPECT_TRUE(copy.GetWarmStart());
    EXPECT_EQ(copy.GetRelaxation(), 2.0f);
}

// A system of 48 rows like contacts' (a normal row, then a friction row bound by it) on 8
// bodies drawn at random, every fifth pair leaning on an immovable body, with friction
// links across bodies; optionally one more row on an accumulator the solver does not own,
// which makes it sweep in row order.
class SolverSweeps : public Solver {
protected:
    static constexpr std::uint32_t kShared = 8;  // drawn for the rows
    static constexpr std::uint32_t kBodies = 12; // and two pairs kept for rows 38 to 41 and 46, 47
    static constexpr std::uint32_t kRows = 48;

    void SetUp() override
    {
        Solver::SetUp();
        for (std::uint32_t k = 0; k < kBodies; ++k) {
            bodies.push_back(MakeBody(1.0f + static_cast<float>(k % 3), 0.5f + static_cast<float>(k % 2)));
        }
        foreign->SetConstraintAcceleration(foreignAccumulator);
    }

    void SolveSystem(ConstraintSolver& target, bool withForeignRow, std::uint32_t iterations)
    {
        const std::uint32_t rows = kRows + (withForeignRow ? 1 : 0);
        target.SetIterations(iterations);
        target.Resize(rows, kBodies + 1);
        for (std::uint32_t k = 0; k < kBodies; ++k) {
            bodies[k]->SetConstraintAcceleration(target.GetBodyAccumulator(k));
        }
        immovable->SetConstraintAcceleration(target.GetBodyAccumulator(kBodies));
        std::uint32_t seed = 12345;
        const auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % 1000;
        };
        const JointRows view = target.GetRows(0);
        for (std::uint32_t row = 0; row < kRows; ++row) {
            const bool friction = row % 2 == 1;
            if (!friction) {
                view.records[row].body1 = bodies[next() % kShared];
                view.records[row].body2 = row % 10 == 0 ? immovable : bodies[next() % kShared];
            } else {
                view.records[row].body1 = view.records[row - 1].body1;
                view.records[row].body2 = view.records[row - 1].body2;
                view.records[row].SetFrictionLink(static_cast<std::int32_t>(row - 1));
                view.records[row].SetFrictionCoefficient(0.5f);
            }
            for (std::uint32_t k = 0; k < 6; ++k) {
                view.jacobian[6 * row + k] = static_cast<float>(next()) / 500.0f - 1.0f;
            }
            view.rightHandSides[row] = static_cast<float>(next()) / 10000.0f - 0.05f;
            view.mixing[row] = static_cast<float>(next() % 3) * 0.001f;
            view.lowerBounds[row] = 0.0f;
            view.upperBounds[row] = PhysicsEngine::GetPlusInfinity();
        }
        // Rows that read the multiplier of a row on other bodies: row 4 (late in the
        // sweep's waves, on row 2's bodies) that of row 46, which must stay last sweep's;
        // row 47 (early) that of row 41 (late), which must be this sweep's.
        for (const std::uint32_t row : {38u, 39u, 40u, 41u, 46u, 47u}) {
            const std::uint32_t pair = row < 46 ? kShared : kShared + 2;
            view.records[row].body1 = bodies[pair];
            view.records[row].body2 = bodies[pair + 1];
        }
        view.records[4].body1 = view.records[2].body1;
        view.records[4].body2 = view.records[2].body2;
        view.records[4].SetFrictionLink(46);
        view.records[4].SetFrictionCoefficient(0.5f);
        view.records[47].SetFrictionLink(41);
        view.rightHandSides[46] = 0.04f;
        if (withForeignRow) {
            view.records[kRows].body1 = foreign;
            view.records[kRows].body2 = immovable;
            view.jacobian[6 * kRows] = 1.0f;
            view.rightHandSides[kRows] = 0.01f;
            view.upperBounds[kRows] = PhysicsEngine::GetPlusInfinity();
        }
        target.Solve();
    }

    // The multipliers, bounds and accumulators of the 48 rows, bit for bit.
    static std::vector<std::uint32_t> ResultBits(ConstraintSolver& target)
    {
        std::vector<std::uint32_t> bits;
        for (std::uint32_t row = 0; row < kRows; ++row) {
            for (const float value : {target.GetMultiplier(row), target.GetLowerBound(row), target.GetUpperBound(row)}) {
                bits.push_back(std::bit_cast<std::uint32_t>(value));
            }
        }
        for (std::uint32_t k = 0; k < 3 * kBodies; ++k) {
            bits.push_back(std::bit_cast<std::uint32_t>(target.GetBodyAccumulator(0)[k]));
        }
        return bits;
    }

    std::vector<Core::SmartPointer<RigidBody>> bodies;
    const Core::SmartPointer<RigidBody> immovable = MakeBody(0.0f, 0.0f);
    float foreignAccumulator[3] = {};
    const Core::SmartPointer<RigidBody> foreign = MakeBody(1.0f, 1.0f);
};

// The sweeps may run rows that share no body in any order, but must give exactly what
// row order gives: the same system solved once with and once without a row that forces
// row order (on bodies of its own, so it changes nothing else) must agree to the last bit.
TEST_F(SolverSweeps, GiveRowOrderResultsToTheLastBit)
{
    ConstraintSolver inRowOrder;
    SolveSystem(inRowOrder, true, 4); // far from converged: every order shows
    SolveSystem(solver, false, 4);
    EXPECT_EQ(ResultBits(solver), ResultBits(inRowOrder));
}

// Replays and saved games need every build to compute what the first did: the results of
// 150 sweeps hash to what this system gave when the test was written, in either sweep
// order.
TEST_F(SolverSweeps, GiveTheRecordedResultsToTheLastBit)
{
    ConstraintSolver inRowOrder;
    SolveSystem(inRowOrder, true, 150);
    SolveSystem(solver, false, 150);
    for (ConstraintSolver* target : {&inRowOrder, &solver}) {
        std::uint64_t hash = 14695981039346656037ull; // FNV-1a
        for (const std::uint32_t bits : ResultBits(*target)) {
            hash = (hash ^ bits) * 1099511628211ull;
        }
        EXPECT_EQ(hash, 0xae8c0407d8002e08ull) << std::hex << hash;
    }
}
