#include "game/RVN_HighScore.h"

#include "core/Core_ClassRegistry.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(HighScore, "HighScore")

namespace {

// The texts sit 10 units higher on their copies at the start than while they follow.
constexpr std::int32_t kStartingTextRise = 10;
constexpr std::int32_t kTextRise = 15;

Zorvex::Sprite* FindLeftCopy()
{
    return Zorvex::FindObjectByName<Zorvex::Sprite>("HighScoreHUD2");
}

} // namespace

Core::Object* HighScore::Clone() const
{
    return QEL_NEW HighScore(*this);
}

void HighScore::OnStart()
{
    StartOn(false, 0);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    SetPosition(static_cast<float>(ScreenWidth() / 2 - width / 2), static_cast<float>(ScreenHeight() / 2 - height / 2));
    SetFlipHorizontal(true);
    Zorvex::Sprite* left = FindLeftCopy();
    if (left != nullptr && Zorvex::FindObjectByName<Zorvex::Text>("HighScore2") != nullptr) {
        left->SetPosition(static_cast<float>(-(ScreenWidth() / 2) - width / 2), GetPositionY());
        PlaceText("HighScore2", *left, width, height, kStartingTextRise);
    }
}

void HighScore::Update(float)
{
    FollowPlayer(Band::kTop);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    PlaceText("HighScore", *this, width, height, kTextRise);
    Zorvex::Sprite* left = FindLeftCopy();
    if (left == nullptr) {
        return;
    }
    PlaceText("HighScore2", *left, width, height, kTextRise);
    SetPositionX(RightCopyX(width));
    left->SetPositionX(LeftCopyX(width));
    StepTowardsSide();
}
