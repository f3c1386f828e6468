#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

#include <cstdint>
#include <vector>

namespace Zorvex {

class GameObject;

// One block of some object's memory, optionally with change tracking: a
// synchronised copy (the bytes last sent or received) and a saved copy (the
// bytes before the last revert). No message carries components yet.
class QelComponent : public Core::Object {
public:
    // Records the block (not owned; size in bytes, negative counts as 0); when
    // tracked, both copies start equal to it.
    QelComponent(void* data, std::int32_t size, bool tracked, std::int32_t tag);

    std::uint32_t GetSize() const override { return static_cast<std::uint32_t>(size_); }
    std::int32_t GetIndex() const { return index_; }
    void SetIndex(std::int32_t index) { index_ = index; }
    bool IsTracked() const { return tracked_; }
    std::int32_t GetTag() const { return tag_; }
    const void* GetData() const { return data_; }

    // Tracked and the block differs from the synchronised copy.
    bool HasChanged() const;
    // Copies the block's bytes out (GetSize bytes).
    void CopyTo(void* destination) const;
    // Copies GetSize bytes into the block; a tracked block is synchronised by it.
    void CopyFrom(const void* source);
    // Tracked only: both copies := the block.
    void Synchronise();
    // Tracked only: saved copy := the block, then the block := the synchronised copy.
    void Revert();
    // Tracked only: the block := the saved copy.
    void Restore();

    const char* GetClassName() const override { return "Zorvex::QelComponent"; }

private:
    std::uint8_t* data_;
    std::vector<std::uint8_t> synchronised_;
    std::vector<std::uint8_t> saved_;
    std::int32_t size_;
    std::int32_t index_ = 0;
    bool tracked_;
    std::int32_t tag_;
};

// The components of one game object, each at most once (by data address), each
// knowing its index here.
class QelComponentManager : public Core::Object {
public:
    // Takes the component; ignored for null or a component of a data address already
    // held, and a refused component that nothing else holds is freed.
    void AddComponent(QelComponent* component);
    std::vector<Core::SmartPointer<QelComponent>> GetComponents() const { return components_; }

    const char* GetClassName() const override { return "Zorvex::QelComponentManager"; }

private:
    std::vector<Core::SmartPointer<QelComponent>> components_;
};

// The host's list of one object's components with their total size in bytes.
class QelObjectComponent : public Core::Object {
public:
    explicit QelObjectComponent(GameObject* object);
    ~QelObjectComponent() override;

    // Ignored for null or a component of a data address already held.
    void AddComponent(QelComponent* component);
    GameObject* GetObject() const;
    std::vector<Core::SmartPointer<QelComponent>> GetComponents() const { return components_; }
    std::int32_t GetTotalSize() const { return totalSize_; }
    std::int32_t GetComponentCount() const { return static_cast<std::int32_t>(components_.size()); }

    const char* GetClassName() const override { return "Zorvex::QelObjectComponent"; }

private:
    Core::SmartPointer<GameObject> object_;
    std::vector<Core::SmartPointer<QelComponent>> components_;
    std::int32_t totalSize_ = 0;
};

} // namespace Zorvex
