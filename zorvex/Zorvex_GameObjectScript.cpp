// The game object's script: loading it, the hooks through which the engine calls
// the script's global functions, and the methods scripts call on game objects.

#include "zorvex/Zorvex_GameObject.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_ResultRecordsScript.h"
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

#include <string_view>

namespace Zorvex {

// Null when the object has no script state.
lua_State* GameObject::GetScriptState() const
{
    return scriptState_ != nullptr ? scriptState_->GetLuaState() : nullptr;
}

// A state that exists but is suspended, as a cloned script is until StartClonedScript runs it,
// does not count as running.
bool GameObject::IsScriptRunning() const
{
    return scriptState_ != nullptr && !scriptState_->IsSuspended();
}

// Dereferences scriptState_ without a check, so it may only be called once a state exists. The
// callers here check IsScriptRunning first, or, in RunScript, the null test before it. The global
// is called with no arguments.
void GameObject::CallScriptHook(const char* name)
{
    CallGlobal(*scriptState_, name, 0);
}

void GameObject::OnStart()
{
    if (hasScript_ && IsScriptRunning()) {
        CallScriptHook("OnStart");
    }
}

// dt is pushed before the call, and the 1 tells CallGlobal to take that one value as Update's
// argument, so the script receives the same dt, for example 0.016.
void GameObject::Update(float dt)
{
    if (hasScript_ && IsScriptRunning()) {
        lua_pushnumber(scriptState_->GetLuaState(), dt);
        CallGlobal(*scriptState_, "Update", 1);
    }
}

// An empty path means GetScriptPath refused the name, and the method then does nothing. The state
// is made once and reused on later calls. skipConstructor is true where NetworkSyncReceive starts
// the script. It is false for Load, NetworkLoad and the script method RunScript.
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
    // Set as soon as the path is accepted, before the state is known to exist.
    scriptLoaded_ = true;
    // Without a global script state no script runs.
    if (scriptState_ == nullptr) {
        return;
    }
    // A source that Lua::FindScript finds is copied into the state; without one, the chunk is read
    // from the path.
    scriptSource_ = Lua::FindScript(path);
    lua_State* state = scriptState_->GetLuaState();
    // self is set before the chunk runs so that the chunk's main code can already refer to the
    // object.
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    // The main chunk may remove this very object; its script, killed rather than
    // deleted while it runs, then tells that nothing here may be touched any more.
    LuaScript* script = scriptState_;
    if (scriptSource_ != nullptr) {
        script->CopyScript(*scriptSource_);
    } else {
        script->SetScript(path.c_str());
    }
    // Constructor runs only after the chunk has run, and only while the script is alive.
    if (!script->IsDead() && !skipConstructor) {
        CallScriptHook("Constructor");
    }
}

// Runs the chunk of a script that was made but not started, copying it from scriptSource_ with
// self set first, as RunScript does. It needs both a state and a source.
void GameObject::StartClonedScript()
{
    // Once started, the chunk has run: it never runs twice.
    if (scriptState_ == nullptr || scriptSource_ == nullptr || scriptState_->GetState() != LuaScript::Created) {
        return;
    }
    lua_State* state = scriptState_->GetLuaState();
    PushToScript(state);
    lua_setfield(state, LUA_GLOBALSINDEX, "self");
    scriptState_->CopyScript(*scriptSource_);
}

// Gives this object a fresh, unstarted state and a clone of each of the source's managed objects.
// Each clone is bound in the new state as a global under the source's name for it. Does nothing
// when the source has no script or no state.
void GameObject::CopyScriptFrom(const GameObject& source)
{
    if (!source.hasScript_ || source.scriptState_ == nullptr) {
        return;
    }
    scriptCloned_ = true;
    scriptState_ = Lua::CreateScript();
    // A null entry stays null here, so the objects and names remain paired by index as
    // AddManagedObject keeps them.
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

// Only for objects whose script came from CopyScriptFrom. The source is passed as the single
// argument of OnClone.
void GameObject::RunOnCloneHook(const GameObject& source)
{
    if (!hasScript_ || !scriptCloned_) {
        return;
    }
    // The copy only made its script; a script that has not started is suspended and
    // would never hear of its cloning.
    StartClonedScript();
    if (!IsScriptRunning()) {
        return;
    }
    // Pushing hands the script a reference to the source; it does not change it.
    const_cast<GameObject&>(source).PushToScript(scriptState_->GetLuaState());
    CallGlobal(*scriptState_, "OnClone", 1);
}

// Clearing the pointer makes IsScriptRunning false and GetScriptState null afterwards.
void GameObject::DeleteScript()
{
    Lua::DeleteScript(scriptState_);
    scriptState_ = nullptr;
}

} // namespace Zorvex

