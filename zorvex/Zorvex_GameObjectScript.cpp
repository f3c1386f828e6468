// The game object's script: loading it, the hooks through which the engine calls
// the script's global functions, and the methods scripts call on game objects.

#include "zorvex/Zorvex_GameObject.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "script/Lua_ScriptEngine.h"
#include "zorvex/Zorvex_ObjectScript.h"
#include "zorvex/Zorvex_QelPlayer.h"
#include "zorvex/Zorvex_ScriptBinding.h"
#include "zorvex/Zorvex_ScriptPush.h"

#include <lua.hpp>

namespace Zorvex {

lua_State* GameObject::GetScriptState() const
{
    return scriptState_ != nullptr ? scriptState_->GetLuaState() : nullptr;
}

bool GameObject::IsScriptRunning() const
{
    return scriptState_ != nullptr && !scriptState_->IsSuspended();
}

void GameObject::CallScriptHook(const char* name)
{
    CallGlobal(scriptState_->GetLuaState(), name, 0);
}

void GameObject::OnStart()
{
    if (hasScript_ && IsScriptRunning()) {
        CallScriptHook("OnStart");
    }
}

void GameObject::Update(float dt)
{
    if (hasScript_ && IsScriptRunning()) {
        lua_State* state = scriptState_->GetLuaState();
        lua_pushnumber(state, dt);
        CallGlobal(state, "Update", 1);
    }
}

void GameObject::RunScript(bool skipConstructor)
{
    // A script name from a stream or a peer must stay inside the scripts folder.
    const Core::String path = GetScriptPath(scriptFileName_);
    if (path.empty()) {
        return;
    }
    if (scriptState_ == nullptr) {
        scriptState_ = Lua::CreateScript();
    }
    scriptLoaded_ = true;
    // Without a global script state no script runs.
    if (scriptState_ == nullptr) {
        return;
    }
    scriptSource_ = Lua::FindScript(path);
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    if (scriptSource_ != nullptr) {
        scriptState_->CopyScript(*scriptSource_);
    } else {
        scriptState_->SetScript(path.c_str());
    }
    if (!skipConstructor) {
        CallScriptHook("Constructor");
    }
}

void GameObject::StartClonedScript()
{
    if (scriptState_ == nullptr || scriptSource_ == nullptr) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    scriptState_->CopyScript(*scriptSource_);
}

void GameObject::CopyScriptFrom(const GameObject& source)
{
    if (!source.hasScript_ || source.scriptState_ == nullptr) {
        return;
    }
    scriptCloned_ = true;
    scriptState_ = Lua::CreateScript();
    for (std::size_t i = 0; i < source.managedObjects_.size(); ++i) {
        const Core::SmartPointer<Core::Object>& managed = source.managedObjects_[i];
        Core::Object* clone = managed ? managed->Clone() : nullptr;
        managedObjectNames_.push_back(source.managedObjectNames_[i]);
        managedObjects_.push_back(clone);
        if (clone != nullptr && scriptState_ != nullptr) {
            lua_State* state = scriptState_->GetLuaState();
            clone->PushToScript(state);
            lua_setfield(state, LUA_GLOBALSINDEX, managedObjectNames_.back().c_str());
        }
    }
}

void GameObject::RunOnCloneHook(const GameObject& source)
{
    if (!hasScript_ || !scriptCloned_ || !IsScriptRunning()) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    // Pushing hands the script a reference to the source; it does not change it.
    const_cast<GameObject&>(source).PushToScript(state);
    CallGlobal(state, "OnClone", 1);
}

void GameObject::DeleteScript()
{
    Lua::DeleteScript(scriptState_);
    scriptState_ = nullptr;
}

} // namespace Zorvex

// The game object's script methods ("GameObject").

namespace Zorvex {

void GameObject::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // The object itself would keep itself alive.
    if (object == nullptr || object == this) {
        return;
    }
    managedObjects_.emplace_back(object);
    managedObjectNames_.push_back(name);
}

namespace {

using namespace Script;

Core::String ToString(lua_State* state, int stackIndex)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(state, stackIndex, &length);
    return Core::String(text, static_cast<std::uint32_t>(length));
}

int ObjectFunction(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? Lua::CallObjectFunction(self->GetScript(), state) : 0;
}

