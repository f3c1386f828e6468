#pragma once

#include "engine/Engine_Circle.h"
#include "zorvex/Zorvex_GameObject.h"

namespace Zorvex {

// A game object drawn as a circle outline (chords every 5 degrees) about its
// position, in its opacity and modulation colour.
class Circle : public GameObject {
public:
    // No outline until Load builds one.
    Circle() = default;
    explicit Circle(float radius);
    // The outline is the source's own copy.
    Circle(const Circle& source);

    Core::Object* Clone() const override;
    // The game-object record, then the radius (float).
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Circle"; }
    std::uint32_t GetSize() const override { return sizeof(Circle); }
    void PostUpdate(float dt) override;

    void SetRadius(float radius);
    float GetRadius() const { return radius_; }
    const Core::SmartPointer<Engine::Circle>& GetDrawable() const { return drawable_; }

private:
    void AttachDrawable(Engine::Circle* drawable);

    Core::SmartPointer<Engine::Circle> drawable_;
    float radius_ = 0.0f;
};

} // namespace Zorvex
