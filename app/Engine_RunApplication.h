#pragma once

#include "app/Engine_Application.h"
#include "core/Core_SmartPointer.h"

namespace Engine {

// Runs the program: starts the Core, builds the game through CreateGame, runs
// BeginFrame, Update and EndFrame while the message pump returns true, calls Exit
// once, releases the game and shuts the Core down. Returns 0.
int RunApplication(const char* commandLine);

} // namespace Engine

// The game factory that every program built on the engine defines. The command
// line is passed along; nothing reads it.
Core::SmartPointer<Engine::Application> CreateGame(const char* commandLine);