int AddManagedObject(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    auto* object = Lua::ToObject<Core::Object>(state, Argument(1));
    const Core::String name = ToString(state, Argument(2));
    self->AddManagedObject(object, name);
    return 0;
}

int GetMount(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const auto index = ToInteger<std::int32_t>(state, Argument(1));
    if (index < 0 || index >= self->GetMountsCount()) {
        lua_pushnil(state);
        return 1;
    }
    return Lua::PushGameObject(state, self->GetMount(index));
}

int GetMountSupport(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetMountSupport()) : 0;
}

int GetLayer(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? Lua::PushLayer(state, self->GetLayer()) : 0;
}

int SetName(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetName(ToString(state, Argument(1)));
    }
    return 0;
}

int GetName(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr) {
        return 0;
    }
    lua_pushstring(state, self->GetName().c_str());
    return 1;
}

int SetVisible(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetVisible(lua_toboolean(state, Argument(1)) != 0);
    }
    return 0;
}

// Two numbers, or a single point table; a single value of another kind does nothing.
template <void (GameObject::*Move)(float, float)>
int SetPoint(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    if (HasArguments(state, 2)) {
        const float x = ToFloat(state, Argument(1));
        (self->*Move)(x, ToFloat(state, Argument(2)));
    } else if (IsTable(state, Argument(1))) {
        const Math::Point2D point = Lua::ToPoint2D(state, Argument(1));
        (self->*Move)(point.x, point.y);
    }
    return 0;
}

int GetScale(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushVector2D(state, Math::Vector2D(self->GetScaleX(), self->GetScaleY()));
    return 1;
}

int SetModulationColor(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr && HasArguments(state, 1) && IsTable(state, Argument(1))) {
        self->SetModulationColor(Lua::ToColor(state, Argument(1)));
    }
    return 0;
}

int GetModulationColor(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushColor(state, self->GetModulationColor());
    return 1;
}

// The dynamic object is copied into the collision engine: the script keeps its own.
// One that the engine already holds for an object is refused.
int AddCollision(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2) || !lua_isuserdata(state, Argument(1))) {
        return 0;
    }
    const auto* object = Lua::ToObject<Collision2D::DynamicObject>(state, Argument(1));
    const auto layer = static_cast<std::uint8_t>(ToInteger<std::int64_t>(state, Argument(2)) & 0xFF);
    if (object != nullptr && object->GetOwner() == nullptr) {
        self->AddCollision(object->Clone().release(), layer);
    }
    return 0;
}

int GetCollisionId(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr) {
        return 0;
    }
    lua_pushinteger(state, self->GetCollisionId());
    return 1;
}

int GetCollisionObject(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? Lua::PushDynamicObject(state, self->GetCollisionObject()) : 0;
}

int GetTileMapCollisionObject(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetTileMapCollisionObject()) : 0;
}

int AddPhysicalProperties(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2) || !lua_isuserdata(state, Argument(1))) {
        return 0;
    }
    const auto* massProperties = Lua::ToObject<Physics2D::MassProperties>(state, Argument(1));
    const auto integratorKind = static_cast<std::int32_t>(luaL_checkinteger(state, Argument(2)));
    return massProperties != nullptr ? PushBoolean(state, self->AddPhysicalProperties(*massProperties, integratorKind))
                                     : 0;
}

int SetMassProperties(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    const auto* massProperties = Lua::ToObject<Physics2D::MassProperties>(state, Argument(1));
    if (self != nullptr && massProperties != nullptr) {
        self->SetMassProperties(*massProperties);
    }
    return 0;
}

int GetMassProperties(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    Physics2D::MassProperties massProperties;
    if (self == nullptr || !self->GetMassProperties(massProperties)) {
        return 0;
    }
    return Lua::PushMassPropertiesCopy(state, massProperties);
}

// A getter that answers through an out value and fails without a body: the value
// pushed by Push, or nothing.
template <class Value, bool (GameObject::*Getter)(Value&) const, int (*Push)(lua_State*, const Value&)>
int GetBodyValue(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    Value value{};
    if (self == nullptr || !(self->*Getter)(value)) {
        return 0;
    }
    Push(state, value);
    return 1;
}

// A number the body answers; 0 without a body.
template <bool (GameObject::*Getter)(float&) const>
int GetBodyNumber(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    float value = 0.0f;
    if (self == nullptr) {
        return 0;
    }
    (self->*Getter)(value);
    return PushNumber(state, value);
}

