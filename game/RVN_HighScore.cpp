/*
 * Lays out the top score panel, its left-hand copy and their two texts. OnStart centres the panel,
 * flips it and parks the left copy off screen. Each Update then follows the player's band, places
 * the texts and moves both copies. Both methods reach the copy and texts through one shared set of
 * name links.
 */
#include "game/RVN_HighScore.h"

#include "core/Core_ClassRegistry.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

QEL_REGISTER_CLASS(HighScore, "HighScore")

namespace {

// The texts sit 10 units higher on their copies at the start than while they follow.
constexpr std::int32_t kStartingTextRise = 10;
constexpr std::int32_t kTextRise = 15;

// The panel's other copy and the texts, looked up every frame.
struct HighScoreLinks {
    Zorvex::ObjectByNameLink<Zorvex::Sprite> leftCopy{"HighScoreHUD2"};
    Zorvex::ObjectByNameLink<Zorvex::Text> rightText{"HighScore"};
    Zorvex::ObjectByNameLink<Zorvex::Text> leftText{"HighScore2"};
};

HighScoreLinks& HighScoreLinksOf()
{
    // constinit gives the links static initialisation, so both methods share ready links with no
    // runtime constructor.
    static constinit HighScoreLinks links;
    return links;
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
    // Integer halves centre the frame. With an 800-wide screen and a 100-wide frame, x = 400 - 50
    // = 350.
    SetPosition(static_cast<float>(ScreenWidth() / 2 - width / 2), static_cast<float>(ScreenHeight() / 2 - height / 2));
    SetFlipHorizontal(true);
    HighScoreLinks& links = HighScoreLinksOf();
    Zorvex::Sprite* left = links.leftCopy.Get();
    Zorvex::Text* leftText = links.leftText.Get();
    if (left != nullptr && leftText != nullptr) {
        // With the same numbers, x = -400 - 50 = -450, so the copy sits off the left edge.
        left->SetPosition(static_cast<float>(-(ScreenWidth() / 2) - width / 2), GetPositionY());
        PlaceText(leftText, *left, width, height, kStartingTextRise);
    }
}

void HighScore::Update(float)
{
    FollowPlayer(Band::kTop);
    const std::int32_t width = CurrentFrameWidth();
    const std::int32_t height = CurrentFrameHeight();
    HighScoreLinks& links = HighScoreLinksOf();
    PlaceText(links.rightText.Get(), *this, width, height, kTextRise);
    Zorvex::Sprite* left = links.leftCopy.Get();
    // Without the left copy, only the right text is placed, and the panel's x and its slide are
    // left alone.
    if (left == nullptr) {
        return;
    }
    PlaceText(links.leftText.Get(), *left, width, height, kTextRise);
    // The texts were placed before these moves, so each text uses its copy's previous position.
    SetPositionX(RightCopyX(width));
    left->SetPositionX(LeftCopyX(width));
    StepTowardsSide();
}
