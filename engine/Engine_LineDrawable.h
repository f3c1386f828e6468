#pragma once

#include "core/Math_Color.h"
#include "core/Math_Vector3D.h"
#include "engine/Engine_Node.h"

#include <vector>

namespace Engine {

// The common part of the circle and the line list: coloured outlines drawn as
// independent segments (points 2i and 2i + 1 are the ends of segment i) in the
// parent's coordinates. The drawn colour is (r, g, b) of the colour with the opacity
// as alpha. Saved, loaded and named as a plain node: these drawables are built in code.
class LineDrawable : public Node {
public:
    // Takes the parent's world transform; no callback, no controllers.
    void Update(float dt) override;
    // One line item over the points; nothing while invisible or without points.
    void Draw() override;
    void DrawTree() override { Draw(); }
    void Submit(const Math::Frustum&) override { Draw(); }

    // The owner sets colour and opacity directly (every frame, for game objects).
    void SetColor(const Math::Color& color) { color_ = color; }
    const Math::Color& GetColor() const { return color_; }
    void SetOpacity(float opacity) { opacity_ = opacity; }
    float GetOpacity() const { return opacity_; }
    const std::vector<Math::Vector3D>& GetPoints() const { return points_; }

protected:
    LineDrawable() = default;
    LineDrawable(const LineDrawable& source) = default;

    std::vector<Math::Vector3D>& Points() { return points_; }

private:
    std::vector<Math::Vector3D> points_;
    Math::Color color_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
};

} // namespace Engine
