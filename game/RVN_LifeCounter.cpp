/*
 * Places the lives panel and its mirrored right-hand copy at the bottom of the screen, and moves
 * the two life texts with them each frame. Placing and sliding are done with SlidingPanel's
 * helpers. The partner objects are found through links held in one static, which every LifeCounter
 * and its clones share.
 */
#include "game/RVN_LifeCounter.h"

#include "core/Core_ClassRegistry.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(LifeCounter, "LifeCounter")

namespace {

constexpr std::int32_t kLifeStartingTextRise = 10;
constexpr std::int32_t kLifeTextRise = 0;

// The panel's other copy and the texts, looked up every frame.
struct LifeCounterLinks {
    Zorvex::ObjectByNameLink<Zorvex::Sprite> rightCopy{"LifeCounterHUD2"};
    Zorvex::ObjectByNameLink<Zorvex::Text> leftText{"PlayerLife"};
    Zorvex::ObjectByNameLink<Zorvex::Text> rightText{"PlayerLife2"};
};

LifeCounterLinks& LifeCounterLinksOf()
{
    // The links are built at compile time, so there is no first-use construction order to depend
    // on.
    static constinit LifeCounterLinks links;
    return links;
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
    // With a 200×50 frame on an 800×600 screen, x = -100 - 400 = -500 and y = 25 - 300 = -275.
    SetPosition(static_cast<float>(-(width / 2) - ScreenWidth() / 2), static_cast<float>(height / 2 - ScreenHeight() / 2));
    LifeCounterLinks& links = LifeCounterLinksOf();
    Zorvex::Sprite* right = links.rightCopy.Get();
    Zorvex::Text* leftText = links.leftText.Get();
    // When either partner is missing, the right copy is neither moved nor flipped and no text is
    // placed.
    if (right != nullptr && leftText != nullptr) {
        right->SetPosition(static_cast<float>(ScreenWidth() / 2 - width / 2), GetPositionY());
        right->SetFlipHorizontal(true);
        PlaceText(leftText, *right, width, height, kLifeStartingTextRise);
    }
}

void LifeCounter::Update(float)
{
    FollowPlayer(Band::kBottom);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    LifeCounterLinks& links = LifeCounterLinksOf();
    // The left text is placed before the right copy is checked, so it keeps following even when
    // "LifeCounterHUD2" is missing.
    PlaceText(links.leftText.Get(), *this, width, height, kLifeTextRise);
    Zorvex::Sprite* right = links.rightCopy.Get();
    if (right == nullptr) {
        return;
    }
    PlaceText(links.rightText.Get(), *right, width, height, kLifeTextRise);
    // The slide measures the width of the first animation's frames.
    const std::int32_t slideWidth = GetFrameWidth(0);
    SetPositionX(LeftCopyX(slideWidth));
    right->SetPositionX(RightCopyX(slideWidth));
    StepTowardsSide();
}
