#include "PhysicsTestSupport.h"

#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include <memory>

using namespace Physics2D;

namespace {

void Exponential(float, const std::vector<float>& state, std::vector<float>& derivative, RigidBody*)
{
    derivative = state;
}

void ConstantSlope(float, const std::vector<float>&, std::vector<float>& derivative, RigidBody*)
{
    derivative = {1.0f, -2.0f, 3.0f};
}

Core::SmartPointer<ODESolver> Make(int kind, ODESolver::DerivativeFunction derivative, std::vector<float> state)
{
    switch (kind) {
    case 1:
        return new (__FILE__, __LINE__) ODESolverHeun(derivative, state, nullptr);
    case 2:
        return new (__FILE__, __LINE__) ODESolverRungeKuttaN4(derivative, state, nullptr);
    default:
        return new (__FILE__, __LINE__) ODESolverEuler(derivative, state, nullptr);
    }
}

constexpr double RungeKuttaWeight = 6.0 * 0.166667f; // 1.000002

} // namespace

TEST(Integrators, ExponentialGrowthOverOneStep)
{
    // Stages of y' = y from 1 over 0.1: 1, 1.05, 1.0525, 1.10525.
    const double stageSum = 1.0 + 2 * 1.05 + 2 * 1.0525 + 1.10525;
    const struct {
        int kind;
        double expected;
    } cases[] = {{0, 1.1}, {1, 1.105}, {2, 1.0 + stageSum * 0.1 * 0.166667f}};
    for (const auto& c : cases) {
        auto solver = Make(c.kind, &Exponential, {1.0f});
        solver->Step(0.1f);
        EXPECT_CLOSE(solver->GetState()[0], c.expected) << "kind " << c.kind;
    }
    auto rungeKutta = Make(2, &Exponential, {1.0f});
    rungeKutta->Step(0.1f);
    EXPECT_GT(rungeKutta->GetState()[0], static_cast<float>(1.0 + stageSum * 0.1 / 6.0));
}

TEST(Integrators, ConstantDerivativeAddsStepTimesSlope)
{
    const double factors[] = {1.0, 1.0, RungeKuttaWeight};
    const float slope[] = {1.0f, -2.0f, 3.0f};
    for (int kind = 0; kind < 3; ++kind) {
        auto solver = Make(kind, &ConstantSlope, {10.0f, 20.0f, 30.0f});
        solver->Step(0.1f);
        for (int i = 0; i < 3; ++i) {
            EXPECT_CLOSE(solver->GetState()[i] - 10.0f * (i + 1), factors[kind] * 0.1 * slope[i])
                << "kind " << kind << " element " << i;
        }
    }
}

TEST(Integrators, TimeGrowsByEveryStepIncludingZero)
{
    for (int kind = 0; kind < 3; ++kind) {
        auto solver = Make(kind, &ConstantSlope, {0.0f, 0.0f, 0.0f});
        solver->Step(0.25f);
        solver->Step(0.0f);
        solver->Step(0.5f);
        EXPECT_EQ(solver->GetTime(), 0.75f) << "kind " << kind;
    }
}

TEST(Integrators, SavedSolverContinuesWhereItStopped)
{
    for (int kind = 0; kind < 3; ++kind) {
        auto original = Make(kind, &Exponential, {1.0f, 2.0f, 3.0f});
        original->Step(0.1f);
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*original);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->HasStateSize(3));
        copy->SetDerivativeFunction(&Exponential);
        original->Step(0.1f);
        copy->Step(0.1f);
        EXPECT_EQ(copy->GetState(), original->GetState());
        EXPECT_EQ(copy->GetTime(), original->GetTime());
    }
}

TEST(Integrators, DamagedVectorCountLeavesTheSolverEmptyAndTheStreamFailed)
{
    Core::MemoryFile file;
    file << std::int32_t{1000000} << 1.0f;
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    ODESolverHeun solver;
    solver.Load(reader);
    EXPECT_TRUE(reader.HasError());
    EXPECT_FALSE(solver.HasStateSize(3));
    EXPECT_TRUE(solver.HasStateSize(0));
}
