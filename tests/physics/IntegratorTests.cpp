/*
 * Checks the Euler, Heun and fourth-order Runge-Kutta solvers against single steps worked out by
 * hand. It also covers time bookkeeping, byte-exact save and load, the saved byte layout and a
 * stream whose vector count is damaged. Make builds a solver from a kind number, a derivative
 * function and a starting state. The two derivative functions give y' = y and a fixed slope, so
 * every expected value can be traced through one step.
 */
#include "PhysicsTestSupport.h"

#include "physics/Physics_ODESolverEuler.h"
#include "physics/Physics_ODESolverHeun.h"
#include "physics/Physics_ODESolverRungeKuttaN4.h"

#include <memory>

using namespace Physics2D;

namespace {

// Copies the state into the derivative, so this is y' = y. One Euler step of 0.1 from 1 gives 1 +
// 0.1 * 1 = 1.1.
void Exponential(float, const std::vector<float>& state, std::vector<float>& derivative, RigidBody*)
{
    derivative = state;
}

// Ignores time and state and always returns the same three slopes, so a step from zero adds dt
// times the slopes, scaled by the method's total weight.
void ConstantSlope(float, const std::vector<float>&, std::vector<float>& derivative, RigidBody*)
{
    derivative = {1.0f, -2.0f, 3.0f};
}

// Kind 1 builds Heun, kind 2 builds Runge-Kutta, and any other value builds Euler. The body
// pointer passed is null, so the derivative functions used with these solvers must not touch it.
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

// The Runge-Kutta results match stage weights of 0.166667f rather than exactly 1/6. For a constant
// slope, the 1 + 2 + 2 + 1 stage weights then sum to 6 * 0.166667f, slightly above 1.
constexpr double kRungeKuttaWeight = 6.0 * 0.166667f; // 1.000002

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
    // The Runge-Kutta result lies above the value an exact 1/6 weight would give, which shows the
    // weight in use is the float 0.166667.
    EXPECT_GT(rungeKutta->GetState()[0], static_cast<float>(1.0 + stageSum * 0.1 / 6.0));
}

TEST(Integrators, ConstantDerivativeAddsStepTimesSlope)
{
    // From a zero state, so that Runge-Kutta's extra 2e-6 of dt * c is not lost in
    // the rounding of the state.
    const double factors[] = {1.0, 1.0, kRungeKuttaWeight};
    const float slope[] = {1.0f, -2.0f, 3.0f};
    for (int kind = 0; kind < 3; ++kind) {
        auto solver = Make(kind, &ConstantSlope, {0.0f, 0.0f, 0.0f});
        solver->Step(0.1f);
        for (int i = 0; i < 3; ++i) {
            // For Runge-Kutta, element 2 expects 1.000002 * 0.1 * 3, about 0.3000006. The relative
            // tolerance of 1e-7 is tight enough to tell this apart from Euler's 0.3.
            const double expected = factors[kind] * 0.1f * slope[i];
            EXPECT_NEAR(solver->GetState()[i], expected, 1e-7 * std::fabs(expected))
                << "kind " << kind << " element " << i;
        }
    }
    auto euler = Make(0, &ConstantSlope, {0.0f, 0.0f, 0.0f});
    auto rungeKutta = Make(2, &ConstantSlope, {0.0f, 0.0f, 0.0f});
    euler->Step(0.1f);
    rungeKutta->Step(0.1f);
    EXPECT_GT(rungeKutta->GetState()[2], euler->GetState()[2]);
}

TEST(Integrators, TimeGrowsByEveryStepIncludingZero)
{
    for (int kind = 0; kind < 3; ++kind) {
        auto solver = Make(kind, &ConstantSlope, {0.0f, 0.0f, 0.0f});
        solver->Step(0.25f);
        solver->Step(0.0f);
        solver->Step(0.5f);
        // A zero step still runs, and the time adds to 0.25 + 0 + 0.5 = 0.75, which is exact in
        // float.
        EXPECT_EQ(solver->GetTime(), 0.75f) << "kind " << kind;
    }
}