// The game object's script methods ("GameObject").

namespace Zorvex {

// Names are not checked for duplicates. The object and its name are appended together so the two
// lists stay index-aligned, which CopyScriptFrom and the count check in LoadManagedObjects rely
// on.
void GameObject::AddManagedObject(Core::Object* object, const Core::String& name)
{
    // The object itself would keep itself alive.
    if (object == nullptr || object == this) {
        return;
    }
    managedObjects_.emplace_back(object);
    managedObjectNames_.push_back(name);
}

namespace GameObjectScript {

using namespace Script;

// Script form: (object, name). Both arguments are needed; a null object or the object itself is
// dropped by the member method.
int AddManagedObject(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    auto* object = Lua::ToObject<Core::Object>(state, Argument(1));
    const Core::String name = Lua::ToString(state, Argument(2));
    self->AddManagedObject(object, name);
    return 0;
}

// Indices are 0-based as the member method takes them. With two mounts, index 2 or -1 gives nil
// rather than an error.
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
        self->SetName(Lua::ToString(state, Argument(1)));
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
int SetPointFromPairOrTable(lua_State* state)
{
    // With two arguments both are read as numbers. Otherwise a single table is read as a point.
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

// Both scales go back as one vector: scale x 2 and scale y 0.5 give (2, 0.5).
int GetScale(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr) {
        return 0;
    }
    Lua::PushVector2D(state, Math::Vector2D(self->GetScaleX(), self->GetScaleY()));
    return 1;
}

// Only a table is read as a colour; any other argument is ignored.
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
    // Only the low 8 bits of the layer count: 257 becomes 1 and -1 becomes 255.
    const auto layer = static_cast<std::uint8_t>(ToInteger<std::int64_t>(state, Argument(2)) & 0xFF);
    if (object != nullptr && object->GetOwner() == nullptr) {
        // The clone is released to a raw pointer because GameObject::AddCollision takes ownership
        // of it.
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

// luaL_checkinteger raises a Lua error when the second argument is not an integer. The boolean is
// false when the object already has a body or there is no physics engine.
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

// The argument count is not checked. The first argument is handed to Lua::ToObject as it is, and
// nothing is returned either way.
int SetMassProperties(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    const auto* massProperties = Lua::ToObject<Physics2D::MassProperties>(state, Argument(1));
    if (self != nullptr && massProperties != nullptr) {
        self->SetMassProperties(*massProperties);
    }
    return 0;
}

// massProperties lives only in this frame, so what reaches the script has to be a copy. Nothing is
// returned without a body.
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
    // value starts value-initialised. When the getter fails it is not pushed, and the script gets
    // no value at all, unlike with GetBodyNumber.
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
    // The getter's result is dropped, so a missing body pushes the 0 the value started with
    // instead of nothing.
    GameObject* self = ToSelf<GameObject>(state);
    float value = 0.0f;
    if (self == nullptr) {
        return 0;
    }
    (self->*Getter)(value);
    return PushNumber(state, value);
}

// The overload without an index is used, so the script gets only a boolean and no index to pass to
// RemoveForce.
int AddForce(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    auto* force = Lua::ToObject<Physics2D::Force>(state, Argument(1));
    if (self == nullptr || force == nullptr) {
        return 0;
    }
    return PushBoolean(state, self->AddForce(Core::SmartPointer<Physics2D::Force>(force)));
}

// Takes the index the engine gave when the force was added.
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

// Because a userdata is required, a script cannot pass nil to pick the local player, as the C++
// method allows.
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
        self->SetScript(Lua::ToString(state, Argument(1)));
    }
    return 0;
}

// Runs with the Constructor hook, unlike the synchronisation path.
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

// The collision-result queries: each reads the object's latest results.

