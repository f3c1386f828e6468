/*
 * Keeps a game object and an Engine::Circle outline in step. Construction, copying and Load build
 * the outline with points every kStepDegrees and hang it under the object's node. SetRadius
 * rebuilds its points, and PostUpdate copies the object's opacity and modulation colour onto it.
 */
#include "zorvex/Zorvex_Circle.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

QEL_REGISTER_CLASS(Zorvex::Circle, "Zorvex::Circle")

namespace Zorvex {

namespace {

// Angle between neighbouring outline points: 360 / 5 gives 72 chords around the circle.
constexpr std::int32_t kStepDegrees = 5;

} // namespace

Circle::Circle(float radius) : radius_(radius)
{
    AttachDrawable(QEL_NEW Engine::Circle(radius, kStepDegrees));
}

Circle::Circle(const Circle& source) : GameObject(source), radius_(source.radius_)
{
    if (source.drawable_) {
        AttachDrawable(static_cast<Engine::Circle*>(source.drawable_->Clone()));
    }
}

Core::Object* Circle::Clone() const
{
    return QEL_NEW Circle(*this);
}

void Circle::AttachDrawable(Engine::Circle* drawable)
{
    // The smart pointer keeps the outline for later updates; adding it as a child of the node is
    // what puts it in the drawn scene.
    drawable_ = drawable;
    GetNode()->AddChild(drawable_);
}

void Circle::SetRadius(float radius)
{
    radius_ = radius;
    if (drawable_) {
        // Rebuilds the points of the existing drawable, so the node keeps the same child and no
        // new one is attached.
        drawable_->BuildPoints(radius, kStepDegrees);
    }
}

void Circle::PostUpdate(float dt)
{
    if (drawable_) {
        drawable_->SetOpacity(GetOpacity());
        drawable_->SetColor(GetModulationColor());
    }
}

void Circle::Save(Core::File& file)
{
    GameObject::Save(file);
    file << radius_;
}

void Circle::Load(Core::File& file)
{
    GameObject::Load(file);
    file >> radius_;
    // The record holds only the radius, so the outline is rebuilt from the loaded value.
    AttachDrawable(QEL_NEW Engine::Circle(radius_, kStepDegrees));
    // The new outline follows the object's visibility.
    SetVisible(GetVisible());
}

} // namespace Zorvex
