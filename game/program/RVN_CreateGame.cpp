#include "app/Engine_RunApplication.h"
#include "game/program/RVN_QuivalaGame.h"

// The game factory. The command line is not read.
Core::SmartPointer<Engine::Application> CreateGame(const char*)
{
    return CreateQuivalaGame();
}
