/*
 * Tests a state machine that is generic over an owner type. States call owner member functions on
 * enter, update and exit. Each state's ordered transitions test owner conditions, which may have
 * to hold for a time and which are checked only after a minimum time in the state. The Owner
 * records its actions in `trace`, which the tests compare, and its two flags drive the conditions.
 * The tests also cover reset, a machine nested as a state of another, saving and loading, and deep
 * copies that take a new owner.
 */
#include "zorvex/Zorvex_StateMachine.h"

#include "core/Core_MemoryFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZorvexTests {
namespace {

// An owner whose conditions the tests set and whose actions leave a trace.
class Owner {
public:
    // Conditions ignore the frame time and return the flags the tests set.
    bool First(float) { return firstTrue; }
    bool Second(float) { return secondTrue; }
    void EnterA(float) { trace.push_back("enter A"); }
    void UpdateA(float) { trace.push_back("update A"); }
    void ExitA(float) { trace.push_back("exit A"); }
    void EnterB(float) { trace.push_back("enter B"); }
    void UpdateB(float) { trace.push_back("update B"); }
    void UpdateC(float) { trace.push_back("update C"); }

    bool firstTrue = false;
    bool secondTrue = false;
    std::vector<std::string> trace;
};

using State = Zorvex::State<Owner>;
using Machine = Zorvex::StateMachine<Owner>;
using Transition = Zorvex::Transition<Owner>;

// Fills only target, condition and hold time; heldTime keeps its default until a state counts time
// into it.
Transition MakeTransition(std::int32_t target, bool (Owner::*condition)(float), float holdTime)
{
    Transition transition;
    transition.target = target;
    transition.condition = condition;
    transition.holdTime = holdTime;
    return transition;
}

// State A (index 0) goes to B (1) on First and to C (2) on Second; B and C are final.
class StateMachineTests : public ::testing::Test {
protected:
    // Each call makes fresh states, so two built machines share nothing. holdTime applies only to
    // A's First transition, and minimumTime applies only to A.
    Core::SmartPointer<Machine> Build(float holdTime = 0.0f, float minimumTime = 0.0f)
    {
        Core::SmartPointer<State> a(QEL_NEW State(minimumTime));
        a->name = "A";
        a->SetOnEnter(&Owner::EnterA);
        a->SetOnUpdate(&Owner::UpdateA);
        a->SetOnExit(&Owner::ExitA);
        a->transitions.push_back(MakeTransition(1, &Owner::First, holdTime));
        // First is pushed before Second, and this order is why the earlier transition wins when
        // both are true.
        a->transitions.push_back(MakeTransition(2, &Owner::Second, 0.0f));
        Core::SmartPointer<State> b(QEL_NEW State(0.0f));
        b->SetOnEnter(&Owner::EnterB);
        b->SetOnUpdate(&Owner::UpdateB);
        Core::SmartPointer<State> c(QEL_NEW State(0.0f));
        c->SetOnUpdate(&Owner::UpdateC);
        // Starts in state 0 and calls the fixture's `owner`, whose flags the tests then change.
        return QEL_NEW Machine({a, b, c}, 0, 0.0f, &owner);
    }

    Owner owner;
};

TEST_F(StateMachineTests, TheFirstUpdateEntersAndUpdatesTheInitialState)
{
    Core::SmartPointer<Machine> machine = Build();
    machine->Update(0.1f);
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter A", "update A"}));
}

TEST_F(StateMachineTests, ATransitionRunsExitEnterAndUpdateInItsFrame)
{
    Core::SmartPointer<Machine> machine = Build();
    machine->Update(0.1f);
    owner.trace.clear();
    owner.firstTrue = true;
    machine->Update(0.1f);
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"exit A", "enter B", "update B"}));
    EXPECT_EQ(machine->GetCurrent(), 1);
}

TEST_F(StateMachineTests, AHoldNeedsThatManyConsecutiveTrueChecks)
{
    // A hold of 0.5 s at 1/60 s a check needs 30 true checks. The 28 true checks below fall short,
    // and after the false check all 30 must come again.
    Core::SmartPointer<Machine> machine = Build(0.5f);
    const float dt = 1.0f / 60.0f;
    // This update only enters A, before the condition turns true.
    machine->Update(dt);
    owner.firstTrue = true;
    for (int check = 1; check < 29; ++check) {
        machine->Update(dt);
    }
    // A false check starts the count again.
    owner.firstTrue = false;
    machine->Update(dt);
    owner.firstTrue = true;
    int checks = 0;
    while (machine->GetCurrent() == 0 && checks < 100) {
        machine->Update(dt);
        ++checks;
    }
    EXPECT_EQ(checks, 30);
}

TEST_F(StateMachineTests, TransitionsWaitForTheMinimumTimeInState)
{
    // After the entering update, three updates of 0.25 s leave A short of the 1 s minimum, and the
    // fourth lets First move it to B.
    Core::SmartPointer<Machine> machine = Build(0.0f, 1.0f);
    owner.firstTrue = true;
    machine->Update(0.25f);
    for (int update = 1; update <= 3; ++update) {
        machine->Update(0.25f);
        EXPECT_EQ(machine->GetCurrent(), 0) << "update " << update;
    }
    machine->Update(0.25f);
    EXPECT_EQ(machine->GetCurrent(), 1);
}

