#include "app/Engine_RunApplication.h"
#include "game/RVN_MyGame.h"
#include "game/levels/RVN_MyLevelFactory.h"

// The game factory: an 800 x 600 window at 85 Hz, windowed, without multisampling,
// with vertical sync, starting at the first intro level. The command line is not read.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    Engine::ApplicationSettings settings(800, 600);
    settings.refreshRate = 85;
    settings.multisampleCount = 0;
    settings.fullScreen = false;
    settings.verticalSync = true;
    return Core::SmartPointer<Engine::Application>(QEL_NEW MyGame(QEL_NEW MyLevelFactory(), settings, 0));
}
