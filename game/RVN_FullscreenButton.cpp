#include "game/RVN_FullscreenButton.h"

#include "core/Core_ClassRegistry.h"
#include "input/Input_Mouse.h"
#include "zorvex/Zorvex_Game.h"

QEL_REGISTER_CLASS(FullscreenButton, "FullscreenButton")

Core::Object* FullscreenButton::Clone() const
{
    return QEL_NEW FullscreenButton(*this);
}

void FullscreenButton::OnStart()
{
    Stop();
    ShowMode();
}

void FullscreenButton::OnPress()
{
    Zorvex::Game* game = Zorvex::GetGame();
    Input::Mouse* mouse = GetGameMouse();
    // Only the press edge toggles: a held button would switch the display mode in every
    // frame it stays down.
    if (game == nullptr || mouse == nullptr || !mouse->IsTriggered(Input::MOUSE_LEFT)) {
        return;
    }
    game->ToggleFullScreen();
    // Read back: a display that refuses every mode stays windowed.
    ShowMode();
}

void FullscreenButton::ShowMode()
{
    Zorvex::Game* game = Zorvex::GetGame();
    SetCurrentFrameIndex(game != nullptr && game->IsFullScreen() ? 1 : 0, false);
}
