/*
 * Thin wrappers that look up a named object of one framework class in the current level and act on
 * it. Each wrapper does nothing when the lookup returns null. PointerWorldPosition turns the
 * mouse's window position into coordinates centred on the screen.
 */
#include "game/RVN_LevelObjects.h"

#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"
#include "zorvex/Zorvex_Level.h"
#include "zorvex/Zorvex_ParticleSystem.h"
#include "zorvex/Zorvex_Sound.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Text.h"

void PlayLevelSound(const char* name)
{
    if (auto* sound = Zorvex::FindObjectByName<Zorvex::Sound>(name)) {
        sound->Play(true);
    }
}

void StopLevelSound(const char* name)
{
    if (auto* sound = Zorvex::FindObjectByName<Zorvex::Sound>(name)) {
        sound->Stop();
    }
}

bool IsLevelSoundPlaying(const char* name)
{
    const auto* sound = Zorvex::FindObjectByName<Zorvex::Sound>(name);
    // The check is short-circuited, so a missing sound answers false without IsPlaying being
    // called.
    return sound != nullptr && sound->IsPlaying();
}

Zorvex::Text* FindLevelText(const char* name)
{
    return Zorvex::FindObjectByName<Zorvex::Text>(name);
}

void SetLevelText(const char* name, const Core::String& text)
{
    if (auto* found = FindLevelText(name)) {
        found->SetText(text);
    }
}

void SetLevelObjectVisible(const char* name, bool visible)
{
    if (auto* found = Zorvex::FindObjectByName<Zorvex::GameObject>(name)) {
        found->SetVisible(visible);
    }
}

void SetLevelSpriteOpacity(const char* name, float opacity)
{
    if (auto* sprite = Zorvex::FindObjectByName<Zorvex::Sprite>(name)) {
        sprite->SetOpacity(opacity);
    }
}

void SetLevelParticleRate(const char* name, float rate)
{
    if (auto* particles = Zorvex::FindObjectByName<Zorvex::ParticleSystem>(name)) {
        // Both ends of the emission range get the same value, so the rate is constant.
        particles->SetEmissionRate(rate, rate);
    }
}

void StartLevelParticles(const char* name, const Math::Vector2D& at, float rate)
{
    if (auto* particles = Zorvex::FindObjectByName<Zorvex::ParticleSystem>(name)) {
        // The system is moved first and then its rate is set.
        particles->SetPosition(at);
        particles->SetEmissionRate(rate, rate);
    }
}

Math::Vector2D PointerWorldPosition()
{
    Zorvex::Game* game = Zorvex::GetGame();
    // A missing game also leaves the mouse null, so one check covers both cases.
    Input::Mouse* mouse = game != nullptr ? game->GetMouse() : nullptr;
    if (mouse == nullptr) {
        return {};
    }
    // With an 800×600 resolution and the mouse at (500, 100), x = 500 - 400 = 100 and y = 100 -
    // 300 = -200. With a width of 801, the half is 400 because of integer division.
    const std::int32_t x = mouse->GetPositionX() - game->GetResolutionWidth() / 2;
    const std::int32_t y = mouse->GetPositionY() - game->GetResolutionHeight() / 2;
    return {static_cast<float>(x), static_cast<float>(y)};
}
