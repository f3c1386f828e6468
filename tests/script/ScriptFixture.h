#pragma once

#include "script/Lua_ScriptEngine.h"
#include "tests/support/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace ScriptTests {

// A fresh global script state for every test; script files written through it are
// removed afterwards.
class ScriptFixture : public ::testing::Test {
protected:
    void SetUp() override { Lua::InitializeScriptEngine(); }
    void TearDown() override
    {
        Lua::ShutdownScriptEngine();
        for (const std::string& name : written_) {
            std::remove(name.c_str());
        }
    }

    Core::String WriteScript(const std::string& name, const std::string& text)
    {
        std::ofstream(name, std::ios::binary) << text;
        written_.push_back(name);
        return Core::String(name.c_str());
    }

    // A new script running the text as its main chunk.
    LuaScript* StartScript(const std::string& text)
    {
        const std::string name = "script" + std::to_string(written_.size()) + ".lua";
        LuaScript* script = Lua::CreateScript();
        script->SetScript(WriteScript(name, text).c_str());
        return script;
    }

    static double GlobalNumber(const LuaScript& script, const char* name)
    {
        return ScriptTest::GlobalNumber(script.GetLuaState(), name);
    }

    // Runs the chunk in the global state; "" when it ran, else its error message.
    static std::string RunInGlobalState(const std::string& code)
    {
        lua_State* state = Lua::GetGlobalState();
        const int top = lua_gettop(state);
        std::string error;
        if (luaL_dostring(state, code.c_str()) != 0) {
            error = lua_tostring(state, -1);
        }
        lua_settop(state, top);
        return error;
    }

private:
    std::vector<std::string> written_;
};

} // namespace ScriptTests
