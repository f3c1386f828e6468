#pragma once

#include "app/Engine_Application.h"
#include "core/Core_SmartPointer.h"

// The game as the program runs it: an 800 x 600 window at 85 Hz, windowed, without
// multisampling, with vertical sync, starting at the first intro level.
Core::SmartPointer<Engine::Application> CreateQuivalaGame();
