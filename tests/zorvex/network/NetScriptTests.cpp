/*
 * Tests the script bindings of players, session entries, groups and the layer by calling their Lua
 * C functions directly, without running any script text. ScriptCall pushes the receiver object,
 * then the arguments, finds the named function in a luaL_Reg table, puts it beneath them and calls
 * it. Results are then read at stack index 1 upward. Each call clears the stack first, so results
 * must be read before the next call. NetScript adds one ScriptCall to the layer fixture, whose net
 * and recorded messages the layer test uses.
 */
#include "tests/zorvex/network/NetLayerSupport.h"

#include "core/Core_ScriptValues.h"
#include "zorvex/Zorvex_NetPayload.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <functional>

namespace {

// Calls a script method on the object with the arguments pushed by pushArguments;
// the results stay on the stack, and their number is returned.
class ScriptCall {
public:
    // Each ScriptCall owns a fresh Lua state and closes it in the destructor. Copying is deleted
    // so the state is closed exactly once.
    ScriptCall() : state_(luaL_newstate()) {}
    ~ScriptCall() { lua_close(state_); }
    ScriptCall(const ScriptCall&) = delete;
    ScriptCall& operator=(const ScriptCall&) = delete;

    int operator()(const luaL_Reg* methods, const char* name, Core::Base& self,
                   const std::function<void(lua_State*)>& pushArguments = [](lua_State*) {})
    {
        // Drops the results of the previous call, so this call's results start at index 1.
        lua_settop(state_, 0);
        self.PushToScript(state_);
        pushArguments(state_);
        // Searches the table in order until the entry whose name is null, which is how luaL_Reg
        // arrays end.
        for (const luaL_Reg* method = methods; method->name != nullptr; ++method) {
            if (std::strcmp(method->name, name) == 0) {
                lua_pushcfunction(state_, method->func);
                // lua_call needs the function below its arguments, so it is moved to index 1,
                // under the receiver and the arguments.
                lua_insert(state_, 1);
                // The argument count is the receiver plus the pushed values. For example, a
                // receiver and 3 arguments give top 5, function included, so 4 arguments.
                // Afterwards the stack holds only the results, so its top is their count.
                lua_call(state_, lua_gettop(state_) - 1, LUA_MULTRET);
                return lua_gettop(state_);
            }
        }
        // An unknown name records a test failure and returns -1, which matches no expected count.
        ADD_FAILURE() << "no script method " << name;
        return -1;
    }