int AddForce(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    auto* force = Lua::ToObject<Physics2D::Force>(state, Argument(1));
    if (self == nullptr || force == nullptr) {
        return 0;
    }
    return PushBoolean(state, self->AddForce(Core::SmartPointer<Physics2D::Force>(force)));
}

int RemoveForce(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushBoolean(state, self->RemoveForce(ToInteger<std::int32_t>(state, Argument(1))));
}

int GetNetworkKeyboard(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetNetworkKeyboard()) : 0;
}

int GetNetworkMouse(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushObjectOrNil(state, self->GetNetworkMouse()) : 0;
}

int GetNetworkOwner(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushObjectOrNothing(state, self->GetNetworkOwner()) : 0;
}

int ChangeNetworkOwner(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1) || !lua_isuserdata(state, Argument(1))) {
        return 0;
    }
    return PushBoolean(state, self->ChangeNetworkOwner(Lua::ToObject<QelPlayer>(state, Argument(1))));
}

int SetScript(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr && HasArguments(state, 1)) {
        self->SetScript(ToString(state, Argument(1)));
    }
    return 0;
}

int RunScript(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr) {
        self->RunScript(false);
    }
    return 0;
}

int Destroy(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self != nullptr) {
        self->Destroy();
    }
    return 0;
}

int PushPoint(lua_State* state, const Math::Point2D& point)
{
    return Lua::PushPoint2D(state, point);
}

int PushVector(lua_State* state, const Math::Vector2D& vector)
{
    return Lua::PushVector2D(state, vector);
}

using G = GameObject;

