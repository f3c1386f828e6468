#include "PhysicsTestSupport.h"

#include "physics/Physics_ConstraintSolver.h"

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
