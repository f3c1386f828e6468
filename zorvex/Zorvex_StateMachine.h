#pragma once

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

#include <cstdint>
#include <vector>

namespace Zorvex {

// State machines that drive an owner of class T: every action and condition is a
// member function of T taking the frame time dt in seconds. Machines are states
// themselves, so they nest. The owner updates its machine once per frame.
//
// Indices (transition targets, current, pending, initial) are trusted: builders
// make valid ones.

template <class T>
struct Transition {
    using Condition = bool (T::*)(float);

    std::int32_t target = 0;    // index of the state to switch to, in the owning machine
    Condition condition = nullptr;
    float holdTime = 0.0f;      // seconds the condition must hold without a break
    float heldTime = 0.0f;      // seconds it has held so far
};

template <class T>
class StateBase : public Core::Object {
public:
    using Action = void (T::*)(float);

    explicit StateBase(float minimumTimeInState) : minimumTimeInState(minimumTimeInState) {}
    StateBase(const StateBase& source) = default;

    // Per transition, with no count: int32 target, float hold time, float held time;
    // then the name and the float minimum time. Conditions and actions are code.
    void Save(Core::File& file) override
    {
        for (const Transition<T>& transition : transitions) {
            file << transition.target << transition.holdTime << transition.heldTime;
        }
        file << name << minimumTimeInState;
    }
    // Into the transitions the state already has: it must be built as it was saved.
    void Load(Core::File& file) override
    {
        for (Transition<T>& transition : transitions) {
            file >> transition.target >> transition.holdTime >> transition.heldTime;
        }
        file >> name >> minimumTimeInState;
    }

    void SetOnEnter(Action action) { onEnter = action; }
    void SetOnExit(Action action) { onExit = action; }
    virtual StateBase* CloneState() const = 0;
    // Every hold starts again.
    virtual void Reset(T* owner, float dt)
    {
        for (Transition<T>& transition : transitions) {
            transition.heldTime = 0.0f;
        }
    }
    virtual void Update(T* owner, float dt) = 0;
    virtual void Enter(T* owner, float dt) { Run(owner, onEnter, dt); }
    virtual void Exit(T* owner, float dt) { Run(owner, onExit, dt); }
    // The target of the first transition, in list order, whose condition has held
    // for its hold time (the state is then reset); -1 when none fires. A false
    // condition restarts its hold.
    virtual std::int32_t CheckTransitions(T* owner, float dt)
    {
        for (Transition<T>& transition : transitions) {
            if (!(owner->*transition.condition)(dt)) {
                transition.heldTime = 0.0f;
                continue;
            }
            transition.heldTime += dt;
            if (transition.holdTime <= transition.heldTime) {
                transition.heldTime = 0.0f;
                Reset(owner, dt);
                return transition.target;
            }
        }
        return -1;
    }

    std::vector<Transition<T>> transitions;
    Core::String name;
    Action onEnter = nullptr;
    Action onExit = nullptr;
    float minimumTimeInState;

protected:
    static void Run(T* owner, Action action, float dt)
    {
        if (action != nullptr) {
            (owner->*action)(dt);
        }
    }
};

// A leaf state with a per-frame action.
template <class T>
class State : public StateBase<T> {
public:
    using Action = typename StateBase<T>::Action;

    explicit State(float minimumTimeInState) : StateBase<T>(minimumTimeInState) {}
    State(const State& source) = default;

    StateBase<T>* CloneState() const override { return QEL_NEW State(*this); }
    void SetOnUpdate(Action action) { onUpdate = action; }
    void Update(T* owner, float dt) override { StateBase<T>::Run(owner, onUpdate, dt); }

    Action onUpdate = nullptr;
};

template <class T>
class StateMachine : public StateBase<T> {
public:
    using StateList = std::vector<Core::SmartPointer<StateBase<T>>>;

    StateMachine(const StateList& states, std::int32_t initial, float minimumTimeInState, T* owner)
        : StateBase<T>(minimumTimeInState), states_(states), current_(initial), initial_(initial), owner_(owner)
    {
    }

    // A deep copy: nested machines are copied too. The copy keeps the source's owner
    // until SetOwner.
    StateMachine(const StateMachine& source)
        : StateBase<T>(source),
          timeInState_(source.timeInState_),
          current_(source.current_),
          pending_(source.pending_),
          initial_(source.initial_),
          starting_(source.starting_),
          owner_(source.owner_)
    {
        for (const Core::SmartPointer<StateBase<T>>& state : source.states_) {
            states_.emplace_back(state->CloneState());
        }
    }

