#pragma once

#include "game/RVN_GameButton.h"

// The menu buttons (start, end, high scores, menu, help): game buttons that show the
// hover frames while the pointer is over them. Derived is the final class, whose
// copies Clone makes.
template <class Derived>
class HoverButton : public GameButton {
public:
    HoverButton() = default;
    explicit HoverButton(const Animations& animations) : GameButton(animations) {}

    Core::Object* Clone() const override { return QEL_NEW Derived(static_cast<const Derived&>(*this)); }
    std::uint32_t GetSize() const override { return sizeof(Derived); }
    void OnMouseEnter() override { EnterHoverFrames(HoverSounds::Played); }
    void OnMouseLeave() override { LeaveHoverFrames(HoverSounds::Played); }
};
