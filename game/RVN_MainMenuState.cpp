/*
 * Registers MainMenuState by name. On start, each step is skipped when its jukebox or game is
 * missing.
 */
#include "game/RVN_MainMenuState.h"

#include "core/Core_ClassRegistry.h"
#include "game/RVN_MyGame.h"

QEL_REGISTER_CLASS(MainMenuState, "MainMenuState")

void MainMenuState::OnStart()
{
    if (Zorvex::JukeBox* jukeBox = GetJukeBox()) {
        jukeBox->PlayMusic(0);
    }
    MyGame* game = GetMyGame();
    if (game != nullptr && !game->IsMuted()) {
        game->SetMasterVolume(1.0f);
    }
}
