/*
 * The base state: Clone copies the tag, Apply and Retrieve do nothing, and Reset only clears the
 * tag.
 */
#include "renderer/Renderer_State.h"

namespace Renderer {

Core::Object* State::Clone() const
{
    return new (__FILE__, __LINE__) State(*this);
}

void State::Apply(IRenderer&) {}

void State::Retrieve(IRenderer&) {}

void State::Reset()
{
    tag_ = 0;
}

} // namespace Renderer