const luaL_Reg GameObjectMethods[] = {
    {"ObjectFunction", ObjectFunction},
    {"AddManagedObject", AddManagedObject},
    {"Mount", CallWithObject<G, G, &G::Mount>},
    {"GetMount", GetMount},
    {"UnMount", CallWithObject<G, G, &G::UnMount>},
    {"GetMountsCount", GetNumber<G, &G::GetMountsCount>},
    {"IsMounted", GetBoolean<G, &G::IsMounted>},
    {"GetMountSupport", GetMountSupport},
    {"GetLayer", GetLayer},
    {"SetName", SetName},
    {"GetName", GetName},
    {"GetID", GetNumber<G, &G::GetID>},
    {"SetLifeTime", CallWithNumber<G, &G::SetLifeTime>},
    {"GetLifeTime", GetNumber<G, &G::GetLifeTime>},
    {"GetAge", GetNumber<G, &G::GetAge>},
    {"ResetAge", Call<G, &G::ResetAge>},
    {"SetVisible", SetVisible},
    {"GetVisible", GetBoolean<G, &G::GetVisible>},
    {"Destroy", Destroy},
    {"IsDestroyed", GetBoolean<G, &G::IsDestroyed>},
    {"SetPosition", SetPoint<static_cast<void (G::*)(float, float)>(&G::SetPosition)>},
    {"SetPositionX", CallWithNumber<G, &G::SetPositionX>},
    {"SetPositionY", CallWithNumber<G, &G::SetPositionY>},
    {"GetPosition", GetVector<G, static_cast<const Math::Vector2D& (G::*)() const>(&G::GetPosition), PushPoint>},
    {"GetPositionX", GetNumber<G, &G::GetPositionX>},
    {"GetPositionY", GetNumber<G, &G::GetPositionY>},
    {"SetOldPosition", SetPoint<static_cast<void (G::*)(float, float)>(&G::SetOldPosition)>},
    {"SetZOrder", CallWithNumber<G, &G::SetZOrder>},
    {"GetZOrder", GetNumber<G, &G::GetZOrder>},
    {"SetRotationAngle", CallWithNumber<G, &G::SetRotationAngle>},
    {"SetOldRotationAngle", CallWithNumber<G, &G::SetOldRotationAngle>},
    {"GetRotationAngle", GetNumber<G, &G::GetRotationAngle>},
    {"SetDirection", CallWithVector<G, static_cast<void (G::*)(const Math::Vector2D&)>(&G::SetDirection)>},
    {"SetDirectionX", CallWithNumber<G, &G::SetDirectionX>},
    {"SetDirectionY", CallWithNumber<G, &G::SetDirectionY>},
    {"GetDirection", GetVector<G, static_cast<Math::Vector2D (G::*)() const>(&G::GetDirection), PushVector>},
    {"GetDirectionX", GetNumber<G, &G::GetDirectionX>},
    {"GetDirectionY", GetNumber<G, &G::GetDirectionY>},
    {"SetScale", CallWithTwoNumbers<G, &G::SetScale>},
    {"SetScaleX", CallWithNumber<G, &G::SetScaleX>},
    {"SetScaleY", CallWithNumber<G, &G::SetScaleY>},
    {"GetScale", GetScale},
    {"GetScaleX", GetNumber<G, &G::GetScaleX>},
    {"GetScaleY", GetNumber<G, &G::GetScaleY>},
    {"SetCenter", CallWithVector<G, static_cast<void (G::*)(const Math::Vector2D&)>(&G::SetCenter)>},
    {"SetCenterX", CallWithNumber<G, &G::SetCenterX>},
    {"SetCenterY", CallWithNumber<G, &G::SetCenterY>},
    {"GetCenter", GetVector<G, static_cast<const Math::Vector2D& (G::*)() const>(&G::GetCenter), PushPoint>},
    {"GetCenterX", GetNumber<G, &G::GetCenterX>},
    {"GetCenterY", GetNumber<G, &G::GetCenterY>},
    {"SetModulationColor", SetModulationColor},
    {"SetModulationR", CallWithNumber<G, &G::SetModulationR>},
    {"SetModulationG", CallWithNumber<G, &G::SetModulationG>},
    {"SetModulationB", CallWithNumber<G, &G::SetModulationB>},
    {"GetModulationColor", GetModulationColor},
    {"GetModulationR", GetNumber<G, &G::GetModulationR>},
    {"GetModulationG", GetNumber<G, &G::GetModulationG>},
    {"GetModulationB", GetNumber<G, &G::GetModulationB>},
    {"SetOpacity", CallWithNumber<G, &G::SetOpacity>},
    {"GetOpacity", GetNumber<G, &G::GetOpacity>},
    {"AddCollision", AddCollision},
    {"RemoveCollision", Call<G, &G::RemoveCollision>},
    {"ObjectInCollision", GetBoolean<G, &G::ObjectInCollision>},
    {"GetCollisionId", GetCollisionId},
    {"GetCollisionObject", GetCollisionObject},
    {"GetTileMapCollisionObject", GetTileMapCollisionObject},
    {"AddPhysicalProperties", AddPhysicalProperties},
    {"RemovePhysicalProperties", CallForBoolean<G, &G::RemovePhysicalProperties>},
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"GetCenterOfMass", GetBodyValue<Math::Point2D, &G::GetCenterOfMass, PushPoint>},
    {"SetVelocity", CallWithVectorForBoolean<G, &G::SetVelocity>},
    {"GetVelocity", GetBodyValue<Math::Vector2D, &G::GetVelocity, PushVector>},
    {"SetAngularVelocity", CallWithNumberForBoolean<G, &G::SetAngularVelocity>},
    {"GetAngularVelocity", GetBodyNumber<&G::GetAngularVelocity>},
    {"SetSpeed", CallWithNumberForBoolean<G, &G::SetSpeed>},
    {"GetSpeed", GetBodyNumber<&G::GetSpeed>},
    {"SetVelocityDirection", CallWithVectorForBoolean<G, &G::SetVelocityDirection>},
    {"GetVelocityDirection", GetBodyValue<Math::Vector2D, &G::GetVelocityDirection, PushVector>},
    {"AddForce", AddForce},
    {"RemoveForce", RemoveForce},
    {"RemoveAllForces", Call<G, &G::RemoveAllForces>},
    {"GetPhysicsId", GetNumber<G, &G::GetPhysicsId>},
    {"GetNetworkKeyboard", GetNetworkKeyboard},
    {"GetNetworkMouse", GetNetworkMouse},
    {"GetNetworkOwner", GetNetworkOwner},
    {"ChangeNetworkOwner", ChangeNetworkOwner},
    {"GetCollidedTileMap", DoNothing},
    {"SetScript", SetScript},
    {"RunScript", RunScript},
    {nullptr, nullptr},
};

} // namespace

const luaL_Reg* GameObject::ScriptMethods()
{
    return GameObjectMethods;
}

} // namespace Zorvex
