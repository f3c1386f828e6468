/*
 * Registers MuteButton and keeps its frame in step with the game's mute flag. OnStart reads the
 * flag and OnPress flips it.
 */
#include "game/RVN_MuteButton.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_MyGame.h"
#include "input/Input_Mouse.h"

QEL_REGISTER_CLASS(MuteButton, "MuteButton")

Core::Object* MuteButton::Clone() const
{
    return QEL_NEW MuteButton(*this);
}

void MuteButton::OnStart()
{
    MyGame* game = GetMyGame();
    SetCurrentFrameIndex(game != nullptr && game->IsMuted() ? 1 : 0, false);
}

void MuteButton::OnPress()
{
    MyGame* game = GetMyGame();
    Input::Mouse* mouse = GetGameMouse();
    // The press is ignored unless the left button was triggered this frame, so holding it down
    // does not toggle again.
    if (game == nullptr || mouse == nullptr || !mouse->IsTriggered(Input::MOUSE_LEFT)) {
        return;
    }
    const bool muted = !game->IsMuted();
    game->SetMasterVolume(muted ? 0.0f : 1.0f);
    game->SetMuted(muted);
    SetCurrentFrameIndex(muted ? 1 : 0, false);
}
