#pragma once

#include "core/Math_Point2D.h"
#include "engine/Engine_Lines.h"
#include "zorvex/Zorvex_GameObject.h"

namespace Zorvex {

// A game object drawn as one line segment, in its opacity and modulation colour.
// The end points live in the drawable, relative to the object's pose.
class Line : public GameObject {
public:
    // No segment until Load builds one.
    Line() = default;
    Line(const Math::Point2D& start, const Math::Point2D& end);
    // The segment is the source's own copy.
    Line(const Line& source);

    Core::Object* Clone() const override;
    // The game-object record, then the start and end points (two floats each).
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zorvex::Line"; }
    std::uint32_t GetSize() const override { return sizeof(Line); }
    void PostUpdate(float dt) override;

    // Without a segment the setters do nothing and the getters give (0, 0).
    void SetStartPoint(const Math::Point2D& point);
    void SetEndPoint(const Math::Point2D& point);
    Math::Point2D GetStartPoint() const;
    Math::Point2D GetEndPoint() const;
    const Core::SmartPointer<Engine::Lines>& GetDrawable() const { return drawable_; }

private:
    void BuildDrawable(const Math::Point2D& start, const Math::Point2D& end);
    void AttachDrawable(Engine::Lines* drawable);

    Core::SmartPointer<Engine::Lines> drawable_;
};

} // namespace Zorvex
