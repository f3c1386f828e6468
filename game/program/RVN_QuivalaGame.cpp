/*
 * Builds the running game: a MyGame given a new level factory and the window settings, held by the
 * smart pointer the caller receives.
 */
#include "game/program/RVN_QuivalaGame.h"

#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"

Core::SmartPointer<Engine::Application> CreateQuivalaGame()
{
    Engine::ApplicationSettings settings(800, 600);
    settings.refreshRate = 85;
    settings.multisampleCount = 0;
    settings.fullScreen = false;
    settings.verticalSync = true;
    return Core::SmartPointer<Engine::Application>(QEL_NEW MyGame(QEL_NEW MyLevelFactory(), settings, 0));
}
