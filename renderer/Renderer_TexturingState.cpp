/*
 * Puts the first six fields of a texture unit state back to the values their declarations give.
 */
#include "renderer/Renderer_TexturingState.h"

namespace Renderer {

void TexturingState::ResetTexturing()
{
    environmentMode = TextureEnvironment::Decal;
    filter = TextureFilter::Nearest;
    wrapS = TextureWrap::Repeat;
    wrapT = TextureWrap::Repeat;
    reserved = 0;
    enabled = false;
}

} // namespace Renderer
