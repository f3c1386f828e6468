/*
 * Implements the script fixture. SetUp builds a game over three levels of the same shape, turns
 * scripts on, runs the first frame, loads the Lua helpers in kShow and publishes game, level, back
 * and front as globals. Run and Results execute chunks in the one global Lua state and clear its
 * stack after each call. Results wraps a chunk in ShowCall so that its return values come back as
 * text. TearDown exits the game and deletes only the script files the test wrote.
 */
#include "tests/zorvex/ScriptBindingFixture.h"

#include "pal/PAL_Path.h"
#include "script/Lua_ScriptEngine.h"
#include "tests/support/RendererFixture.h"

#include <lua.hpp>

#include <fstream>

namespace ZorvexTests {

namespace {

// ShowCall keeps the value count from select('#'), so nils among the results survive unpack: a
// chunk returning 1, nil gives "1 nil". A failing pcall gives "error: " and the message. Show
// tests for R before X, so colour tables are told from point tables.
constexpr const char* kShow = R"(
function CreatePoint() return { className = 'Point2D', X = 0, Y = 0 } end
function CreateVector() return { className = 'Vector2D', X = 0, Y = 0 } end
function CreateColor() return { className = 'Color', R = 0, G = 0, B = 0, A = 1 } end
function Show(...)
    local parts = {}
    for i = 1, select('#', ...) do
        local v = select(i, ...)
        local t = type(v)
        if t == 'table' and v.R ~= nil then
            parts[i] = string.format('(%g,%g,%g,%g)', v.R, v.G, v.B, v.A)
        elseif t == 'table' and v.X ~= nil then
            parts[i] = string.format('(%g,%g)', v.X, v.Y)
        elseif t == 'table' then
            parts[i] = 'table' .. #v
        elseif t == 'userdata' then
            parts[i] = 'object'
        elseif t == 'number' then
            parts[i] = string.format('%g', v)
        else
            parts[i] = tostring(v)
        end
    end
    return table.concat(parts, ' ')
end
local function Pack(...) return select('#', ...), { ... } end
function ShowCall(f)
    local count, results = Pack(pcall(f))
    if not results[1] then return 'error: ' .. tostring(results[2]) end
    return Show(unpack(results, 2, count))
end
)";

// The index is ignored; every level gets the same layers, camera and viewport.
Zorvex::Level* BuildLevel(std::int32_t)
{
    auto* level = QEL_NEW Zorvex::Level();
    auto* back = QEL_NEW Zorvex::Layer(0.0f);
    back->SetName("back");
    auto* front = QEL_NEW Zorvex::Layer(1.0f);
    front->SetName("front");
    level->AddLayer(back);
    level->AddLayer(front);
    auto* camera = QEL_NEW Zorvex::Camera(45.0f);
    back->AddGameObject(camera);
    auto* viewport = QEL_NEW Zorvex::Viewport(0, 0, 800, 600);
    viewport->SetName("view");
    viewport->SetCamera(camera);
    level->AddViewport(viewport);
    return level;
}

} // namespace

void ScriptBindingFixture::SetUp()
{
    if (!TestSupport::HasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    factory_ = QEL_NEW BuilderLevelFactory({"first", "second", "third"}, BuildLevel);
    game_ = QEL_NEW Zorvex::Game(factory_, settings, 0);
    // Scripts are enabled before the first Update, so that frame already runs with them.
    game_->EnableScripts();
    game_->Update();
    ASSERT_NE(game_->GetCurrentLevel(), nullptr);
    // The helpers must be loaded before any Results call, since the wrapper calls ShowCall.
    ASSERT_EQ(luaL_dostring(State(), kShow), 0);
    // The globals are set after Update because the current level exists only from then on, as
    // asserted above.
    SetGlobal("game", game_.Get());
    SetGlobal("level", &GetLevel());
    SetGlobal("back", &Back());
    SetGlobal("front", &Front());
    std::filesystem::create_directories(ScriptsFolder());
}

void ScriptBindingFixture::TearDown()
{
    // game_ is null when SetUp skipped for lack of a display.
    if (game_) {
        game_->Exit();
    }
    game_ = nullptr;
    for (const std::string& name : scripts_) {
        std::filesystem::remove(ScriptsFolder() / name);
    }
}

lua_State* ScriptBindingFixture::State() const
{
    return Lua::GetGlobalState();
}

void ScriptBindingFixture::SetGlobal(const char* name, Core::Base* object) const
{
    // The object pushes itself onto the stack, and lua_setfield pops it into the globals under
    // name.
    object->PushToScript(State());
    lua_setfield(State(), LUA_GLOBALSINDEX, name);
}

void ScriptBindingFixture::Run(const std::string& chunk) const
{
    if (luaL_dostring(State(), chunk.c_str()) != 0) {
        ADD_FAILURE() << chunk << ": " << lua_tostring(State(), -1);
    }
    // The stack is emptied whether the chunk succeeded or not, so values do not pile up across
    // calls.
    lua_settop(State(), 0);
}

std::string ScriptBindingFixture::Results(const std::string& chunk) const
{
    // The newline before end keeps a chunk that ends in a comment from commenting out the closing
    // end; "return 1 -- c" still closes its function.
    const std::string wrapped = "return ShowCall(function() " + chunk + "\nend)";
    std::string text;
    if (luaL_dostring(State(), wrapped.c_str()) != 0) {
        // Runtime errors are caught by ShowCall's pcall, so this branch covers chunks that fail to
        // compile.
        text = std::string("error: ") + lua_tostring(State(), -1);
    } else {
        text = lua_tostring(State(), -1);
    }
    lua_settop(State(), 0);
    return text;
}

void ScriptBindingFixture::ExpectResults(std::span<const ChunkCase> cases) const
{
    for (const ChunkCase& c : cases) {
        const std::string results = Results(c.chunk);
        // An expected value of exactly "error: " matches any result that begins with it.
        if (std::string(c.expected) == "error: ") {
            EXPECT_EQ(results.rfind("error: ", 0), 0u) << c.chunk << " gave " << results;
        } else {
            EXPECT_EQ(results, c.expected) << c.chunk;
        }
    }
}

void ScriptBindingFixture::WriteScript(const std::string& name, const std::string& text)
{
    std::ofstream(ScriptsFolder() / name, std::ios::binary) << text;
    scripts_.push_back(name);
}

std::filesystem::path ScriptBindingFixture::ScriptsFolder()
{
    return std::filesystem::path(PAL::GetExecutableDirectory()) / "Resources" / "Scripts";
}

} // namespace ZorvexTests
