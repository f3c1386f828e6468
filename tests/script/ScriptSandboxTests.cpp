/*
 * Checks what scripts can reach. These are the standard libraries, load and loadstring refusing
 * precompiled chunks, Script.Run taking only bare names from Resources/Scripts, and Script.Compile
 * writing stripped bytecode inside the executable's folder. GameFolderFiles records paths under
 * that folder and removes them when it is destroyed, so files are cleaned up even when an
 * assertion returns early. ExpectBadArgument looks for the argument number and function, the
 * quoted path and the reason in a refusal. Compile's output is compared byte for byte with luac5.1
 * when that compiler is installed.
 */
#include "tests/script/ScriptFixture.h"

#include "pal/PAL_Path.h"
#include "script/Lua_Chunk.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ScriptTests {
namespace {

using ScriptSandboxTests = ScriptFixture;

namespace fs = std::filesystem;

fs::path GameFolder()
{
    // The executable's directory is the base against which Run and Compile paths are checked here.
    return fs::path(PAL::GetExecutableDirectory());
}

std::vector<char> ReadBytes(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    // Reads the whole file; a file that cannot be opened gives an empty vector.
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Files written into the game's folder by a test, removed afterwards.
class GameFolderFiles {
public:
    ~GameFolderFiles()
    {
        for (const fs::path& path : paths_) {
            // remove_all also takes directories with their contents; a symlink is removed itself,
            // without following it.
            fs::remove_all(path);
        }
    }
    fs::path Write(const std::string& relative, const std::string& text)
    {
        const fs::path path = Add(relative);
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    fs::path Add(const std::string& relative)
    {
        // Only records the path for removal; callers create the file, folder or link themselves.
        paths_.push_back(GameFolder() / relative);
        return paths_.back();
    }

private:
    std::vector<fs::path> paths_;
};

// The error names the argument, the path in quotes and the reason.
void ExpectBadArgument(const std::string& error, const std::string& argument, const std::string& path,
                       const std::string& reason, const std::string& call)
{
    // For example, "bad argument #1 to 'Run' (" must appear, and then the path in quotes followed
    // by ": ".
    EXPECT_NE(error.find("bad argument " + argument + " ("), std::string::npos) << call << ": " << error;
    EXPECT_NE(error.find("\"" + path + "\": "), std::string::npos) << call << ": " << error;
    EXPECT_NE(error.find(reason), std::string::npos) << call << ": " << error;
}

TEST_F(ScriptSandboxTests, ScriptsSeeAllEightStandardLibraries)
{
    LuaScript* script = StartScript("");
    const char* const present[] = {"io.open",  "os.execute", "os.remove", "os.exit",         "os.getenv",
                                   "require",  "module",     "dofile",    "loadfile",        "debug.traceback",
                                   "os.clock", "table.concat", "string.format", "math.floor", "coroutine.wrap"};
    for (const char* name : present) {
        // Each name is evaluated with type() in the script's own state and must be a function.
        EXPECT_EQ(ScriptTest::CallAndFormat(script->GetLuaState(), std::string("return type(") + name + ")", "",
                                            [script](int index) { return std::string(lua_tostring(script->GetLuaState(), index)); }),
                  "function")
            << name;
    }
    // Each library table in the global state must also be the one held in package.loaded.
    EXPECT_EQ(RunInGlobalState(R"(
        for _, name in ipairs({ "_G", "package", "table", "io", "os", "string", "math", "debug" }) do
            assert(package.loaded[name] == _G[name], name)
        end
    )"),
              "");
}

TEST_F(ScriptSandboxTests, LoadAndLoadstringTakeSourceTextOnly)
{
    // string.dump gives a precompiled chunk, which loadstring and load through a reader must
    // refuse, while source text still loads and a syntax error gives nil.
    EXPECT_EQ(RunInGlobalState(R"(
        local f, message = loadstring(string.dump(function() return 1 end))
        assert(f == nil and message)
        assert(loadstring("return 1")() == 1)
        local parts = { string.dump(function() return 1 end) }
        assert(load(function() return table.remove(parts) end) == nil)
        local source = { "return ", "2" }
        assert(load(function() return table.remove(source, 1) end)() == 2)
        assert(loadstring("x = = 1") == nil)
    )"),
              "");
}

TEST_F(ScriptSandboxTests, RunTakesABareNameFromTheScriptsFolder)
{
    GameFolderFiles files;
    // shared.lua adds 1 to shared, so one run leaves it at 1.
    files.Write("Resources/Scripts/shared.lua", "shared = (shared or 0) + 1");
    files.Write("outside.lua", "outside = 1");
    // A missing file and a call with no argument both raise no error here.
    EXPECT_EQ(RunInGlobalState(R"(
        Script.Run("shared.lua")
        Script.Run("missing.lua")
        Script.Run()
    )"),
              "");
    LuaScript* first = StartScript("");
    LuaScript* second = StartScript("shared = 10");
    EXPECT_EQ(GlobalNumber(*first, "shared"), 1.0) << "a global defined by Run is seen by every script";
    EXPECT_EQ(GlobalNumber(*second, "shared"), 10.0) << "unless the script defines its own";
    // Run leaves nothing on the global stack.
    EXPECT_EQ(lua_gettop(Lua::GetGlobalState()), 0);
}

TEST_F(ScriptSandboxTests, RunRefusesANameWithAFolderAsABadArgument)
{
    GameFolderFiles files;
    files.Write("outside.lua", "outside = 1");
    // Parent steps with either separator, an absolute path and an empty name are all refused.
    const char* const refused[] = {"../../outside.lua", R"(..\..\outside.lua)", "/etc/passwd", ""};
    for (const char* name : refused) {
        const std::string call = std::string("Script.Run([[") + name + "]])";
        ExpectBadArgument(RunInGlobalState(call), "#1 to 'Run'", name, "not a bare file name", call);
    }
    LuaScript* script = StartScript("");
    // outside.lua never ran, so no script sees outside.
    EXPECT_EQ(GlobalNumber(*script, "outside"), -1.0);
    EXPECT_EQ(lua_gettop(Lua::GetGlobalState()), 0);
}

TEST_F(ScriptSandboxTests, CompileWritesWhatTheStandaloneCompilerWritesStripped)
{
    GameFolderFiles files;
    const fs::path source = files.Write("compiled.lua", R"(
        local shared = { 1, 2.5, "three", true }
        local function Inner(a, b, ...)
            local sum, extra = a + b, select('#', ...)
            return function() return sum + #shared + extra end
        end
        flag = false
        return Inner(1, 2, nil, "x")()
    )");
    const fs::path ours = files.Add("compiled.luac");
    const fs::path theirs = files.Add("reference.luac");
    // The one-argument form must also succeed.
    EXPECT_EQ(RunInGlobalState(R"(Script.Compile("compiled.lua", "compiled.luac") Script.Compile("compiled.lua"))"), "");
    // Compile runs first, so its calls are still checked where luac5.1 is absent and the
    // comparison is skipped.
    if (std::system("luac5.1 -v > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "luac5.1 is not installed (Debian package lua5.1)";
    }
    // -s strips debug information, so the output matches Compile's stripped chunk.
    const std::string command = "luac5.1 -s -o '" + theirs.string() + "' '" + source.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::vector<char> written = ReadBytes(ours);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written, ReadBytes(theirs));
    EXPECT_EQ(Lua::StripChunk(written), written) << "stripping a stripped chunk changes nothing";
}

TEST_F(ScriptSandboxTests, CompileRefusesPathsThatLeaveTheGameFolderAsBadArguments)
{
    GameFolderFiles files;
    files.Write("source.lua", "x = 1");
    // The links sit inside the game folder but point at /tmp and /etc, so paths that look relative
    // still resolve outside it.
    fs::create_directory_symlink("/tmp", files.Add("link_out"));
    fs::create_directory_symlink("/etc", files.Add("link_etc"));
    struct Refusal {
        const char* source;
        const char* destination;
        int argument;
        const char* reason;
    };
    // Argument 1 is the source and 2 the destination; argument picks which path the message must
    // quote.
    const Refusal refusals[] = {
        {"source.lua", "/tmp/quivala_compiled.luac", 2, "absolute"},
        {"source.lua", "../quivala_compiled.luac", 2, "'..'"},
        {"source.lua", "a/../quivala_compiled.luac", 2, "'..'"},
        {"source.lua", "link_out/quivala_compiled.luac", 2, "leads out of the game's folder"},
        {"source.lua", "missing_folder/quivala_compiled.luac", 2, "no such folder"},
        {"/etc/hostname", "quivala_compiled.luac", 1, "absolute"},
        {"./source.lua", "quivala_compiled.luac", 1, "'.'"},
        {"missing.lua", "quivala_compiled.luac", 1, "no such file"},
        {"link_etc/passwd", "quivala_compiled.luac", 1, "leads out of the game's folder"},
        {"source.lua", "", 2, "empty"},
    };
    for (const Refusal& refusal : refusals) {
        const std::string call =
            std::string("Script.Compile([[") + refusal.source + "]], [[" + refusal.destination + "]])";
        ExpectBadArgument(RunInGlobalState(call), "#" + std::to_string(refusal.argument) + " to 'Compile'",
                          refusal.argument == 1 ? refusal.source : refusal.destination, refusal.reason, call);
        // After each refusal, no output may appear in /tmp, in the game folder or in its parent.
        EXPECT_FALSE(fs::exists("/tmp/quivala_compiled.luac")) << call;
        EXPECT_FALSE(fs::exists(GameFolder() / "quivala_compiled.luac")) << call;
        EXPECT_FALSE(fs::exists(GameFolder().parent_path() / "quivala_compiled.luac")) << call;
    }
    // Recorded before the folder is made, so the folder is removed even if the checks below fail.
    files.Add("sub");
    fs::create_directory(GameFolder() / "sub");
    // The backslash is taken as a folder separator, so the file lands in sub.
    EXPECT_EQ(RunInGlobalState(R"(Script.Compile("source.lua", "sub\\out.luac"))"), "");
    EXPECT_TRUE(fs::exists(GameFolder() / "sub" / "out.luac"));
}

TEST(ScriptChunkTests, DamagedChunksStripToNothing)
{
    lua_State* state = luaL_newstate();
    ASSERT_EQ(luaL_loadstring(state, "local a = 'text' return function(b) return a .. b end"), 0);
    // Starts from a valid stripped dump of a chunk with a nested function and a string constant.
    const std::vector<char> stripped = Lua::DumpStripped(state);
    lua_close(state);
    ASSERT_FALSE(stripped.empty());
    // Every proper prefix must strip to an empty result rather than a partial chunk.
    for (std::size_t size = 0; size < stripped.size(); ++size) {
        EXPECT_TRUE(Lua::StripChunk(std::vector<char>(stripped.begin(), stripped.begin() + static_cast<long>(size))).empty())
            << size;
    }
    std::vector<char> longer = stripped;
    // One extra trailing byte also makes the chunk count as damaged.
    longer.push_back(0);
    EXPECT_TRUE(Lua::StripChunk(longer).empty());
}

} // namespace
} // namespace ScriptTests
