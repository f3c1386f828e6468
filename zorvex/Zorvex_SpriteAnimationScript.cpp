#include "core/Core_ScriptMethods.h"
#include "zorvex/Zorvex_SpriteAnimation.h"

// The definition's script constructor and methods (class "SpriteAnimation").
namespace Zorvex {

SpriteAnimation::SpriteAnimation(lua_State* state)
{
    constexpr int kFirstDelay = 4;
    const int top = lua_gettop(state);
    if (top < kFirstDelay) {
        return;
    }
    // Every argument is checked before anything is built: a script error leaves by a
    // long jump and would skip the destructors.
    luaL_checkstring(state, 1);
    for (int index = 2; index <= top; ++index) {
        luaL_checknumber(state, index);
    }
    std::vector<float> delays;
    for (int index = kFirstDelay; index <= top; ++index) {
        delays.push_back(Lua::ToFloat(state, index));
    }
    BuildFromPath(Lua::ToString(state, 1), Lua::ToInt32(state, 2), Lua::ToInt32(state, 3), delays);
}

namespace SpriteAnimationScript {

using Self = SpriteAnimation;

const luaL_Reg kSpriteAnimationImp[] = {
    {"SetName", Lua::SetMethod<Self, &Self::SetName, Lua::ToString>},
    {"GetName", Lua::GetStringMethod<Self, &Self::GetName>},
    {"GetFrameWidth", Lua::GetNumberMethod<Self, &Self::GetFrameWidth>},
    {"GetFrameHeight", Lua::GetNumberMethod<Self, &Self::GetFrameHeight>},
    {"GetFramesCount", Lua::GetNumberMethod<Self, &Self::GetFramesCount>},
    {"GetFrameDelay", Lua::GetNumberOfMethod<Self, &Self::GetFrameDelay, Lua::ToInt32>},
    {"SetLoopStartingFrame", Lua::SetMethod<Self, &Self::SetLoopStartingFrame, Lua::ToInt32>},
    {"GetLoopStartingFrame", Lua::GetNumberMethod<Self, &Self::GetLoopStartingFrame>},
    {"SetLoopEndingFrame", Lua::SetMethod<Self, &Self::SetLoopEndingFrame, Lua::ToInt32>},
    {"GetLoopEndingFrame", Lua::GetNumberMethod<Self, &Self::GetLoopEndingFrame>},
    // The table's eleventh entry names "SetName" again, for the same method.
    {"SetName", Lua::SetMethod<Self, &Self::SetName, Lua::ToString>},
    {nullptr, nullptr},
};

} // namespace SpriteAnimationScript

const luaL_Reg* SpriteAnimation::ScriptMethods()
{
    return SpriteAnimationScript::kSpriteAnimationImp;
}

} // namespace Zorvex
