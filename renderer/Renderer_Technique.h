#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "renderer/Renderer_Pass.h"
#include "renderer/Renderer_State.h"

#include <cstdint>
#include <vector>

namespace Renderer {

// The passes of an effect and the restore list that undoes them: one state per state
// class any pass sets, filled from the renderer before a draw and applied after it.
class Technique : public Core::Object {
public:
    void AddPass(const Core::SmartPointer<Pass>& pass);
    Core::SmartPointer<Pass> GetPass(std::int32_t index) const;
    std::int32_t GetPassCount() const;

    // Adds a reset clone of the first state of every class the passes hold and that
    // the restore list does not hold yet. Called once the last pass was added.
    void BuildRestoreStates();
    // Fills the restore list with the current renderer's values.
    void RetrieveRestoreStates();
    // Applies the restore list to the current renderer.
    void ApplyRestoreStates();

    std::int32_t GetRestoreStateCount() const;
    Core::SmartPointer<State> GetRestoreState(std::int32_t index) const;

    Core::Object* Clone() const override;

private:
    std::vector<Core::SmartPointer<Pass>> passes_;
    std::vector<Core::SmartPointer<State>> restoreStates_;
};

} // namespace Renderer
