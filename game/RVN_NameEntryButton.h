#pragma once

#include "game/RVN_GameButton.h"
#include "input/Input_Mouse.h"

// The arrow buttons of the game-over screen's name entry. Their clicked flag means
// "pressed": the screen reads it every frame and clears it where it acts on it. The
// left button going down over the button sets it (the letter arrows keep setting it
// while the button stays down), going up over it clears it. They have no hover frames
// and never hide the cursor.
//
// Derived is the final class, whose copies Clone makes.
enum class PressRule {
    kOnDownEdge,  // set in the frame the left button goes down
    kWhileHeld,   // set in every frame the left button is down
};

template <class Derived, PressRule rule>
class NameEntryButton : public GameButton {
public:
    NameEntryButton() = default;
    explicit NameEntryButton(const Animations& animations) : GameButton(animations) {}

    Core::Object* Clone() const override { return QEL_NEW Derived(static_cast<const Derived&>(*this)); }
    std::uint32_t GetSize() const override { return sizeof(Derived); }

    // A held arrow released away from the button would keep its flag, and the letter
    // would go on spinning: a held arrow lets go in any frame the left button is up.
    void Update(float dt) override
    {
        GameButton::Update(dt);
        Input::Mouse* mouse = GetGameMouse();
        if (rule == PressRule::kWhileHeld && (mouse == nullptr || !mouse->IsPressed(Input::MOUSE_LEFT))) {
            SetClicked(false);
        }
    }

    void OnPress() override
    {
        Input::Mouse* mouse = GetGameMouse();
        if (mouse == nullptr) {
            return;
        }
        const bool pressed =
            rule == PressRule::kOnDownEdge ? mouse->IsTriggered(Input::MOUSE_LEFT) : mouse->IsPressed(Input::MOUSE_LEFT);
        if (pressed) {
            SetClicked(true);
        }
    }

    void OnRelease() override
    {
        Input::Mouse* mouse = GetGameMouse();
        if (mouse != nullptr && mouse->IsUp(Input::MOUSE_LEFT)) {
            SetClicked(false);
        }
    }

    // The screen has acted on the press.
    void ClearPressed() { SetClicked(false); }
};
