#pragma once

#include "core/Core_Object.h"

namespace Engine {

// Base of every application that the main loop runs. The loop calls BeginFrame,
// Update and EndFrame once per frame and Exit once after the last frame; all four
// do nothing here. It is not a registered class: it reports the class name and
// size of Core::Object. Constructing one makes it the global application.
class Application : public Core::Object {
public:
    Application();

    virtual void BeginFrame() {}
    virtual void Update() {}
    virtual void EndFrame() {}
    virtual void Exit() {}

    // Posts the quit message; the loop ends at the next message pump.
    void Quit();
};

// The application constructed last; never cleared.
Application* GetApplication();

} // namespace Engine
