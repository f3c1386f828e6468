#pragma once

#include "core/Core_Object.h"

#include <cstdint>

namespace Renderer {

class IRenderer;

// One group of fixed-function settings (blending, depth test, one texture unit, ...).
// Apply hands the state to the renderer's setter of its class, Retrieve fills it
// from the renderer's current state of that class, Reset puts the class defaults back.
class State : public Core::Object {
public:
    Core::Object* Clone() const override;

    virtual void Apply(IRenderer& renderer);
    virtual void Retrieve(IRenderer& renderer);
    virtual void Reset();

    std::int32_t GetTag() const { return tag_; }
    void SetTag(std::int32_t tag) { tag_ = tag; }

private:
    // Carried along by Clone and cleared by the base Reset; the engine gives it no meaning.
    std::int32_t tag_ = 0;
};

// The shared part of every concrete state class: Clone copies every field and
// AssignValues copies the fields of another state of the class, keeping this object's
// tag. Reset runs Derived::ResetValues, which restores the default-constructed values
// unless the class declares its own.
template <class Derived, class Base = State>
class CopyableState : public Base {
public:
    Core::Object* Clone() const override { return new (__FILE__, __LINE__) Derived(Self()); }
    void Reset() override { Self().ResetValues(); }

    void AssignValues(const Derived& source)
    {
        const std::int32_t tag = this->GetTag();
        Self() = source;
        this->SetTag(tag);
    }
    void ResetValues() { AssignValues(Derived()); }

protected:
    const Derived& Self() const { return static_cast<const Derived&>(*this); }
    Derived& Self() { return static_cast<Derived&>(*this); }
};

// A state class whose renderer operations take the state itself: Derived names them
// as the static members kSet and kGet.
template <class Derived, class Base = State>
class StateOf : public CopyableState<Derived, Base> {
public:
    void Apply(IRenderer& renderer) override { (renderer.*Derived::kSet)(this->Self()); }
    void Retrieve(IRenderer& renderer) override { (renderer.*Derived::kGet)(this->Self()); }
};

} // namespace Renderer
