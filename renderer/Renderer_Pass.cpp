/*
 * Keeps one state per dynamic class in a pass, finding a match by typeid; applies the states in
 * order and clones the list.
 */
#include "renderer/Renderer_Pass.h"

#include "renderer/Renderer_CloneList.h"
#include "renderer/Renderer_IRenderer.h"

#include <typeinfo>

namespace Renderer {

std::int32_t Pass::AddState(const Core::SmartPointer<State>& state)
{
    const State& added = *state;
    for (std::size_t index = 0; index < states_.size(); ++index) {
        const State& present = *states_[index];
        // typeid of the dereferenced objects compares dynamic classes, so a subclass counts as a
        // class apart from its base.
        if (typeid(present) == typeid(added)) {
            // The replacement takes the old slot, so the apply order stays that of the first add
            // of the class.
            states_[index] = state;
            return static_cast<std::int32_t>(index);
        }
    }
    states_.push_back(state);
    return static_cast<std::int32_t>(states_.size() - 1);
}

Core::SmartPointer<State> Pass::GetState(std::int32_t index) const
{
    // at throws std::out_of_range for an index that is too large; a negative index converts to a
    // huge size_t and throws too.
    return states_.at(static_cast<std::size_t>(index));
}

std::int32_t Pass::GetStateCount() const
{
    return static_cast<std::int32_t>(states_.size());
}

void Pass::Apply()
{
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    for (const Core::SmartPointer<State>& state : states_) {
        state->Apply(*renderer);
    }
}

Core::Object* Pass::Clone() const
{
    auto* copy = new (__FILE__, __LINE__) Pass();
    CloneList(copy->states_, states_);
    return copy;
}

} // namespace Renderer
