#include "app/Engine_RenderingApplication.h"
#include "app/Engine_RunApplication.h"

// The game factory: an 800 x 600 window at 85 Hz, windowed, no multisampling,
// vertical sync on.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    const Engine::ApplicationSettings settings(800, 600);
    return Core::SmartPointer<Engine::Application>(new (__FILE__, __LINE__) Engine::RenderingApplication(settings));
}