    // Each state's record in order, with no count, then float time in state, int32
    // current, pending and initial, and the starting flag.
    void Save(Core::File& file) override
    {
        for (const Core::SmartPointer<StateBase<T>>& state : states_) {
            state->Save(file);
        }
        file << timeInState_ << current_ << pending_ << initial_ << starting_;
    }
    void Load(Core::File& file) override
    {
        for (const Core::SmartPointer<StateBase<T>>& state : states_) {
            state->Load(file);
        }
        file >> timeInState_ >> current_ >> pending_ >> initial_ >> starting_;
    }

    StateBase<T>* CloneState() const override { return QEL_NEW StateMachine(*this); }

    // Back to the initial state, entered at the next update; no action runs now.
    void Reset(T* owner, float dt) override
    {
        timeInState_ = 0.0f;
        current_ = initial_;
        starting_ = true;
        pending_ = -1;
        for (const Core::SmartPointer<StateBase<T>>& state : states_) {
            state->Reset(owner, dt);
        }
    }

    // One machine step: the state entered in a frame is also updated in it, and a
    // state's transitions are tested once its minimum time has passed.
    void Update(T* owner, float dt) override
    {
        if (starting_) {
            timeInState_ = 0.0f;
            starting_ = false;
            CurrentState()->Enter(owner, dt);
        } else if (pending_ == -1) {
            timeInState_ += dt;
            if (CurrentState()->minimumTimeInState <= timeInState_) {
                const std::int32_t target = CurrentState()->CheckTransitions(owner, dt);
                if (target != -1) {
                    SwitchTo(owner, target, dt);
                }
            }
        } else {
            SwitchTo(owner, pending_, dt);
            pending_ = -1;
        }
        CurrentState()->Update(owner, dt);
    }

    // Leaving a machine starts it over.
    void Exit(T* owner, float dt) override
    {
        StateBase<T>::Exit(owner, dt);
        Reset(owner, dt);
    }

    // With the stored owner; nothing without one.
    void Update(float dt)
    {
        if (owner_ != nullptr) {
            Update(owner_, dt);
        }
    }
    void Reset(float dt)
    {
        if (owner_ != nullptr) {
            Reset(owner_, dt);
        }
    }

    // The owner of this machine and of every machine nested in it.
    void SetOwner(T* owner)
    {
        owner_ = owner;
        for (const Core::SmartPointer<StateBase<T>>& state : states_) {
            if (auto* machine = dynamic_cast<StateMachine*>(state.Get())) {
                machine->SetOwner(owner);
            }
        }
    }
    T* GetOwner() const { return owner_; }

    // Whether every index (current, initial, pending unless -1, every transition's
    // target) names a state, in this machine and in the machines nested in it. Load
    // reads indices as they come: a machine read from outside bytes must pass this
    // before it is updated.
    bool HasValidIndices() const
    {
        const auto names = [this](std::int32_t index) {
            return index >= 0 && static_cast<std::size_t>(index) < states_.size();
        };
        if (!names(current_) || !names(initial_) || (pending_ != -1 && !names(pending_))) {
            return false;
        }
        for (const Core::SmartPointer<StateBase<T>>& state : states_) {
            for (const Transition<T>& transition : state->transitions) {
                if (!names(transition.target)) {
                    return false;
                }
            }
            const auto* machine = dynamic_cast<const StateMachine*>(state.Get());
            if (machine != nullptr && !machine->HasValidIndices()) {
                return false;
            }
        }
        return true;
    }

    // Switched to at the next update.
    void SetPending(std::int32_t index) { pending_ = index; }
    std::int32_t GetCurrent() const { return current_; }
    float GetTimeInState() const { return timeInState_; }
    const StateList& GetStates() const { return states_; }

private:
    StateBase<T>* CurrentState() const { return states_[static_cast<std::size_t>(current_)].Get(); }

    void SwitchTo(T* owner, std::int32_t target, float dt)
    {
        timeInState_ = 0.0f;
        CurrentState()->Exit(owner, dt);
        current_ = target;
        CurrentState()->Enter(owner, dt);
    }

    StateList states_;
    float timeInState_ = 0.0f;
    std::int32_t current_;
    std::int32_t pending_ = -1;
    std::int32_t initial_;
    bool starting_ = true;
    T* owner_;
};

} // namespace Zorvex