    lua_State* State() const { return state_; }
    template <class T>
    T* ObjectAt(int index) const
    {
        return Lua::ToObject<T>(state_, index);
    }

private:
    lua_State* state_;
};

class NetScript : public NetLayerTest::LayerFixture {
protected:
    ScriptCall call;
};

// Scripts create players, layers and session entries as they create other classes;
// the layer made so has its all-players group, as every player operation needs.
TEST_F(NetScript, ScriptConstructionMakesDefaultObjects)
{
    // Builds each object through its constructor that takes a Lua state, as a script's creation
    // would.
    lua_State* state = call.State();
    Core::SmartPointer<Zorvex::QelPlayer> player = QEL_NEW Zorvex::QelPlayer(state);
    EXPECT_EQ(player->GetName(), Core::String());
    EXPECT_EQ(player->GetID(), 0);
    EXPECT_FALSE(player->IsLocal() || player->IsHost());

    const Zorvex::QelBroadcast entry(state);
    EXPECT_EQ(entry.GetHostName(), Core::String());
    EXPECT_EQ(entry.GetMaxPlayers(), 0);
    EXPECT_EQ(entry.GetAge(), 0.0f);

    const Zorvex::QelNet layer(state);
    EXPECT_FALSE(layer.IsInitialized());
    ASSERT_NE(layer.GetAllPlayers(), nullptr);
    EXPECT_EQ(layer.GetAllPlayers()->GetName(), Core::String("All_Players"));
    EXPECT_EQ(layer.GetBroadcastTimeOut(), 0.5f);
}

TEST_F(NetScript, PlayerAndBroadcastMethodsReadTheirValues)
{
    Core::SmartPointer<Zorvex::QelPlayer> player = QEL_NEW Zorvex::QelPlayer("ann", true, false, Network::Address());
    player->SetID(4);
    const luaL_Reg* methods = Zorvex::QelPlayer::ScriptMethods();
    // Each getter leaves exactly one result, checked before it is read at index 1.
    ASSERT_EQ(call(methods, "GetName", *player.Get()), 1);
    EXPECT_STREQ(lua_tostring(call.State(), 1), "ann");
    ASSERT_EQ(call(methods, "IsLocal", *player.Get()), 1);
    EXPECT_TRUE(lua_isboolean(call.State(), 1) && lua_toboolean(call.State(), 1));
    ASSERT_EQ(call(methods, "GetID", *player.Get()), 1);
    EXPECT_EQ(lua_tonumber(call.State(), 1), 4.0);
    // Another class at the receiver's place: nothing.
    Core::SmartPointer<Zorvex::QelGroup> group = QEL_NEW Zorvex::QelGroup("team", nullptr);
    EXPECT_EQ(call(methods, "GetName", *group.Get()), 0);

    Zorvex::Advertisement advertisement;
    advertisement.name = "Room";
    advertisement.maxPlayers = 4;
    advertisement.passwordFlag = 1;
    // An entry built from an advertisement reports the advertisement's fields, and
    // GetSessionMaxPlayers returns maxPlayers.
    Zorvex::QelBroadcast entry(advertisement);
    ASSERT_EQ(call(Zorvex::QelBroadcast::ScriptMethods(), "GetHostName", entry), 1);
    EXPECT_STREQ(lua_tostring(call.State(), 1), "Room");
    ASSERT_EQ(call(Zorvex::QelBroadcast::ScriptMethods(), "GetSessionMaxPlayers", entry), 1);
    EXPECT_EQ(lua_tonumber(call.State(), 1), 4.0);
}

TEST_F(NetScript, GroupMethodsTakePlayersByObjectIdOrName)
{
    Core::SmartPointer<Zorvex::QelGroup> group = QEL_NEW Zorvex::QelGroup("team", nullptr);
    Core::SmartPointer<Zorvex::QelPlayer> ann = QEL_NEW Zorvex::QelPlayer("ann", false, false, Network::Address());
    ann->SetID(2);
    const luaL_Reg* methods = Zorvex::QelGroup::ScriptMethods();
    Zorvex::QelGroup& self = *group.Get();
    // AddPlayer gives no result both with no argument and with a bare number, even though 2 is
    // ann's id. Only a player object is added.
    EXPECT_EQ(call(methods, "AddPlayer", self), 0);
    EXPECT_EQ(call(methods, "AddPlayer", self, [](lua_State* state) { lua_pushnumber(state, 2); }), 0);
    ASSERT_EQ(call(methods, "AddPlayer", self, [&](lua_State* state) { ann->PushToScript(state); }), 1);
    EXPECT_TRUE(lua_toboolean(call.State(), 1));
    // A number selects a player by id: 2.7 finds ann, whose id is 2, so the fraction is dropped
    // rather than rounded up to 3.
    ASSERT_EQ(call(methods, "QueryPlayer", self, [](lua_State* state) { lua_pushnumber(state, 2.7); }), 1);
    EXPECT_EQ(call.ObjectAt<Zorvex::QelPlayer>(1), ann.Get());
    ASSERT_EQ(call(methods, "QueryPlayer", self, [](lua_State* state) { lua_pushstring(state, "bob"); }), 1);
    EXPECT_TRUE(lua_isnil(call.State(), 1));
    // The group was made with a null owner, so GetOwner yields nil.
    ASSERT_EQ(call(methods, "GetOwner", self), 1);
    EXPECT_TRUE(lua_isnil(call.State(), 1));
    EXPECT_EQ(call(methods, "RemovePlayer", self), 0);
    // RemovePlayer takes a name, and after it the group is empty again.
    ASSERT_EQ(call(methods, "RemovePlayer", self, [](lua_State* state) { lua_pushstring(state, "ann"); }), 1);
    EXPECT_TRUE(lua_toboolean(call.State(), 1));
    ASSERT_EQ(call(methods, "GetSize", self), 1);
    EXPECT_EQ(lua_tonumber(call.State(), 1), 0.0);
}

TEST_F(NetScript, LayerMethodsFollowTheirArgumentRules)
{
    const luaL_Reg* methods = Zorvex::QelNet::ScriptMethods();
    // Before Initialize there are no session players, and the call yields nil rather than an empty
    // table.
    ASSERT_EQ(call(methods, "GetSessionPlayers", net), 1);
    EXPECT_TRUE(lua_isnil(call.State(), 1));
    ASSERT_TRUE(net.Initialize(true, &NetLayerTest::RecordMessage, "Room", "", 5, 3, 60, 3000, 0));
    ASSERT_TRUE(net.HostSession("host", 4, 3, 0.25f));
    ASSERT_EQ(call(methods, "GetSessionPlayers", net), 1);
    ASSERT_TRUE(lua_istable(call.State(), 1));
    // After hosting, the table's first element is the local host player.
    lua_rawgeti(call.State(), 1, 1);
    EXPECT_EQ(call.ObjectAt<Zorvex::QelPlayer>(-1), net.GetLocalPlayer());

    // Too few arguments: nothing; the data methods do nothing at all.
    EXPECT_EQ(call(methods, "SendTextMessage", net, [](lua_State* state) { lua_pushboolean(state, 1); }), 0);
    EXPECT_EQ(call(methods, "SendDataMessage", net, [](lua_State* state) { lua_pushnumber(state, 1); }), 0);
    // Clears the recorded messages so that the count below sees only this send.
    NetLayerTest::ReceivedMessages().clear();
    // With its three arguments, SendTextMessage returns true, and the host records its own text
    // once.
    ASSERT_EQ(call(methods, "SendTextMessage", net,
                   [](lua_State* state) {
                       lua_pushboolean(state, 1);
                       lua_pushstring(state, "hi");
                       lua_pushboolean(state, 1);
                   }),
              1);
    EXPECT_TRUE(lua_toboolean(call.State(), 1));
    EXPECT_EQ(NetLayerTest::CountMessages("text " + std::to_string(net.GetLocalPlayer()->GetID()) + ":host hi"), 1u);

    // Group id 1 is the layer's all-players group.
    ASSERT_EQ(call(methods, "QueryGroup", net, [](lua_State* state) { lua_pushnumber(state, 1); }), 1);
    EXPECT_EQ(call.ObjectAt<Zorvex::QelGroup>(1), net.GetAllPlayers());
    ASSERT_EQ(call(methods, "QueryPlayer", net, [](lua_State* state) { lua_pushstring(state, "host"); }), 1);
    EXPECT_EQ(call.ObjectAt<Zorvex::QelPlayer>(1), net.GetLocalPlayer());
    ASSERT_EQ(call(methods, "GetBroadcastTimeOut", net), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(lua_tonumber(call.State(), 1)), 0.5f);
}

} // namespace