// How many hits of a kind; the sprite count needs its geometric flag.
template <std::int32_t (CollisionResults::*Count)() const>
int GetCollidedCount(lua_State* state)
{
    // GetCollisionResults wraps the engine's result pool anew on each query.
    GameObject* self = ToSelf<GameObject>(state);
    return self != nullptr ? PushNumber(state, (self->GetCollisionResults().*Count)()) : 0;
}

int GetNumberOfCollidedSprites(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const bool geometric = lua_toboolean(state, Argument(1)) != 0;
    return PushNumber(state, self->GetCollisionResults().GetNumberOfCollidedSprites(geometric));
}

int GetCollidedSprite(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    // luaL_checkinteger raises a Lua error for a non-integer index. The flag is passed through to
    // GetCollidedSprite.
    const auto index = static_cast<std::int32_t>(luaL_checkinteger(state, Argument(1)));
    const bool geometric = lua_toboolean(state, Argument(2)) != 0;
    return PushObjectOrNothing(state, self->GetCollisionResults().GetCollidedSprite(index, geometric));
}

// A hit with an object (or tile map) of the name; the sprite query needs its geometric flag.
int IsCollidedWithSprite(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const Core::String name = Lua::ToString(state, Argument(1));
    const bool geometric = lua_toboolean(state, Argument(2)) != 0;
    return PushBoolean(state, self->GetCollisionResults().IsCollidedWithSprite(name, geometric));
}

int IsCollidedWithTileMap(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushBoolean(state, self->GetCollisionResults().IsCollidedWithTileMap(Lua::ToString(state, Argument(1))));
}

// Reads a 64-bit integer and keeps its low 32 bits as unsigned: -1 becomes 4294967295, and
// 4294967301 becomes 5.
std::uint32_t ToUserId(lua_State* state, int stackIndex)
{
    return static_cast<std::uint32_t>(ToInteger<std::int64_t>(state, stackIndex));
}

// A hit with a shape of the user id.
template <bool (CollisionResults::*Query)(std::uint32_t) const>
int IsCollidedWithUserId(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    return PushBoolean(state, (self->GetCollisionResults().*Query)(ToUserId(state, Argument(1))));
}

// One of the object's own shapes with the id took part in a hit; with a second
// argument the other shape's user id must match too.
template <bool (CollisionResults::*Query)(std::int32_t) const,
          bool (CollisionResults::*QueryWithOther)(std::int32_t, std::uint32_t) const>
int IsMyShapeCollided(lua_State* state)
{
    // The results are taken once and used for either query. Both template arguments can name the
    // same member because it is overloaded: the template parameter types select the one-argument
    // or the two-argument form.
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const auto myId = ToInteger<std::int32_t>(state, Argument(1));
    const CollisionResults results = self->GetCollisionResults();
    if (HasArguments(state, 2)) {
        return PushBoolean(state, (results.*QueryWithOther)(myId, ToUserId(state, Argument(2))));
    }
    return PushBoolean(state, (results.*Query)(myId));
}

// Unlike ToInteger, raises a Lua error when the argument is not an integer, then narrows the value
// to 32 bits.
std::int32_t CheckInt32(lua_State* state, int argument)
{
    return static_cast<std::int32_t>(luaL_checkinteger(state, Argument(argument)));
}

// Builds a Lua array with 1-based keys: entries {7, 9} become a table with [1] = 7 and [2] = 9. An
// empty list gives an empty table. One value, the table, is always returned.
int PushEntryList(lua_State* state, const std::vector<std::uint8_t>& entries)
{
    lua_createtable(state, 0, 0);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        lua_pushnumber(state, static_cast<double>(i + 1));
        lua_pushnumber(state, entries[i]);
        lua_settable(state, -3);
    }
    return 1;
}

// Scripts run on the main thread only: one list of entry indices serves every query
// (each query empties it first).
std::vector<std::uint8_t>& ScratchEntries()
{
    // A function-local static: made on first use and kept for the program's life, so its storage
    // is reused from query to query.
    static std::vector<std::uint8_t> entries;
    return entries;
}

