#include "app/Engine_RunApplication.h"
#include "examples/minimal/Minimal_Game.h"
#include "examples/minimal/Minimal_LevelFactory.h"

// The game factory the engine's main calls: an 800 x 600 window, then the engine's frame
// loop runs the game until the window is closed.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    return Core::SmartPointer<Engine::Application>(
        QEL_NEW MinimalGame(QEL_NEW MinimalLevelFactory(), Engine::ApplicationSettings(800, 600)));
}
