#include "core/Core_ScriptObject.h"

#include "core/Core_Object.h"

#include <lua.hpp>

#include <unordered_map>
#include <vector>

namespace Core {

namespace {

// Registry keys (their addresses): the weak-keyed set of userdata that hold engine
// objects, and the cache of pushed objects' userdata (script class name -> object
// address -> userdata, with weak values).
const char engineObjectsKey = 0;
const char pushedObjectsKey = 0;
// The metatable of the tie userdata, and the key of a tie in a userdata's environment.
const char tieMetatableKey = 0;
const char tieKey = 0;

// What a tie userdata holds: released by its collection.
struct Tie {
    void (*release)(void* target);
    void* target;
};

int ReleaseTie(lua_State* state)
{
    auto* tie = static_cast<Tie*>(lua_touserdata(state, 1));
    if (tie != nullptr && tie->release != nullptr) {
        void (*release)(void*) = tie->release;
        tie->release = nullptr;
        release(tie->target);
    }
    return 0;
}

// The live objects pushed with a serial. A serial names a slot of the table (low 32
// bits) and the slot's generation (high 32 bits), so checking a userdata on every
// script call is one load; an object's slot is found by address only when it is
// pushed or destroyed. A freed slot is reused with the next generation, and retired
// once its generations run out, so no serial is ever given twice.
class LiveObjects {
public:
    std::uint64_t SerialOf(const Base& object)
    {
        auto [entry, added] = slotOf_.try_emplace(&object, 0);
        if (added) {
            entry->second = TakeSlot();
        }
        return slots_[entry->second].serial;
    }

    bool IsLive(std::uint64_t serial) const
    {
        const std::uint64_t slot = serial & kSlotMask;
        return slot < slots_.size() && slots_[slot].live && slots_[slot].serial == serial;
    }

    void Forget(const Base& object)
    {
        if (slotOf_.empty()) {
            return;
        }
        const auto found = slotOf_.find(&object);
        if (found == slotOf_.end()) {
            return;
        }
        Slot& slot = slots_[found->second];
        slot.live = false;
        if ((slot.serial >> kGenerationShift) < kMaxGeneration) {
            slot.serial += std::uint64_t{1} << kGenerationShift;
            freeSlots_.push_back(found->second);
        }
        slotOf_.erase(found);
    }

private:
    static constexpr int kGenerationShift = 32;
    static constexpr std::uint64_t kSlotMask = 0xffffffffu;
    static constexpr std::uint64_t kMaxGeneration = 0xffffffffu;

    struct Slot {
        std::uint64_t serial;
        bool live;
    };