// The tile-map entries of one hit that match: (id, cell x, cell y, collision side,
// hit index, first entry).
template <bool (CollisionResults::*Query)(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                          std::vector<std::uint8_t>&, std::int32_t) const>
int GetTileMapEntriesByRectangle(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 6)) {
        return 0;
    }
    // The id is read leniently with ToInteger, while the other five arguments go through
    // CheckInt32 and raise a Lua error when they are not integers. The query's boolean is not
    // passed on; the table holds whatever entries the query left.
    const auto id = ToInteger<std::int32_t>(state, Argument(1));
    const std::int32_t cellX = CheckInt32(state, 2);
    const std::int32_t cellY = CheckInt32(state, 3);
    const std::int32_t side = CheckInt32(state, 4);
    const std::int32_t hitIndex = CheckInt32(state, 5);
    const std::int32_t first = CheckInt32(state, 6);
    std::vector<std::uint8_t>& entries = ScratchEntries();
    (self->GetCollisionResults().*Query)(id, cellX, cellY, side, hitIndex, entries, first);
    return PushEntryList(state, entries);
}

// As above with a hot-spot index after the id: (id, hot spot, cell x, cell y,
// collision side, hit index, first entry). Static entries carry no collision side.
template <bool UsesSide>
int GetTileMapEntriesByHotSpot(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 7)) {
        return 0;
    }
    const auto id = ToInteger<std::int32_t>(state, Argument(1));
    const std::int32_t hotSpot = CheckInt32(state, 2);
    const std::int32_t cellX = CheckInt32(state, 3);
    const std::int32_t cellY = CheckInt32(state, 4);
    // The side is read and checked in both forms, though only the new-entries query receives it.
    const std::int32_t side = CheckInt32(state, 5);
    const std::int32_t hitIndex = CheckInt32(state, 6);
    const std::int32_t first = CheckInt32(state, 7);
    std::vector<std::uint8_t>& entries = ScratchEntries();
    const CollisionResults results = self->GetCollisionResults();
    if constexpr (UsesSide) {
        results.GetTileMapNewEntries_UsingHotSpot(id, hotSpot, cellX, cellY, side, hitIndex, entries, first);
    } else {
        results.GetTileMapStaticEntries_UsingHotSpot(id, hotSpot, cellX, cellY, hitIndex, entries, first);
    }
    return PushEntryList(state, entries);
}

// A result record as a table, or nil.
template <class Record>
int PushRecordOrNil(lua_State* state, int (*push)(lua_State*, const Record*), const Record* record)
{
    // A negative answer from push is taken to mean no record, and nil is pushed instead. Either
    // way one value is returned.
    if (push(state, record) < 0) {
        lua_pushnil(state);
    }
    return 1;
}

// Fetches the record of the hit at the given index with Get and pushes it with Push. Circles, line
// segments and tile maps share this pattern.
template <class Record, Record* (CollisionResults::*Get)(std::int32_t) const,
          int (*Push)(lua_State*, const Record*)>
int GetCollidedData(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 1)) {
        return 0;
    }
    const auto index = ToInteger<std::int32_t>(state, Argument(1));
    return PushRecordOrNil(state, Push, (self->GetCollisionResults().*Get)(index));
}

// A true second argument picks the geometric record and its push function; false picks the other
// record type.
int GetCollidedSpriteData(lua_State* state)
{
    GameObject* self = ToSelf<GameObject>(state);
    if (self == nullptr || !HasArguments(state, 2)) {
        return 0;
    }
    const auto index = ToInteger<std::int32_t>(state, Argument(1));
    const CollisionResults results = self->GetCollisionResults();
    if (lua_toboolean(state, Argument(2)) != 0) {
        return PushRecordOrNil(state, Collision2D::PushDGEO_C, results.GetCollidedSpriteGeometricData(index));
    }
    return PushRecordOrNil(state, Collision2D::PushBRECT_C, results.GetCollidedSpriteData(index));
}

using G = GameObject;

