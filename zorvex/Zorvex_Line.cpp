#include "zorvex/Zorvex_Line.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

QEL_REGISTER_CLASS(Zorvex::Line, "Zorvex::Line")

namespace Zorvex {

namespace {

// Vertex colour of the single segment that BuildDrawable adds.
const Math::Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

Math::Vector3D OnPlane(const Math::Point2D& point)
{
    return Math::Vector3D(point.x, point.y, 0.0f);
}

} // namespace

Line::Line(const Math::Point2D& start, const Math::Point2D& end)
{
    BuildDrawable(start, end);
}

Line::Line(const Line& source) : GameObject(source)
{
    if (source.drawable_) {
        // The clone is attached under this object's own node, so moving this line's points leaves
        // the source's drawable as it was.
        AttachDrawable(static_cast<Engine::Lines*>(source.drawable_->Clone()));
    }
}

Core::Object* Line::Clone() const
{
    return QEL_NEW Line(*this);
}

void Line::BuildDrawable(const Math::Point2D& start, const Math::Point2D& end)
{
    auto* drawable = QEL_NEW Engine::Lines();
    drawable->AddLine(OnPlane(start), OnPlane(end), kWhite);
    AttachDrawable(drawable);
}

void Line::AttachDrawable(Engine::Lines* drawable)
{
    drawable_ = drawable;
    // Hanging the drawable under the object's node is what puts the segment into the scene-graph
    // passes.
    GetNode()->AddChild(drawable_);
}

void Line::SetStartPoint(const Math::Point2D& point)
{
    if (drawable_) {
        // Index 0 is the only line BuildDrawable adds, so it is the whole segment.
        drawable_->SetPointA(0, OnPlane(point));
    }
}

void Line::SetEndPoint(const Math::Point2D& point)
{
    if (drawable_) {
        drawable_->SetPointB(0, OnPlane(point));
    }
}

Math::Point2D Line::GetStartPoint() const
{
    const Math::Vector3D point = drawable_ ? drawable_->GetPointA(0) : Math::Vector3D();
    return Math::Point2D(point.x, point.y);
}

Math::Point2D Line::GetEndPoint() const
{
    const Math::Vector3D point = drawable_ ? drawable_->GetPointB(0) : Math::Vector3D();
    return Math::Point2D(point.x, point.y);
}

void Line::PostUpdate(float dt)
{
    if (drawable_) {
        // Copied every frame so that later changes to the object's opacity or modulation colour
        // reach the drawable.
        drawable_->SetOpacity(GetOpacity());
        drawable_->SetColor(GetModulationColor());
    }
}

void Line::Save(Core::File& file)
{
    GameObject::Save(file);
    // The points come from the drawable, so a Line that never had one saves (0, 0) twice.
    file << GetStartPoint() << GetEndPoint();
}

void Line::Load(Core::File& file)
{
    GameObject::Load(file);
    Math::Point2D start;
    Math::Point2D end;
    file >> start >> end;
    BuildDrawable(start, end);
    // The new segment follows the object's visibility.
    SetVisible(GetVisible());
}

} // namespace Zorvex
