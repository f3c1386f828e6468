#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace GUI {

class Control;

// What a mouse event hands its handlers: the button (0 left, 1 middle, 2 right, 3 none)
// and the mouse position in GUI coordinates. The two reserved fields are always 0.
struct MouseEventArgs {
    std::int32_t button = 3;
    std::int32_t reserved1 = 0;
    std::int32_t reserved2 = 0;
    float x = 0.0f;
    float y = 0.0f;
};

// A handler: an object and one of its member functions. The one- and two-argument
// families (plain events and mouse events) share this template.
template <class... Params>
class Delegate {
public:
    virtual ~Delegate() = default;
    virtual void Invoke(Params... params) = 0;
};

template <class T, class... Params>
class MemberDelegate : public Delegate<Params...> {
public:
    using Method = void (T::*)(Params...);

    MemberDelegate(T* target, Method method) : target_(target), method_(method) {}
    void Invoke(Params... params) override { (target_->*method_)(params...); }
    bool Calls(const T* target, Method method) const { return target_ == target && method_ == method; }

private:
    T* target_;
    Method method_;
};

template <class Sender>
using MemberFunctionBase1Param = Delegate<Sender>;
template <class T, class Sender>
using MemberFunction1Param = MemberDelegate<T, Sender>;
template <class Sender>
using MemberFunctionBase2Param = Delegate<Sender, MouseEventArgs*>;
template <class T, class Sender>
using MemberFunction2Param = MemberDelegate<T, Sender, MouseEventArgs*>;

// An ordered list of handlers, owned by the event. The handlers keep no reference to
// their targets: a target must outlive the event or never be invoked again.
template <class... Params>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Appends the handler unless the same object and member function are listed.
    template <class T>
    void Add(T* target, void (T::*method)(Params...))
    {
        for (const std::unique_ptr<Delegate<Params...>>& listed : delegates_) {
            const auto* same = dynamic_cast<const MemberDelegate<T, Params...>*>(listed.get());
            if (same != nullptr && same->Calls(target, method)) {
                return;
            }
        }
        delegates_.push_back(std::make_unique<MemberDelegate<T, Params...>>(target, method));
    }

    // Calls every handler in list order. Walks by index, so a handler may add another
    // (it runs in this call too).
    void Invoke(Params... params)
    {
        for (std::size_t index = 0; index < delegates_.size(); ++index) {
            delegates_[index]->Invoke(params...);
        }
    }

    std::size_t GetCount() const { return delegates_.size(); }

private:
    std::vector<std::unique_ptr<Delegate<Params...>>> delegates_;
};

using ControlEvent = Event<Control*>;
using MouseEvent = Event<Control*, MouseEventArgs*>;

} // namespace GUI
