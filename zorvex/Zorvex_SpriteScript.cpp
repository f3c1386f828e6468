// The sprite's script constructor and its script methods ("Sprite"), in the
// convention of zorvex/Zorvex_ScriptBinding.h.

#include "core/Core_ScriptValues.h"
#include "zorvex/Zorvex_ScriptBinding.h"
#include "zorvex/Zorvex_Sprite.h"
#include "zorvex/Zorvex_Viewport.h"

#include <lua.hpp>

namespace Zorvex {

namespace SpriteScript {

using namespace Script;

// The definitions among the arguments first .. last, in order; other values are left out.
Sprite::Animations DefinitionArguments(lua_State* state, int first, int last)
{
    // Walks the argument slots first..last. Lua::ToObject gives null for any value that is not a
    // definition, and those slots are skipped, so Sprite(def, 7, def2) keeps two animations in
    // that order.
    Sprite::Animations animations;
    for (int index = first; index <= last; ++index) {
        if (SpriteAnimation* animation = Lua::ToObject<SpriteAnimation>(state, index)) {
            animations.emplace_back(animation);
        }
    }
    return animations;
}

// Script form GetFrameDelay(animation, frame): both integers go to the sprite's two-index
// GetFrameDelay. With no self or fewer than two arguments it returns 0, which hands the script no
// result value.
int GetFrameDelay(lua_State* state)
{
    const Sprite* self = ToSelf<Sprite>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const std::int32_t animation = Lua::ToInt32(state, Argument(1));
    return PushNumber(state, self->GetFrameDelay(animation, Lua::ToInt32(state, Argument(2))));
}

// "Play" starts without an argument; false stops and rewinds.
int Play(lua_State* state)
{
    return CallWithOptionalFlag<Sprite, &Sprite::Play, true>(state);
}

// A viewport object, or the index of one of the current level's viewports; any other
// value (a string among them) gives no result.
int IsInViewport(lua_State* state)
{
    const Sprite* self = ToSelf<Sprite>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    // lua_type matches the exact type, so a numeric string such as "2" does not take the index
    // branch, unlike lua_isnumber.
    if (lua_type(state, Argument(1)) == LUA_TNUMBER) {
        return PushBoolean(state, self->IsInViewport(Lua::ToInt32(state, Argument(1))));
    }
    if (lua_isuserdata(state, Argument(1)) != 0) {
        // Userdata of another class gives a null viewport from ToObject, and the pointer overload
        // answers false for null.
        return PushBoolean(state, self->IsInViewport(Lua::ToObject<Viewport>(state, Argument(1))));
    }
    return 0;
}

using S = Sprite;

// Ends with the null pair, and ScriptMethods merges this table with the game object's methods.
// GetFramesCount, GetFrameWidth and GetFrameHeight pass one integer argument to the sprite method,
// while the Set...Index and SetCurrentAnimationName entries take a value plus an optional flag.
const luaL_Reg kSpriteImp[] = {
    {"ObjectFunction", ObjectFunction<S>},
    {"SaveNetworkData", SaveNetworkData},
    {"LoadNetworkData", LoadNetworkData},
    {"SetFlipHorizontal", CallWithOptionalFlag<S, &S::SetFlipHorizontal, false>},
    {"GetFlipHorizontal", GetBooleanMethod<S, &S::GetFlipHorizontal>},
    {"SetFlipVertical", CallWithOptionalFlag<S, &S::SetFlipVertical, false>},
    {"GetFlipVertical", GetBooleanMethod<S, &S::GetFlipVertical>},
    {"GetCurrentFrameDelay", GetNumberMethod<S, &S::GetCurrentFrameDelay>},
    {"GetFrameDelay", GetFrameDelay},
    {"GetFramesCount", Lua::GetNumberOfMethod<S, &S::GetFramesCount, Lua::ToInt32>},
    {"GetFrameWidth", Lua::GetNumberOfMethod<S, &S::GetFrameWidth, Lua::ToInt32>},
    {"GetFrameHeight", Lua::GetNumberOfMethod<S, &S::GetFrameHeight, Lua::ToInt32>},
    {"SetCurrentFrameIndex", CallWithValueAndOptionalFlag<S, &S::SetCurrentFrameIndex, Lua::ToInt32>},
    {"GetCurrentFrameIndex", GetNumberMethod<S, &S::GetCurrentFrameIndex>},
    {"IsEndOfAnimation", GetBooleanMethod<S, &S::IsEndOfAnimation>},
    {"SetLoop", Lua::SetMethod<S, &S::SetLoop, ToFlag>},
    {"GetLoop", GetBooleanMethod<S, &S::GetLoop>},
    {"GoToFirstFrame", CallWithOptionalFlag<S, &S::GoToFirstFrame, false>},
    {"GoToLastFrame", CallWithOptionalFlag<S, &S::GoToLastFrame, false>},
    {"SetAnimationSpeed", CallWithNumber<S, &S::SetAnimationSpeed>},
    {"GetAnimationSpeed", GetNumberMethod<S, &S::GetAnimationSpeed>},
    {"Play", Play},
    {"Stop", CallMethod<S, &S::Stop>},
    {"IsPlaying", GetBooleanMethod<S, &S::IsPlaying>},
    {"Pause", CallMethod<S, &S::Pause>},
    {"IsPaused", GetBooleanMethod<S, &S::IsPaused>},
    {"GetAnimationsCount", GetNumberMethod<S, &S::GetAnimationsCount>},
    {"SetCurrentAnimationIndex", CallWithValueAndOptionalFlag<S, &S::SetCurrentAnimationIndex, Lua::ToInt32>},
    {"GetCurrentAnimationIndex", GetNumberMethod<S, &S::GetCurrentAnimationIndex>},
    {"SetCurrentAnimationName", CallWithValueAndOptionalFlag<S, &S::SetCurrentAnimationName, Lua::ToString>},
    {"GetCurrentAnimationName", Lua::GetStringMethod<S, &S::GetCurrentAnimationName>},
    {"IsInViewport", IsInViewport},
    {"SetHUDObject", Lua::SetMethod<S, &S::SetHUDObject, ToFlag>},
    {"IsHUDObject", GetBooleanMethod<S, &S::IsHUDObject>},
    {"SetCollisionActorIndex", Lua::SetMethod<S, &S::SetCollisionActorIndex, Lua::ToInt32>},
    {"SetVisibleCollisionData", Lua::SetMethod<S, &S::SetVisibleCollisionData, ToFlag>},
    {"GetVisibleCollisionData", GetBooleanMethod<S, &S::GetVisibleCollisionData>},
    {"SetCollisionDataColor", SetColorIfTable<S, &S::SetCollisionDataColor>},
    {"GetCollisionDataColor", GetColorMethod<S, &S::GetCollisionDataColor>},
    {"SetVisibleBoundingRectangle", Lua::SetMethod<S, &S::SetVisibleBoundingRectangle, ToFlag>},
    {"GetVisibleBoundingRectangle", GetBooleanMethod<S, &S::GetVisibleBoundingRectangle>},
    {"SetBoundingRectangleColor", SetColorIfTable<S, &S::SetBoundingRectangleColor>},
    {"GetBoundingRectangleColor", GetColorMethod<S, &S::GetBoundingRectangleColor>},
    {"Clone", Clone<S>},
    {nullptr, nullptr},
};

} // namespace SpriteScript

Sprite::Sprite(lua_State* state) : GameObject(state)
{
    const int count = lua_gettop(state);
    // lua_isstring is also true for a number, which lua_tostring turns into its text, so Sprite(5)
    // looks for an image named "5".
    if (count == 1 && lua_isstring(state, 1) != 0) {
        const Core::String imageName(lua_tostring(state, 1));
        // A plain image becomes a single-frame definition: a 1 x 1 grid, so the frame is the whole
        // image, with delay 0.
        BuildRenderSprite({Core::SmartPointer<SpriteAnimation>(QEL_NEW SpriteAnimation(imageName, 1, 1, 1, 0.0f))});
        return;
    }
    // Any other argument list keeps only its definition arguments; if none is found, no render
    // sprite is built here.
    const Animations animations = SpriteScript::DefinitionArguments(state, 1, count);
    if (!animations.empty()) {
        BuildRenderSprite(animations);
    }
}

const luaL_Reg* Sprite::ScriptMethods()
{
    // A function-local static, composed once on the first call; its buffer lives for the rest of
    // the program, so the returned pointer stays valid across calls.
    static const std::vector<luaL_Reg> methods = Script::ComposeGameObjectMethods(SpriteScript::kSpriteImp, true);
    return methods.data();
}

} // namespace Zorvex
