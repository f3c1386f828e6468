#pragma once

#include "core/Core_File.h"
#include "core/Core_SmartPointer.h"
#include "zorvex/Zorvex_StateMachine.h"

// Reads a machine's record from the stream into fresh, a machine built the way the
// saved one was (a record holds the machine's values, not its states). Fresh comes
// back when the stream read cleanly and every index it gave names a state; null
// otherwise, and the caller keeps the machine it has.
template <class T>
Core::SmartPointer<Zorvex::StateMachine<T>> ReadSavedMachine(Core::SmartPointer<Zorvex::StateMachine<T>> fresh,
                                                             Core::File& file)
{
    fresh->Load(file);
    if (file.HasError() || !fresh->HasValidIndices()) {
        return nullptr;
    }
    return fresh;
}
