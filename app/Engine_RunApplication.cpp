/*
 * Runs a game from creation to Exit; the game pointer is declared after the Core initializer, so
 * the game is released before the Core shuts down.
 */
#include "app/Engine_RunApplication.h"

#include "core/Core_Initializer.h"
#include "pal/PAL_MessagePump.h"

namespace Engine {

namespace {

void RunFrames(Application& application)
{
    while (PAL::PumpMessages()) {
        application.BeginFrame();
        application.Update();
        application.EndFrame();
    }
    application.Exit();
}

} // namespace

int RunApplication(const char* commandLine)
{
    Core::Initializer core;
    Core::SmartPointer<Application> game = CreateGame(commandLine);
    if (game) {
        RunFrames(*game);
    }
    return 0;
}

} // namespace Engine
