#pragma once

#include "core/Core_SmartPointer.h"
#include "zorvex/Zorvex_StateMachine.h"

#include <cstdint>
#include <vector>

// The game's state machines written as tables: one row per state, in index order,
// with its callbacks (member functions of the owner T, or null) and its transitions
// in the order they are checked. Every state and transition of the game acts at
// once: minimum times and hold times are 0.

template <class T>
struct MachineTransitionRow {
    std::int32_t target = 0;
    typename Zorvex::Transition<T>::Condition condition = nullptr;
};

template <class T>
struct MachineStateRow {
    const char* name = "";
    typename Zorvex::State<T>::Action onEnter = nullptr;
    typename Zorvex::State<T>::Action onUpdate = nullptr;
    typename Zorvex::State<T>::Action onExit = nullptr;
    std::vector<MachineTransitionRow<T>> transitions;
};

template <class T>
using MachineRows = std::vector<MachineStateRow<T>>;

// The machine named `name` over the rows, starting in `initial`, owned by `owner`.
template <class T>
Core::SmartPointer<Zorvex::StateMachine<T>> BuildMachine(const char* name, const MachineRows<T>& rows,
                                                         std::int32_t initial, T* owner)
{
    typename Zorvex::StateMachine<T>::StateList states;
    for (const MachineStateRow<T>& row : rows) {
        Core::SmartPointer<Zorvex::State<T>> state(QEL_NEW Zorvex::State<T>(0.0f));
        state->name = row.name;
        state->SetOnEnter(row.onEnter);
        state->SetOnUpdate(row.onUpdate);
        state->SetOnExit(row.onExit);
        for (const MachineTransitionRow<T>& transition : row.transitions) {
            state->transitions.push_back({transition.target, transition.condition, 0.0f, 0.0f});
        }
        states.emplace_back(state.Get());
    }
    Core::SmartPointer<Zorvex::StateMachine<T>> machine(QEL_NEW Zorvex::StateMachine<T>(states, initial, 0.0f, owner));
    machine->name = name;
    return machine;
}
