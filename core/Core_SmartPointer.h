#pragma once

#include <type_traits>

namespace Core {

// Intrusive pointer to a reference-counted object: copying adds a reference,
// destruction releases it, and the last release deletes the object.
template <class T>
class SmartPointer {
public:
    SmartPointer() = default;
    SmartPointer(T* pointer) : pointer_(pointer) { Retain(); }
    SmartPointer(const SmartPointer& other) : pointer_(other.pointer_) { Retain(); }
    // Only from a pointer to a class that converts to T (a derived class): an unconstrained
    // conversion would also offer the reverse one, and comparing pointers to a base and a
    // derived class would be ambiguous.
    template <class U>
        requires std::is_convertible_v<U*, T*>
    SmartPointer(const SmartPointer<U>& other) : pointer_(other.Get()) { Retain(); }
    ~SmartPointer() { ReleasePointer(); }

    SmartPointer& operator=(const SmartPointer& other) { return Assign(other.pointer_); }
    SmartPointer& operator=(T* pointer) { return Assign(pointer); }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    T& operator*() const { return *pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    bool operator==(const T* pointer) const { return pointer_ == pointer; }
    bool operator==(const SmartPointer& other) const { return pointer_ == other.pointer_; }

private:
    SmartPointer& Assign(T* pointer)
    {
        if (pointer == pointer_) {
            return *this;
        }
        if (pointer != nullptr) {
            pointer->AddRef();
        }
        T* old = pointer_;
        pointer_ = pointer;
        if (old != nullptr) {
            old->Release();
        }
        return *this;
    }
    void Retain()
    {
        if (pointer_ != nullptr) {
            pointer_->AddRef();
        }
    }
    void ReleasePointer()
    {
        if (pointer_ != nullptr) {
            pointer_->Release();
        }
    }

    T* pointer_ = nullptr;
};

} // namespace Core
