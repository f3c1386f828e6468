/*
 * Works the sliding HUD panel frame by frame. StartOn sets the starting state and FollowPlayer
 * turns the side flag from the player's position. StepTowardsSide moves the shown percentage
 * towards that side. RightCopyX and LeftCopyX turn the percentage into the two copies' x, and
 * PlaceText keeps each copy's text with it.
 */
#include "game/RVN_SlidingPanel.h"

#include "game/RVN_MorphingOne.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_Text.h"

namespace {

constexpr std::int32_t kStartingTriggerDistance = 100;
constexpr std::int32_t kSlideStep = 5;
constexpr std::int32_t kTextIndent = 75;
constexpr std::int32_t kDefaultWidth = 800;
constexpr std::int32_t kDefaultHeight = 600;

} // namespace

void SlidingPanel::StartOn(bool side, std::int32_t shownPercentage)
{
    triggerDistance_ = kStartingTriggerDistance;
    side_ = side;
    shownPercentage_ = shownPercentage;
}

void SlidingPanel::FollowPlayer(Band band)
{
    // Static, so every panel shares this one link; it is asked for the player again on every call.
    static constinit Zorvex::ObjectByNameLink<MorphingOne> playerLink("morphingone");
    const MorphingOne* player = playerLink.Get();
    if (player == nullptr) {
        return;
    }
    const float distance = static_cast<float>(triggerDistance_);
    // With distance 100 the top band takes a player at y 150 but not at y 50; the bottom band
    // takes y -150.
    const bool inBand = band == Band::kTop ? player->GetPositionY() >= distance : player->GetPositionY() <= -distance;
    if (!inBand) {
        return;
    }
    // Between -100 and 100 in x neither branch runs, so the side stays as it was.
    if (player->GetPositionX() >= distance) {
        side_ = true;
    } else if (player->GetPositionX() <= -distance) {
        side_ = false;
    }
}

float SlidingPanel::RightCopyX(std::int32_t frameWidth) const
{
    const auto width = static_cast<float>(frameWidth);
    // Screen 800, frame 200: p 0 gives 300 and p 100 gives 500, while LeftCopyX gives -500 and
    // -300, so the copies stay one screen width apart.
    return static_cast<float>(ScreenWidth()) / 2.0f - width / 2.0f + width * static_cast<float>(shownPercentage_) / 100.0f;
}

float SlidingPanel::LeftCopyX(std::int32_t frameWidth) const
{
    const auto width = static_cast<float>(frameWidth);
    return width * static_cast<float>(shownPercentage_) / 100.0f - static_cast<float>(ScreenWidth()) / 2.0f - width / 2.0f;
}

void SlidingPanel::StepTowardsSide()
{
    // Starting at 0, twenty steps of 5 reach 100, where the inequality stops the climb.
    if (side_ && shownPercentage_ != 100) {
        shownPercentage_ += kSlideStep;
    } else if (!side_ && shownPercentage_ != 0) {
        shownPercentage_ -= kSlideStep;
    }
}

void SlidingPanel::PlaceText(Zorvex::Text* text, const Zorvex::GameObject& copy, std::int32_t frameWidth,
                             std::int32_t frameHeight, std::int32_t yOffset)
{
    if (text != nullptr) {
        text->SetPosition(copy.GetPositionX() - static_cast<float>(frameWidth / 2) + static_cast<float>(kTextIndent),
                          copy.GetPositionY() - static_cast<float>(frameHeight / 2) + static_cast<float>(yOffset));
    }
}

std::int32_t SlidingPanel::ScreenWidth()
{
    const Zorvex::Game* game = Zorvex::GetGame();
    return game != nullptr ? game->GetResolutionWidth() : kDefaultWidth;
}

std::int32_t SlidingPanel::ScreenHeight()
{
    const Zorvex::Game* game = Zorvex::GetGame();
    return game != nullptr ? game->GetResolutionHeight() : kDefaultHeight;
}