// Maps each script name to a C function and ends with the null entry that ListsName and
// ComposeGameObjectMethods stop at. Most rows use generic wrappers instantiated with a GameObject
// member. The static_casts pick one overload where the member is overloaded.
const luaL_Reg kGameObjectMethods[] = {
    {"ObjectFunction", ObjectFunction<GameObject>},
    {"AddManagedObject", AddManagedObject},
    {"Mount", CallWithObject<G, G, &G::Mount>},
    {"GetMount", GetMount},
    {"UnMount", CallWithObject<G, G, &G::UnMount>},
    {"GetMountsCount", GetNumberMethod<G, &G::GetMountsCount>},
    {"IsMounted", GetBooleanMethod<G, &G::IsMounted>},
    {"GetMountSupport", GetMountSupport},
    {"GetLayer", GetLayer},
    {"SetName", SetName},
    {"GetName", GetName},
    {"GetID", GetNumberMethod<G, &G::GetID>},
    {"SetLifeTime", CallWithNumber<G, &G::SetLifeTime>},
    {"GetLifeTime", GetNumberMethod<G, &G::GetLifeTime>},
    {"GetAge", GetNumberMethod<G, &G::GetAge>},
    {"ResetAge", CallMethod<G, &G::ResetAge>},
    {"SetVisible", SetVisible},
    {"GetVisible", GetBooleanMethod<G, &G::GetVisible>},
    {"Destroy", Destroy},
    {"IsDestroyed", GetBooleanMethod<G, &G::IsDestroyed>},
    {"SetPosition", SetPointFromPairOrTable<static_cast<void (G::*)(float, float)>(&G::SetPosition)>},
    {"SetPositionX", CallWithNumber<G, &G::SetPositionX>},
    {"SetPositionY", CallWithNumber<G, &G::SetPositionY>},
    {"GetPosition", GetVector<G, static_cast<const Math::Vector2D& (G::*)() const>(&G::GetPosition), Lua::PushPoint2D>},
    {"GetPositionX", GetNumberMethod<G, &G::GetPositionX>},
    {"GetPositionY", GetNumberMethod<G, &G::GetPositionY>},
    {"SetOldPosition", SetPointFromPairOrTable<static_cast<void (G::*)(float, float)>(&G::SetOldPosition)>},
    {"SetZOrder", CallWithNumber<G, &G::SetZOrder>},
    {"GetZOrder", GetNumberMethod<G, &G::GetZOrder>},
    {"SetRotationAngle", CallWithNumber<G, &G::SetRotationAngle>},
    {"SetOldRotationAngle", CallWithNumber<G, &G::SetOldRotationAngle>},
    {"GetRotationAngle", GetNumberMethod<G, &G::GetRotationAngle>},
    {"SetDirection", CallWithVector<G, static_cast<void (G::*)(const Math::Vector2D&)>(&G::SetDirection)>},
    {"SetDirectionX", CallWithNumber<G, &G::SetDirectionX>},
    {"SetDirectionY", CallWithNumber<G, &G::SetDirectionY>},
    {"GetDirection", GetVector<G, static_cast<Math::Vector2D (G::*)() const>(&G::GetDirection), Lua::PushVector2D>},
    {"GetDirectionX", GetNumberMethod<G, &G::GetDirectionX>},
    {"GetDirectionY", GetNumberMethod<G, &G::GetDirectionY>},
    {"SetScale", CallWithTwoNumbers<G, &G::SetScale>},
    {"SetScaleX", CallWithNumber<G, &G::SetScaleX>},
    {"SetScaleY", CallWithNumber<G, &G::SetScaleY>},
    {"GetScale", GetScale},
    {"GetScaleX", GetNumberMethod<G, &G::GetScaleX>},
    {"GetScaleY", GetNumberMethod<G, &G::GetScaleY>},
    {"SetCenter", CallWithVector<G, static_cast<void (G::*)(const Math::Vector2D&)>(&G::SetCenter)>},
    {"SetCenterX", CallWithNumber<G, &G::SetCenterX>},
    {"SetCenterY", CallWithNumber<G, &G::SetCenterY>},
    {"GetCenter", GetVector<G, static_cast<const Math::Vector2D& (G::*)() const>(&G::GetCenter), Lua::PushPoint2D>},
    {"GetCenterX", GetNumberMethod<G, &G::GetCenterX>},
    {"GetCenterY", GetNumberMethod<G, &G::GetCenterY>},
    {"SetModulationColor", SetModulationColor},
    {"SetModulationR", CallWithNumber<G, &G::SetModulationR>},
    {"SetModulationG", CallWithNumber<G, &G::SetModulationG>},
    {"SetModulationB", CallWithNumber<G, &G::SetModulationB>},
    {"GetModulationColor", GetModulationColor},
    {"GetModulationR", GetNumberMethod<G, &G::GetModulationR>},
    {"GetModulationG", GetNumberMethod<G, &G::GetModulationG>},
    {"GetModulationB", GetNumberMethod<G, &G::GetModulationB>},
    {"SetOpacity", CallWithNumber<G, &G::SetOpacity>},
    {"GetOpacity", GetNumberMethod<G, &G::GetOpacity>},
    {"AddCollision", AddCollision},
    {"RemoveCollision", CallMethod<G, &G::RemoveCollision>},
    {"ObjectInCollision", GetBooleanMethod<G, &G::ObjectInCollision>},
    {"GetCollisionId", GetCollisionId},
    {"GetCollisionObject", GetCollisionObject},
    {"GetTileMapCollisionObject", GetTileMapCollisionObject},
    {"AddPhysicalProperties", AddPhysicalProperties},
    {"RemovePhysicalProperties", CallForBoolean<G, &G::RemovePhysicalProperties>},
    {"SetMassProperties", SetMassProperties},
    {"GetMassProperties", GetMassProperties},
    {"GetCenterOfMass", GetBodyValue<Math::Point2D, &G::GetCenterOfMass, Lua::PushPoint2D>},
    {"SetVelocity", CallWithVectorForBoolean<G, &G::SetVelocity>},
    {"GetVelocity", GetBodyValue<Math::Vector2D, &G::GetVelocity, Lua::PushVector2D>},
    {"SetAngularVelocity", CallWithNumberForBoolean<G, &G::SetAngularVelocity>},
    {"GetAngularVelocity", GetBodyNumber<&G::GetAngularVelocity>},
    {"SetSpeed", CallWithNumberForBoolean<G, &G::SetSpeed>},
    {"GetSpeed", GetBodyNumber<&G::GetSpeed>},
    {"SetVelocityDirection", CallWithVectorForBoolean<G, &G::SetVelocityDirection>},
    {"GetVelocityDirection", GetBodyValue<Math::Vector2D, &G::GetVelocityDirection, Lua::PushVector2D>},
    {"AddForce", AddForce},
    {"RemoveForce", RemoveForce},
    {"RemoveAllForces", CallMethod<G, &G::RemoveAllForces>},
    {"GetPhysicsId", GetNumberMethod<G, &G::GetPhysicsId>},
    {"GetNetworkKeyboard", GetNetworkKeyboard},
    {"GetNetworkMouse", GetNetworkMouse},
    {"GetNetworkOwner", GetNetworkOwner},
    {"ChangeNetworkOwner", ChangeNetworkOwner},
    {"GetNumberOfCollidedSprites", GetNumberOfCollidedSprites},
    {"GetNumberOfCollidedCircles", GetCollidedCount<&CollisionResults::GetNumberOfCollidedCircles>},
    {"GetNumberOfCollidedLineSegments", GetCollidedCount<&CollisionResults::GetNumberOfCollidedLineSegments>},
    {"GetNumberOfCollidedTileMaps", GetCollidedCount<&CollisionResults::GetNumberOfCollidedTileMaps>},
    {"GetCollidedSprite", GetCollidedSprite},
    {"GetCollidedTileMap", DoNothing},
    {"IsCollidedWithSprite", IsCollidedWithSprite},
    {"IsCollidedWithSpriteLineSegment", IsCollidedWithUserId<&CollisionResults::IsCollidedWithSpriteLineSegment>},
    {"IsCollidedWithSpriteCircle", IsCollidedWithUserId<&CollisionResults::IsCollidedWithSpriteCircle>},
    {"IsCollidedWithLineSegment", IsCollidedWithUserId<&CollisionResults::IsCollidedWithLineSegment>},
    {"IsCollidedWithCircle", IsCollidedWithUserId<&CollisionResults::IsCollidedWithCircle>},
    {"IsCollidedWithTileMap", IsCollidedWithTileMap},
    {"IsMyLineSegmentCollided",
     IsMyShapeCollided<&CollisionResults::IsMyLineSegmentCollided, &CollisionResults::IsMyLineSegmentCollided>},
    {"IsMyCircleCollided",
     IsMyShapeCollided<&CollisionResults::IsMyCircleCollided, &CollisionResults::IsMyCircleCollided>},
    {"GetTileMapNewEntries_UsingBoundingRectangle",
     GetTileMapEntriesByRectangle<&CollisionResults::GetTileMapNewEntries_UsingBoundingRectangle>},
    {"GetTileMapStaticEntries_UsingBoundingRectangle",
     GetTileMapEntriesByRectangle<&CollisionResults::GetTileMapStaticEntries_UsingBoundingRectangle>},
    {"GetTileMapNewEntries_UsingHotSpot", GetTileMapEntriesByHotSpot<true>},
    {"GetTileMapStaticEntries_UsingHotSpot", GetTileMapEntriesByHotSpot<false>},
    {"GetCollidedCircleData",
     GetCollidedData<Collision2D::CIR_C, &CollisionResults::GetCollidedCircleData, Collision2D::PushCIR_C>},
    {"GetCollidedLineSegmentData",
     GetCollidedData<Collision2D::LNS_C, &CollisionResults::GetCollidedLineSegmentData, Collision2D::PushLNS_C>},
    {"GetCollidedTileMapData",
     GetCollidedData<Collision2D::TMAP_C, &CollisionResults::GetCollidedTileMapData, Collision2D::PushTMAP_C>},
    {"GetCollidedSpriteData", GetCollidedSpriteData},
    {"SetScript", SetScript},
    {"RunScript", RunScript},
    {nullptr, nullptr},
};

