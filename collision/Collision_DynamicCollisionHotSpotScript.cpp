#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_ScriptBinding.h"

// The hot spot's variants as points; a setter stores the point table of argument 1
// into its variant (a value that is not a table stores (0, 0)).
namespace Collision2D {

namespace DynamicCollisionHotSpotScript {

using namespace Script;
using Self = DynamicCollisionHotSpot;

template <FlipVariant Variant>
int GetVariant(lua_State* state)
{
    const Self* hotSpot = ToSelf<Self>(state);
    return hotSpot != nullptr ? PushPoint(state, hotSpot->Variant(Variant)) : 0;
}

template <FlipVariant Variant>
int SetVariant(lua_State* state)
{
    Self* hotSpot = ToSelf<Self>(state);
    if (hotSpot != nullptr && HasArguments(state, 1)) {
        hotSpot->Variant(Variant) = ToPoint(state, Argument(1));
    }
    return 0;
}

const luaL_Reg kDynamicCollisionHotSpotMethods[] = {
    {"GetHotSpotNoFlip", GetVariant<FlipVariant::NoFlip>},
    {"GetHotSpotHVFlip", GetVariant<FlipVariant::BothFlips>},
    {"GetHotSpotHFlip", GetVariant<FlipVariant::HorizontalFlip>},
    {"GetHotSpotVFlip", GetVariant<FlipVariant::VerticalFlip>},
    {"SetHotSpotNoFlip", SetVariant<FlipVariant::NoFlip>},
    {"SetHotSpotHVFlip", SetVariant<FlipVariant::BothFlips>},
    {"SetHotSpotHFlip", SetVariant<FlipVariant::HorizontalFlip>},
    {"SetHotSpotVFlip", SetVariant<FlipVariant::VerticalFlip>},
    {nullptr, nullptr},
};

} // namespace DynamicCollisionHotSpotScript

const luaL_Reg* DynamicCollisionHotSpot::ScriptMethods()
{
    return DynamicCollisionHotSpotScript::kDynamicCollisionHotSpotMethods;
}

} // namespace Collision2D