    std::uint32_t TakeSlot()
    {
        if (freeSlots_.empty()) {
            const auto index = static_cast<std::uint32_t>(slots_.size());
            slots_.push_back(Slot{(std::uint64_t{1} << kGenerationShift) | index, true});
            return index;
        }
        const std::uint32_t index = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[index].live = true;
        return index;
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::unordered_map<const Base*, std::uint32_t> slotOf_;
};

LiveObjects& Live()
{
    static LiveObjects live;
    return live;
}

// Pushes the registry table under the key, made with the given weak mode when missing.
void PushRegistryTable(lua_State* state, const char* key, const char* weakMode)
{
    lua_pushlightuserdata(state, const_cast<char*>(key));
    lua_rawget(state, LUA_REGISTRYINDEX);
    if (lua_istable(state, -1)) {
        return;
    }
    lua_pop(state, 1);
    lua_newtable(state);
    if (weakMode != nullptr) {
        lua_newtable(state);
        lua_pushstring(state, weakMode);
        lua_setfield(state, -2, "__mode");
        lua_setmetatable(state, -2);
    }
    lua_pushlightuserdata(state, const_cast<char*>(key));
    lua_pushvalue(state, -2);
    lua_rawset(state, LUA_REGISTRYINDEX);
}

bool IsEngineObject(lua_State* state, int stackIndex)
{
    const int absolute = AbsoluteStackIndex(state, stackIndex);
    PushRegistryTable(state, &engineObjectsKey, "k");
    lua_pushvalue(state, absolute);
    lua_rawget(state, -2);
    const bool listed = lua_toboolean(state, -1) != 0;
    lua_pop(state, 2);
    return listed;
}

// Pushes the weak table of the userdata pushed under the script class name.
void PushObjectCache(lua_State* state, const char* scriptClassName)
{
    PushRegistryTable(state, &pushedObjectsKey, nullptr);
    lua_getfield(state, -1, scriptClassName);
    if (!lua_istable(state, -1)) {
        lua_pop(state, 1);
        lua_newtable(state);
        lua_newtable(state);
        lua_pushstring(state, "v");
        lua_setfield(state, -2, "__mode");
        lua_setmetatable(state, -2);
        lua_pushvalue(state, -1);
        lua_setfield(state, -3, scriptClassName);
    }
    lua_remove(state, -2);
}

// Gives the userdata on top the metatable registered under the script class name,
// when there is one.
void SetClassMetatable(lua_State* state, const char* scriptClassName)
{
    lua_getfield(state, LUA_REGISTRYINDEX, scriptClassName);
    if (lua_istable(state, -1)) {
        lua_setmetatable(state, -2);
    } else {
        lua_pop(state, 1);
    }
}

// Leaves the cached userdata of the object on top and answers true, when there is
// one that still holds this very object (not an earlier one at the same address).
// A class installed since it was made gives it its metatable now.
bool PushCachedUserdata(lua_State* state, Base* object, std::uint64_t serial, const char* scriptClassName)
{
    lua_pushlightuserdata(state, object);
    lua_rawget(state, -2);
    const auto* block = static_cast<const ScriptObjectBlock*>(lua_touserdata(state, -1));
    if (lua_type(state, -1) == LUA_TUSERDATA && block->object == object && block->serial == serial) {
        SetClassMetatable(state, scriptClassName);
        return true;
    }
    lua_pop(state, 1);
    return false;
}

std::uint64_t SerialOf(Base* object)
{
    auto* counted = dynamic_cast<Object*>(object);
    return counted != nullptr ? ScriptSerialOf(*counted) : 0;
}

} // namespace

void TieToUserdata(lua_State* state, int stackIndex, void (*release)(void* target), void* target)
{
    const int userdata = AbsoluteStackIndex(state, stackIndex);
    // A userdata's environment is the creating function's until one is set: only our
    // own key tells that a tie is there.
    lua_getfenv(state, userdata);
    lua_pushlightuserdata(state, const_cast<char*>(&tieKey));
    lua_rawget(state, -2);
    const bool tied = !lua_isnil(state, -1);
    lua_pop(state, 2);
    if (tied) {
        release(target);
        return;
    }
    auto* tie = static_cast<Tie*>(lua_newuserdata(state, sizeof(Tie)));
    *tie = Tie{release, target};
    PushRegistryTable(state, &tieMetatableKey, nullptr);
    lua_pushcfunction(state, ReleaseTie);
    lua_setfield(state, -2, "__gc");
    lua_setmetatable(state, -2);
    lua_createtable(state, 0, 1);
    lua_pushlightuserdata(state, const_cast<char*>(&tieKey));
    lua_pushvalue(state, -3);
    lua_rawset(state, -3);
    lua_setfenv(state, userdata);
    lua_pop(state, 1);
}

int AbsoluteStackIndex(lua_State* state, int stackIndex)
{
    return stackIndex < 0 && stackIndex > LUA_REGISTRYINDEX ? lua_gettop(state) + stackIndex + 1 : stackIndex;
}

void* NewScriptUserdata(lua_State* state, std::size_t size, const char* scriptClassName)
{
    void* memory = lua_newuserdata(state, size);
    *static_cast<ScriptObjectBlock*>(memory) = ScriptObjectBlock{nullptr, 0};
    SetClassMetatable(state, scriptClassName);
    PushRegistryTable(state, &engineObjectsKey, "k");
    lua_pushvalue(state, -2);
    lua_pushboolean(state, 1);
    lua_rawset(state, -3);
    lua_pop(state, 1);
    return memory;
}

namespace {

// Pushes the userdata of the object with the serial (0: held without a check).
int PushWithSerial(lua_State* state, Base* object, std::uint64_t serial, const char* scriptClassName)
{
    PushObjectCache(state, scriptClassName);
    if (!PushCachedUserdata(state, object, serial, scriptClassName)) {
        auto* block = static_cast<ScriptObjectBlock*>(NewScriptUserdata(state, sizeof(ScriptObjectBlock), scriptClassName));
        *block = ScriptObjectBlock{object, serial};
        if (object != nullptr) {
            lua_pushlightuserdata(state, object);
            lua_pushvalue(state, -2);
            lua_rawset(state, -4);
        }
    }
    lua_remove(state, -2);
    return 1;
}

} // namespace

int PushScriptObject(lua_State* state, Base* object, const char* scriptClassName)
{
    if (state == nullptr) {
        return 0;
    }
    return PushWithSerial(state, object, object != nullptr ? SerialOf(object) : 0, scriptClassName);
}

int PushForgettableScriptObject(lua_State* state, Base* object, const char* scriptClassName)
{
    if (state == nullptr) {
        return 0;
    }
    return PushWithSerial(state, object, object != nullptr ? Live().SerialOf(*object) : 0, scriptClassName);
}

Base* ToScriptObject(lua_State* state, int stackIndex)
{
    if (state == nullptr || lua_type(state, stackIndex) != LUA_TUSERDATA ||
        lua_objlen(state, stackIndex) < sizeof(ScriptObjectBlock)) {
        return nullptr;
    }
    const auto* block = static_cast<const ScriptObjectBlock*>(lua_touserdata(state, stackIndex));
    if (block->serial == 0) {
        return IsEngineObject(state, stackIndex) ? block->object : nullptr;
    }
    // A serial is given only by our own pushes, and a live object keeps the one it
    // got; a userdata of a destroyed object (or of an earlier one at its address)
    // no longer matches.
    return Live().IsLive(block->serial) ? block->object : nullptr;
}

std::uint64_t ScriptSerialOf(Object& object)
{
    object.pushedToScript_ = true;
    return Live().SerialOf(object);
}

void ForgetScriptObject(const Base& object)
{
    Live().Forget(object);
}

} // namespace Core