TEST_F(StateMachineTests, TheEarlierOfTwoTrueTransitionsWins)
{
    Core::SmartPointer<Machine> machine = Build();
    machine->Update(0.1f);
    owner.firstTrue = true;
    owner.secondTrue = true;
    machine->Update(0.1f);
    EXPECT_EQ(machine->GetCurrent(), 1);
}

TEST_F(StateMachineTests, ResetRunsNoActionAndTheNextUpdateEntersTheInitialState)
{
    Core::SmartPointer<Machine> machine = Build();
    machine->Update(0.1f);
    owner.firstTrue = true;
    machine->Update(0.1f);
    owner.trace.clear();
    // Reset runs no exit action of B, and no enter action either.
    machine->Reset(0.1f);
    EXPECT_TRUE(owner.trace.empty());
    owner.firstTrue = false;
    machine->Update(0.1f);
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter A", "update A"}));
}

TEST_F(StateMachineTests, ANestedMachineEnteredAgainStartsAtItsInitialState)
{
    // The outer machine: state 0 is the nested machine, state 1 a plain state; the
    // nested machine leaves on Second and the plain state comes back on First.
    Core::SmartPointer<Machine> inner = Build();
    // The nested machine, as a state of the outer one, gets a transition of its own: to the outer
    // state 1 on Second.
    inner->transitions.push_back(MakeTransition(1, &Owner::Second, 0.0f));
    Core::SmartPointer<State> back(QEL_NEW State(0.0f));
    back->transitions.push_back(MakeTransition(0, &Owner::First, 0.0f));
    Core::SmartPointer<Machine> outer(QEL_NEW Machine({inner, back}, 0, 0.0f, &owner));

    outer->Update(0.1f);
    owner.firstTrue = true;
    // Only the inner machine moves here: A goes to B on First, and the outer state 0 has no
    // transition on First.
    outer->Update(0.1f);
    EXPECT_EQ(inner->GetCurrent(), 1) << "the inner machine went on to B";
    owner.firstTrue = false;
    owner.secondTrue = true;
    // Second takes the outer machine from the nested machine to `back`, leaving the inner one in
    // B.
    outer->Update(0.1f);
    EXPECT_EQ(outer->GetCurrent(), 1);
    owner.secondTrue = false;
    owner.firstTrue = true;
    owner.trace.clear();
    // `back` has no actions, so the whole trace comes from the inner machine, which starts again
    // at A.
    outer->Update(0.1f);
    EXPECT_EQ(outer->GetCurrent(), 0);
    EXPECT_EQ(owner.trace, (std::vector<std::string>{"enter A", "update A"}));
}

TEST_F(StateMachineTests, AStateSavesItsTransitionsNameAndMinimumTime)
{
    State state(0.75f);
    state.name = "go";
    state.transitions.push_back(MakeTransition(3, &Owner::First, 0.5f));
    state.transitions[0].heldTime = 0.25f;
    Core::MemoryFile file;
    state.Save(file);
    EXPECT_EQ(file.GetSize(), 12u + 4 + 2 + 4);

    State loaded(0.0f);
    // The loaded state is given one transition first, for Load to fill with the saved target and
    // times.
    loaded.transitions.push_back(MakeTransition(0, &Owner::First, 0.0f));
    loaded.Load(file);
    EXPECT_EQ(loaded.transitions[0].target, 3);
    EXPECT_FLOAT_EQ(loaded.transitions[0].holdTime, 0.5f);
    EXPECT_FLOAT_EQ(loaded.transitions[0].heldTime, 0.25f);
    EXPECT_EQ(loaded.name, Core::String("go"));
    EXPECT_FLOAT_EQ(loaded.minimumTimeInState, 0.75f);
}

TEST_F(StateMachineTests, AMachineCopyIsDeepAndTakesItsNewOwner)
{
    Core::SmartPointer<Machine> machine = Build();
    machine->Update(0.1f);
    // CloneState returns a base pointer; the cast holds because a Machine was cloned.
    Core::SmartPointer<Machine> copy(static_cast<Machine*>(machine->CloneState()));
    EXPECT_NE(copy->GetStates()[0].Get(), machine->GetStates()[0].Get());
    EXPECT_EQ(copy->GetOwner(), &owner);
    Owner other;
    // Only the copy moves to the new owner, whose flag moves it to B. The original, still on
    // `owner`, stays in A.
    copy->SetOwner(&other);
    other.firstTrue = true;
    copy->Update(0.1f);
    EXPECT_EQ(copy->GetCurrent(), 1);
    EXPECT_EQ(machine->GetCurrent(), 0);

    Core::MemoryFile file;
    copy->Save(file);
    // A freshly built machine has the same three states for Load to fill.
    Core::SmartPointer<Machine> loaded = Build();
    loaded->Load(file);
    EXPECT_FALSE(file.HasError());
    // The load read every saved byte and set the current state to the copy's B.
    EXPECT_EQ(file.GetRemaining(), 0u);
    EXPECT_EQ(loaded->GetCurrent(), 1);
}

} // namespace
} // namespace ZorvexTests