// The four rows that ComposeGameObjectMethods drops when keepCollidedData is false.
bool IsCollidedDataRow(std::string_view name)
{
    return name == "GetCollidedCircleData" || name == "GetCollidedLineSegmentData" ||
           name == "GetCollidedTileMapData" || name == "GetCollidedSpriteData";
}

// A linear scan up to the null-named terminator, which methods must have.
bool ListsName(const luaL_Reg* methods, std::string_view name)
{
    for (const luaL_Reg* method = methods; method->name != nullptr; ++method) {
        if (name == method->name) {
            return true;
        }
    }
    return false;
}

// Frees the clone once the script lets its userdata go.
void ReleaseClone(void* clone)
{
    // Balances the AddRef in PushClone.
    static_cast<GameObject*>(clone)->Release();
}

} // namespace GameObjectScript

// Returns the static table, which stays valid for the program's life.
const luaL_Reg* GameObject::ScriptMethods()
{
    return GameObjectScript::kGameObjectMethods;
}

namespace Script {

// The clone's chunk runs before the object reaches the script, so the script gets an object whose
// script has started. AddRef keeps the copy alive while the userdata just pushed at the top of the
// stack (-1) lives; ReleaseClone drops that reference.
int PushClone(lua_State* state, GameObject* copy)
{
    copy->StartClonedScript();
    copy->PushToScript(state);
    copy->AddRef();
    Core::TieToUserdata(state, -1, GameObjectScript::ReleaseClone, copy);
    return 1;
}

// Builds the method list for a type built on GameObject. Inherited rows come first, without
// ChangeNetworkOwner, without the collided-data rows unless keepCollidedData is set, and without
// any name ownMethods lists; then all of ownMethods follow. If ownMethods has GetName, the base
// GetName is skipped and the own one is added at the end. Only the name pointers are copied, so
// the strings in ownMethods must outlive the result.
std::vector<luaL_Reg> ComposeGameObjectMethods(const luaL_Reg* ownMethods, bool keepCollidedData)
{
    std::vector<luaL_Reg> methods;
    for (const luaL_Reg* method = GameObjectScript::kGameObjectMethods; method->name != nullptr; ++method) {
        const std::string_view name(method->name);
        const bool dropped = name == "ChangeNetworkOwner" || (!keepCollidedData && GameObjectScript::IsCollidedDataRow(name));
        if (!dropped && !GameObjectScript::ListsName(ownMethods, name)) {
            methods.push_back(*method);
        }
    }
    for (const luaL_Reg* method = ownMethods; method->name != nullptr; ++method) {
        methods.push_back(*method);
    }
    // The closing null entry lets the result be walked like the static table, as ListsName walks
    // it.
    methods.push_back({nullptr, nullptr});
    return methods;
}

} // namespace Script

} // namespace Zorvex
