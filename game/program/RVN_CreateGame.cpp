#include "app/Engine_RenderingApplication.h"
#include "app/Engine_RunApplication.h"

// The game factory: an 800 x 600 window at 85 Hz, windowed, no multisampling,
// vertical sync on, paced at 60 frames per second.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    const Engine::ApplicationSettings settings(800, 600);
    auto* game = new (__FILE__, __LINE__) Engine::RenderingApplication(settings);
    game->SetFrameRate(60.0);
    game->SetFixedFrameRate(true);
    return Core::SmartPointer<Engine::Application>(game);
}
