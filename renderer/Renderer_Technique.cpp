/*
 * Keeps a technique's passes in order and builds a restore list from them. BuildRestoreStates
 * clones every state of every pass, sorts the clones by dynamic class and keeps only the first
 * clone of each class. RetrieveRestoreStates reads the values of GetRenderer into that list, and
 * ApplyRestoreStates writes them back. Clone copies both lists through CloneList.
 */
#include "renderer/Renderer_Technique.h"

#include "renderer/Renderer_CloneList.h"
#include "renderer/Renderer_IRenderer.h"

#include <algorithm>
#include <typeindex>
#include <typeinfo>

namespace Renderer {

namespace {

// Gives the dynamic class of the state pointed to, which is the key that groups restore states.
std::type_index ClassOf(const Core::SmartPointer<State>& state)
{
    const State& object = *state;
    return std::type_index(typeid(object));
}

} // namespace

void Technique::AddPass(const Core::SmartPointer<Pass>& pass)
{
    passes_.push_back(pass);
}

Core::SmartPointer<Pass> Technique::GetPass(std::int32_t index) const
{
    return passes_.at(static_cast<std::size_t>(index));
}

std::int32_t Technique::GetPassCount() const
{
    return static_cast<std::int32_t>(passes_.size());
}

void Technique::BuildRestoreStates()
{
    for (const Core::SmartPointer<Pass>& pass : passes_) {
        for (std::int32_t index = 0; index < pass->GetStateCount(); ++index) {
            // Clone returns a Core::Object*, so the result is cast back to State.
            Core::SmartPointer<State> restore(static_cast<State*>(pass->GetState(index)->Clone()));
            restore->Reset();
            restoreStates_.push_back(restore);
        }
    }
    // stable_sort keeps the states of one class in list order, so unique below keeps the earliest
    // of them: states already in the list come first, then those of earlier passes. Example: pass
    // 0 sets blend state A and pass 1 sets blend state B. Their clones end up next to each other
    // and B's clone is dropped.
    std::stable_sort(restoreStates_.begin(), restoreStates_.end(),
                     [](const auto& a, const auto& b) { return ClassOf(a) < ClassOf(b); });
    const auto sameClass = [](const auto& a, const auto& b) { return ClassOf(a) == ClassOf(b); };
    restoreStates_.erase(std::unique(restoreStates_.begin(), restoreStates_.end(), sameClass),
                         restoreStates_.end());
}

void Technique::RetrieveRestoreStates()
{
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    for (const Core::SmartPointer<State>& state : restoreStates_) {
        state->Retrieve(*renderer);
    }
}

void Technique::ApplyRestoreStates()
{
    Core::SmartPointer<IRenderer> renderer = GetRenderer();
    for (const Core::SmartPointer<State>& state : restoreStates_) {
        state->Apply(*renderer);
    }
}

std::int32_t Technique::GetRestoreStateCount() const
{
    return static_cast<std::int32_t>(restoreStates_.size());
}

Core::SmartPointer<State> Technique::GetRestoreState(std::int32_t index) const
{
    return restoreStates_.at(static_cast<std::size_t>(index));
}

Core::Object* Technique::Clone() const
{
    auto* copy = new (__FILE__, __LINE__) Technique();
    CloneList(copy->passes_, passes_);
    CloneList(copy->restoreStates_, restoreStates_);
    return copy;
}

} // namespace Renderer
