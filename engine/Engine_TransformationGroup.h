#pragma once

#include "core/Math_Matrix4x4.h"
#include "engine/Engine_Group.h"

namespace Engine {

// A group with a transform of its own, applied to everything below it: its world
// transform is the parent's times its own transform.
class TransformationGroup : public Group {
public:
    TransformationGroup();
    // The Group part and the own transform; the two spare matrices start as identity
    // and the copy gets a new blended effect of its own.
    TransformationGroup(const TransformationGroup& source);

    Core::Object* Clone() const override;
    // The Group record, then the own transform and the two spare matrices (64 bytes each).
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::TransformationGroup"; }
    std::uint32_t GetSize() const override { return sizeof(TransformationGroup); }

    std::int32_t GetNodeType() const override { return 4; }
    // The parent's world transform times the own transform; the own transform alone
    // without a parent.
    Math::Matrix4x4 GetWorldTransform() const override;
    // Does not pass the notification on.
    void Notify() override {}
    // The bounding-volume item while the show-bounding-volume flag is set.
    void Draw() override;

    void SetTransform(const Math::Matrix4x4& transform) { transform_ = transform; }
    Math::Matrix4x4& GetTransform() { return transform_; }
    const Math::Matrix4x4& GetTransform() const { return transform_; }

protected:
    Math::Matrix4x4 ComputeWorldTransform() const override { return GetWorldTransform(); }

private:
    Math::Matrix4x4 transform_;
    // Saved, loaded and copied as identity; nothing reads them.
    Math::Matrix4x4 spare_[2];
    Core::SmartPointer<Renderer::Effect> boundingVolumeEffect_;
};

} // namespace Engine
