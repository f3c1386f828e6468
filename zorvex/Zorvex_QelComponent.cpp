/*
 * Implements byte-block components for networked objects and two per-object lists of them. A
 * tracked component keeps a synchronised copy, so HasChanged can compare the live bytes against
 * the last sent or received state. Revert saves the live bytes and puts the synchronised ones
 * back, and Restore writes the saved bytes again. Both lists refuse a second component over the
 * same data address. Only QelComponentManager numbers its components, and only QelObjectComponent
 * sums their sizes.
 */
#include "zorvex/Zorvex_QelComponent.h"

#include "zorvex/Zorvex_GameObject.h"

#include <algorithm>
#include <cstring>

namespace Zorvex {

namespace {

// Whether the list holds a component of the same data address.
bool HoldsData(const std::vector<Core::SmartPointer<QelComponent>>& components, const QelComponent& component)
{
    return std::any_of(components.begin(), components.end(),
                       [&](const auto& held) { return held->GetData() == component.GetData(); });
}

} // namespace

QelComponent::QelComponent(void* data, std::int32_t size, bool tracked, std::int32_t tag)
    : data_(static_cast<std::uint8_t*>(data)), size_(data != nullptr ? std::max(size, 0) : 0), tracked_(tracked),
      tag_(tag)
{
    if (tracked_) {
        synchronised_.assign(data_, data_ + size_);
        saved_ = synchronised_;
    }
}

bool QelComponent::HasChanged() const
{
    // The synchronised copy holds size_ bytes from construction on, so memcmp compares blocks of
    // equal length.
    return tracked_ && size_ > 0 && std::memcmp(data_, synchronised_.data(), static_cast<std::size_t>(size_)) != 0;
}

void QelComponent::CopyTo(void* destination) const
{
    if (size_ > 0) {
        std::memcpy(destination, data_, static_cast<std::size_t>(size_));
    }
}

void QelComponent::CopyFrom(const void* source)
{
    if (size_ > 0) {
        std::memcpy(data_, source, static_cast<std::size_t>(size_));
    }
    // The copied-in bytes count as the latest synchronised state, so HasChanged is false right
    // after CopyFrom.
    if (tracked_) {
        synchronised_.assign(data_, data_ + size_);
    }
}

void QelComponent::Synchronise()
{
    if (tracked_) {
        synchronised_.assign(data_, data_ + size_);
        saved_ = synchronised_;
    }
}

void QelComponent::Revert()
{
    if (tracked_) {
        // The live bytes must go into saved_ before they are overwritten, or Restore would have
        // nothing to bring back.
        saved_.assign(data_, data_ + size_);
        std::copy(synchronised_.begin(), synchronised_.end(), data_);
    }
}

void QelComponent::Restore()
{
    if (tracked_) {
        std::copy(saved_.begin(), saved_.end(), data_);
    }
}

void QelComponentManager::AddComponent(QelComponent* component)
{
    const Core::SmartPointer<QelComponent> taken(component);
    if (!taken || HoldsData(components_, *taken)) {
        return;
    }
    // The index is the component's position in components_; the third component added gets 2.
    taken->SetIndex(static_cast<std::int32_t>(components_.size()));
    components_.push_back(taken);
}

QelObjectComponent::QelObjectComponent(GameObject* object) : object_(object) {}

QelObjectComponent::~QelObjectComponent() = default;

GameObject* QelObjectComponent::GetObject() const
{
    return object_.Get();
}

void QelObjectComponent::AddComponent(QelComponent* component)
{
    // Unlike the manager, a refused component is never taken into a SmartPointer here, and no
    // index is set.
    if (component == nullptr || HoldsData(components_, *component)) {
        return;
    }
    components_.emplace_back(component);
    // Adds each accepted component's byte size to the running total.
    totalSize_ += static_cast<std::int32_t>(component->GetSize());
}

} // namespace Zorvex
