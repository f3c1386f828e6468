/*
 * A scene group that carries its own matrix, saved after the Group record and combined with the
 * parent's world transform.
 */
#include "engine/Engine_TransformationGroup.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

namespace Engine {

QEL_REGISTER_CLASS(TransformationGroup, "Engine::TransformationGroup")

TransformationGroup::TransformationGroup() : boundingVolumeEffect_(Renderer::CreateBlendedEffect()) {}

// The blended bounding-volume effect is created new, not shared with the source.
TransformationGroup::TransformationGroup(const TransformationGroup& source)
    : Group(source), transform_(source.transform_), boundingVolumeEffect_(Renderer::CreateBlendedEffect())
{
}

Core::Object* TransformationGroup::Clone() const
{
    return QEL_NEW TransformationGroup(*this);
}

void TransformationGroup::Save(Core::File& file)
{
    Group::Save(file);
    file << transform_ << spare_[0] << spare_[1];
}

void TransformationGroup::Load(Core::File& file)
{
    Group::Load(file);
    file >> transform_ >> spare_[0] >> spare_[1];
}

Math::Matrix4x4 TransformationGroup::GetWorldTransform() const
{
    // The parent is on the left: a point is moved by the own transform first, then by the
    // parent's.
    return GetParentWorldTransform() * transform_;
}

void TransformationGroup::Draw()
{
    SubmitBoundingVolume(boundingVolumeEffect_);
}

} // namespace Engine
