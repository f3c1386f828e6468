/*
 * Implements the shared button sprite. Each frame Update runs the pointer test and calls the hover
 * and click hooks, which subclasses override. IsMouseOver compares the pointer, moved to
 * centre-based coordinates, with a rectangle built from frame 0's size around the sprite's
 * position. OnRelease sets the clicked flag and hides the HUD cursor. The two hover helpers move
 * the animation between its rest, hover and leaving stretches.
 */
#include "game/RVN_GameButton.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_LevelObjects.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"

QEL_REGISTER_CLASS(GameButton, "GameButton")

namespace {

// Frame numbers of the menu buttons' hover animation, used only by the two hover helpers below.
constexpr std::int32_t kLastRestFrame = 7;
constexpr std::int32_t kFirstHoverFrame = 9;
constexpr std::int32_t kHoverLoopStart = 19;
constexpr std::int32_t kHoverLoopEnd = 29;
constexpr std::int32_t kLeavingFrom = 20;
constexpr std::int32_t kLeavingTo = 28;
constexpr std::int32_t kFirstLeaveFrame = 30;

} // namespace

Core::Object* GameButton::Clone() const
{
    return QEL_NEW GameButton(*this);
}

void GameButton::Update(float)
{
    // Every hook runs in every frame the pointer stays over the button, not once on entry, so each
    // hook must test its own mouse edge, as OnRelease does with IsUp.
    if (IsMouseOver()) {
        OnMouseEnter();
        OnRelease();
        OnPress();
    } else {
        OnMouseLeave();
    }
}

Input::Mouse* GameButton::GetGameMouse()
{
    Zorvex::Game* game = Zorvex::GetGame();
    return game != nullptr ? game->GetMouse() : nullptr;
}

bool GameButton::IsMouseOver() const
{
    Zorvex::Game* game = Zorvex::GetGame();
    Input::Mouse* mouse = GetGameMouse();
    if (game == nullptr || mouse == nullptr) {
        return false;
    }
    // Integer halves and truncation, as the frame rectangle was always measured.
    const std::int32_t halfWidth = GetFrameWidth(0) / 2;
    const std::int32_t halfHeight = GetFrameHeight(0) / 2;
    // Edges are truncated toward zero: a frame width of 101 gives a half of 50, and at x 10.7 the
    // edges are -39 and 60.
    const auto right = static_cast<std::int32_t>(GetPositionX() + static_cast<float>(halfWidth));
    const auto left = static_cast<std::int32_t>(GetPositionX() - static_cast<float>(halfWidth));
    const auto top = static_cast<std::int32_t>(GetPositionY() + static_cast<float>(halfHeight));
    const auto bottom = static_cast<std::int32_t>(GetPositionY() - static_cast<float>(halfHeight));
    // The pointer is moved to the window's centre: at 800 pixels wide a pointer at 430 gives x 30,
    // which is inside that rectangle.
    const std::int32_t x = mouse->GetPositionX() - game->GetResolutionWidth() / 2;
    const std::int32_t y = mouse->GetPositionY() - game->GetResolutionHeight() / 2;
    return left < x && x <= right && bottom < y && y <= top;
}

void GameButton::OnRelease()
{
    Input::Mouse* mouse = GetGameMouse();
    if (mouse == nullptr || !mouse->IsUp(Input::MOUSE_LEFT)) {
        return;
    }
    // The next screen shows the cursor again when it is entered.
    if (GUI::HUD* hud = Zorvex::GetGame()->GetHUD()) {
        hud->SetCursorVisible(false);
    }
    clicked_ = true;
}

void GameButton::EnterHoverFrames(HoverSounds sounds)
{
    const std::int32_t frame = GetCurrentFrameIndex();
    // Frame 29 jumps back to 19, so hovering loops through 19 to 29 for as long as the pointer
    // stays.
    if (frame == kHoverLoopEnd) {
        SetCurrentFrameIndex(kHoverLoopStart, false);
    } else if (frame <= kLastRestFrame) {
        if (sounds == HoverSounds::Played) {
            PlayLevelSound("buttonIn");
        }
        SetCurrentFrameIndex(kFirstHoverFrame, false);
    }
}

void GameButton::LeaveHoverFrames(HoverSounds sounds)
{
    const std::int32_t frame = GetCurrentFrameIndex();
    // A pointer that leaves right at frame 9 drops straight back to rest.
    if (frame == kFirstHoverFrame) {
        SetCurrentFrameIndex(0, false);
    } else if (frame >= kLeavingFrom && frame <= kLeavingTo) {
        if (sounds == HoverSounds::Played) {
            PlayLevelSound("buttonOut");
        }
        SetCurrentFrameIndex(kFirstLeaveFrame, false);
    }
}
