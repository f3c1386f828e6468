#include "core/Core_ScriptValues.h"
#include "zorvex/Zorvex_Sprite.h"

#include <lua.hpp>

// The sprite's script constructor.
namespace Zorvex {

namespace {

// The definitions among the arguments first .. last, in order; other values are left out.
Sprite::Animations DefinitionArguments(lua_State* state, int first, int last)
{
    Sprite::Animations animations;
    for (int index = first; index <= last; ++index) {
        if (SpriteAnimation* animation = Lua::ToObject<SpriteAnimation>(state, index)) {
            animations.emplace_back(animation);
        }
    }
    return animations;
}

} // namespace

Sprite::Sprite(lua_State* state) : GameObject(state)
{
    const int count = lua_gettop(state);
    if (count == 1 && lua_isstring(state, 1) != 0) {
        const Core::String imageName(lua_tostring(state, 1));
        BuildRenderSprite({Core::SmartPointer<SpriteAnimation>(QEL_NEW SpriteAnimation(imageName, 1, 1, 1, 0.0f))});
        return;
    }
    const Animations animations = DefinitionArguments(state, 1, count);
    if (!animations.empty()) {
        BuildRenderSprite(animations);
    }
}

} // namespace Zorvex
