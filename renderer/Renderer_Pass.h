#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_State.h"

#include <cstdint>
#include <vector>

namespace Renderer {

// The render states one draw sets, at most one of each state class, in the order added.
class Pass : public Core::Object {
public:
    // Replaces the state of the same class when the pass has one, else appends;
    // returns the index the state now has.
    std::int32_t AddState(const Core::SmartPointer<State>& state);
    Core::SmartPointer<State> GetState(std::int32_t index) const;
    std::int32_t GetStateCount() const;

    // Applies every state to the current renderer, in order.
    void Apply();

    Core::Object* Clone() const override;

private:
    std::vector<Core::SmartPointer<State>> states_;
};

} // namespace Renderer
