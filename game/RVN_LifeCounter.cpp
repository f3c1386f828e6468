#include "game/RVN_LifeCounter.h"

#include "core/Core_ClassRegistry.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(LifeCounter, "LifeCounter")

namespace {

constexpr std::int32_t kStartingTextRise = 10;
constexpr std::int32_t kTextRise = 0;

Zorvex::Sprite* FindRightCopy()
{
    return Zorvex::FindObjectByName<Zorvex::Sprite>("LifeCounterHUD2");
}

} // namespace

Core::Object* LifeCounter::Clone() const
{
    return QEL_NEW LifeCounter(*this);
}

void LifeCounter::OnStart()
{
    StartOn(true, 100);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    SetPosition(static_cast<float>(-(width / 2) - ScreenWidth() / 2), static_cast<float>(height / 2 - ScreenHeight() / 2));
    Zorvex::Sprite* right = FindRightCopy();
    if (right != nullptr && Zorvex::FindObjectByName<Zorvex::Text>("PlayerLife") != nullptr) {
        right->SetPosition(static_cast<float>(ScreenWidth() / 2 - width / 2), GetPositionY());
        right->SetFlipHorizontal(true);
        PlaceText("PlayerLife", *right, width, height, kStartingTextRise);
    }
}

void LifeCounter::Update(float)
{
    FollowPlayer(Band::kBottom);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    PlaceText("PlayerLife", *this, width, height, kTextRise);
    Zorvex::Sprite* right = FindRightCopy();
    if (right == nullptr) {
        return;
    }
    PlaceText("PlayerLife2", *right, width, height, kTextRise);
    // The slide measures the width of the first animation's frames.
    const std::int32_t slideWidth = GetFrameWidth(0);
    SetPositionX(LeftCopyX(slideWidth));
    right->SetPositionX(RightCopyX(slideWidth));
    StepTowardsSide();
}
