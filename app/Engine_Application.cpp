/*
 * Records the most recently constructed Application for GetApplication, and quits by posting the
 * platform quit message.
 */
#include "app/Engine_Application.h"

#include "pal/PAL_MessagePump.h"

namespace Engine {

namespace {
Application* globalApplication = nullptr;
} // namespace

Application::Application()
{
    globalApplication = this;
}

void Application::Quit()
{
    PAL::PostQuitMessage();
}

Application* GetApplication()
{
    return globalApplication;
}

} // namespace Engine