TEST(Integrators, SavedSolverContinuesWhereItStopped)
{
    for (int kind = 0; kind < 3; ++kind) {
        auto original = Make(kind, &Exponential, {1.0f, 2.0f, 3.0f});
        original->Step(0.1f);
        // The round trip happens after one step, so the saved form carries a state and time that
        // are not the initial ones. The copy is given the derivative function before it steps.
        auto copy = PhysicsTest::ExpectByteExactRoundTrip(*original);
        ASSERT_TRUE(copy);
        EXPECT_TRUE(copy->HasStateSize(3));
        copy->SetDerivativeFunction(&Exponential);
        original->Step(0.1f);
        copy->Step(0.1f);
        // Exact equality holds because both solvers start from identical bytes and run the same
        // arithmetic.
        EXPECT_EQ(copy->GetState(), original->GetState());
        EXPECT_EQ(copy->GetTime(), original->GetTime());
    }
}

TEST(Integrators, SavedFormIsStateOutputTimeThenTheMethodsVectors)
{
    // Heun on y' = y from (1, 2, 3) over 0.1: the predictor holds the slope at the
    // predicted point, which for this function is that point.
    auto heun = Make(1, &Exponential, {1.0f, 2.0f, 3.0f});
    heun->Step(0.1f);
    Core::MemoryFile file;
    heun->Save(file);
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    // Reads an int32 count and then that many floats. A negative count gives an empty vector
    // instead of a huge size.
    const auto readVector = [&reader] {
        std::int32_t count = 0;
        reader >> count;
        std::vector<float> values(static_cast<std::size_t>(std::max(count, 0)));
        for (float& value : values) {
            reader >> value;
        }
        return values;
    };
    const std::vector<float> state = readVector();
    const std::vector<float> output = readVector();
    float time = 0.0f;
    reader >> time;
    const std::vector<float> predictor = readVector();
    ASSERT_EQ(state.size(), 3u);
    // Heun gives 1 + 0.1 * (1 + 1.1) / 2 = 1.105 for element 0, and three times that, 3.315, for
    // element 2.
    EXPECT_CLOSE(state[0], 1.105f);
    EXPECT_CLOSE(state[2], 3.315f);
    EXPECT_EQ(output, state);
    EXPECT_EQ(time, 0.1f);
    ASSERT_EQ(predictor.size(), 3u);
    // The Euler predictor point is 1 + 0.1 * 1 = 1.1 for element 0 and 3.3 for element 2.
    EXPECT_CLOSE(predictor[0], 1.1f);
    EXPECT_CLOSE(predictor[2], 3.3f);
    // Nothing follows the predictor, so Heun's saved form is exactly state, output, time and
    // predictor.
    EXPECT_EQ(reader.GetRemaining(), 0u);

    // Runge-Kutta writes its four stage vectors after the time.
    auto rungeKutta = Make(2, &Exponential, {1.0f, 2.0f, 3.0f});
    Core::MemoryFile rungeKuttaFile;
    rungeKutta->Save(rungeKuttaFile);
    // Six vectors (state, output and four stages), each a 4-byte count plus three 4-byte floats,
    // plus a 4-byte time: 6 * 16 + 4 = 100 bytes, written even before any step.
    EXPECT_EQ(rungeKuttaFile.GetSize(), 6u * (4 + 3 * 4) + 4);
}

TEST(Integrators, DamagedVectorCountLeavesTheSolverEmptyAndTheStreamFailed)
{
    Core::MemoryFile file;
    // The count claims a million floats while only one float follows.
    file << std::int32_t{1000000} << 1.0f;
    Core::MemoryFile reader(file.GetData(), file.GetSize());
    ODESolverHeun solver;
    solver.Load(reader);
    EXPECT_TRUE(reader.HasError());
    // After the failed load the solver reports an empty state rather than a partly read one.
    EXPECT_FALSE(solver.HasStateSize(3));
    EXPECT_TRUE(solver.HasStateSize(0));
}
