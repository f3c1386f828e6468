/*
 * Tests the Lua network-value codec by writing script arguments into an in-memory file and reading
 * blocks back into a script. SetUp registers two C closures, each with one light-userdata upvalue.
 * WriteBlock's upvalue points at the written MemoryFile, and ReadBlock's points at the unique_ptr
 * holding the record being read. Because of this, StartReading can swap records between runs
 * without registering anything again. Expected bytes are built with little-endian helpers: a
 * 32-bit count, then for each value a length-prefixed tag string and its payload.
 */
#include "core/Core_MemoryFile.h"
#include "script/Lua_NetworkValues.h"
#include "tests/support/ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// The script functions WriteBlock(...), which writes its arguments as one block into
// the test's record, and ReadBlock(), which reads the next block of the record being
// read and returns its values.
class NetworkValuesTests : public ::testing::Test {
protected:
    void SetUp() override
    {
        ScriptTest::DefineValueConstructors(state.get());
        lua_pushlightuserdata(state.get(), &written);
        lua_pushcclosure(state.get(), WriteBlock, 1);
        lua_setglobal(state.get(), "WriteBlock");
        lua_pushlightuserdata(state.get(), &reading);
        lua_pushcclosure(state.get(), ReadBlock, 1);
        lua_setglobal(state.get(), "ReadBlock");
    }

    // Runs the chunk; "" when it succeeds, else its error message.
    std::string Run(const std::string& chunk)
    {
        // The stack is emptied after each chunk, so a leftover error message or result never
        // shifts the indexes seen by the next Run.
        const bool failed = luaL_dostring(state.get(), chunk.c_str()) != 0;
        const std::string error = failed ? lua_tostring(state.get(), -1) : "";
        lua_settop(state.get(), 0);
        return error;
    }

    // Reads the bytes as the record that ReadBlock reads.
    void StartReading(const std::vector<std::uint8_t>& bytes)
    {
        // Only the pointee of reading changes, which is why ReadBlock's upvalue, the address of
        // reading, keeps finding the current record.
        reading = std::make_unique<Core::MemoryFile>(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    std::vector<std::uint8_t> WrittenBytes() const
    {
        return std::vector<std::uint8_t>(written.GetData(), written.GetData() + written.GetSize());
    }

    static int WriteBlock(lua_State* state)
    {
        auto* file = static_cast<Core::MemoryFile*>(lua_touserdata(state, lua_upvalueindex(1)));
        // Arguments 1 to top go out as one block; with no arguments top is 0, and a later test
        // shows nothing is written then.
        Lua::WriteNetworkValues(state, *file, 1, lua_gettop(state));
        return 0;
    }

    static int ReadBlock(lua_State* state)
    {
        // The upvalue is the unique_ptr's address, hence the double dereference; StartReading must
        // run first, or **file dereferences a null pointer.
        auto* file = static_cast<std::unique_ptr<Core::MemoryFile>*>(lua_touserdata(state, lua_upvalueindex(1)));
        std::vector<Lua::NetworkValue> values;
        Lua::ReadNetworkValues(**file, values);
        // The returned count of pushed values is what select('#', ReadBlock()) sees, so a damaged
        // block reads as 0 values.
        return Lua::PushNetworkValues(state, values);
    }

    std::unique_ptr<lua_State, decltype(&lua_close)> state{ScriptTest::NewState(), lua_close};
    Core::MemoryFile written;
    std::unique_ptr<Core::MemoryFile> reading;
};

void AppendInt32(std::vector<std::uint8_t>& bytes, std::int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        // Least significant byte first: 4 becomes 04 00 00 00, and -1 becomes FF FF FF FF through
        // the unsigned cast.
        bytes.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
    }
}

void AppendString(std::vector<std::uint8_t>& bytes, const std::string& text)
{
    // A string is its byte count as an int32 followed by its bytes with no terminator, so "nil"
    // takes 4 + 3 = 7 bytes.
    AppendInt32(bytes, static_cast<std::int32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void AppendDouble(std::vector<std::uint8_t>& bytes, double value)
{
    std::uint8_t raw[8];
    // The double's eight bytes are copied in host byte order.
    std::memcpy(raw, &value, 8);
    bytes.insert(bytes.end(), raw, raw + 8);
}

TEST_F(NetworkValuesTests, FourPlainValuesMakeTheDocumentedBlockAndComeBack)
{
    ASSERT_EQ(Run("WriteBlock(true, 2.5, 'abc', nil)"), "");
    std::vector<std::uint8_t> expected;
    AppendInt32(expected, 4);
    AppendString(expected, "tbool");
    expected.push_back(1);
    AppendString(expected, "tnum");
    AppendDouble(expected, 2.5);
    AppendString(expected, "string");
    AppendString(expected, "abc");
    AppendString(expected, "nil");
    // The size works out as 4 for the count, plus 4+5+1 for tbool, plus 4+4+8 for tnum, plus 4+6
    // and 4+3 for the string, plus 4+3 for nil: 4 + 10 + 16 + 17 + 7 = 54.
    ASSERT_EQ(expected.size(), 54u);
    EXPECT_EQ(WrittenBytes(), expected);

    StartReading(WrittenBytes());
    // select('#') also counts the trailing nil, which the four-variable form below cannot tell
    // apart from a missing value.
    EXPECT_EQ(Run("local n = select('#', ReadBlock()) assert(n == 4, n) "), "") << "four values";
    // The record is read again from the start because the previous Run consumed it.
    StartReading(WrittenBytes());
    EXPECT_EQ(Run("local a, b, c, d = ReadBlock() assert(a == true and b == 2.5 and c == 'abc' and d == nil)"), "");
    EXPECT_EQ(reading->GetRemaining(), 0u);
    EXPECT_FALSE(reading->HasError());
}

TEST_F(NetworkValuesTests, PointsVectorsAndColoursComeBackThroughTheirConstructors)
{
    ASSERT_EQ(Run("WriteBlock({ className = 'Vector2D', X = 3, Y = 4 })"), "");
    EXPECT_EQ(written.GetSize(), 42u);
    ASSERT_EQ(Run("WriteBlock({ className = 'Color', R = 1, G = 0.5, B = 0.25, A = 1 }, "
                  "{ className = 'Point2D', X = -1, Y = 2 })"),
              "");
    // Both blocks are in one file, so the two ReadBlock calls below read them in the order
    // written.
    StartReading(WrittenBytes());
    EXPECT_EQ(Run("local v = ReadBlock() assert(v.className == 'Vector2D' and v.X == 3 and v.Y == 4)"), "");
    EXPECT_EQ(Run("local c, p = ReadBlock() assert(c.className == 'Color' and c.R == 1 and c.G == 0.5 and c.B == 0.25 "
                  "and c.A == 1) assert(p.className == 'Point2D' and p.X == -1 and p.Y == 2)"),
              "");
}

TEST_F(NetworkValuesTests, ValuesThatCannotTravelComeBackAsNone)
{
    // Another class name travels as its name alone; a function, a userdata and a
    // coroutine cannot travel (the coroutine is written as nil).
    ASSERT_EQ(Run("WriteBlock(1, print, 2) WriteBlock({ className = 'Matrix', X = 1 }, 'after') "
                  "WriteBlock(coroutine.create(function() end), io.stdout, 3)"),
              "");
    StartReading(WrittenBytes());
    // a and b are 1 and 2, so the function took no place between them.
    EXPECT_EQ(Run("local a, b, c = ReadBlock() assert(a == 1 and b == 2 and c == nil)"), "");
    // The Matrix table yields no value ahead of 'after'.
    EXPECT_EQ(Run("local a, b = ReadBlock() assert(a == 'after' and b == nil)"), "");
    // The third block holds two values, with the coroutine written as nil and the userdata giving
    // none.
    EXPECT_EQ(Run("assert(select('#', ReadBlock()) == 2) "), "");
    EXPECT_EQ(reading->GetRemaining(), 0u);
}

TEST_F(NetworkValuesTests, NothingIsWrittenWithoutValuesAndBadTablesRaiseErrors)
{
    ASSERT_EQ(Run("WriteBlock()"), "");
    EXPECT_EQ(written.GetSize(), 0u);
    // The error comes partway through the block, after the 1 has already been written.
    EXPECT_NE(Run("WriteBlock(1, { X = 1 })"), "") << "a table without a className";
    const std::uint32_t afterFirstValue = written.GetSize();
    // The count plus the 1 (an 8-byte tnum tag and an 8-byte double) make 4 + 8 + 8, and a further
    // 10 bytes are pinned here as written before the error.
    EXPECT_EQ(afterFirstValue, 4u + 8u + 8u + 10u) << "the values before the bad one stay written";
    EXPECT_NE(Run("WriteBlock({ className = 'Point2D', X = 1, Y = 'y' })"), "");
    // 257 arguments exceed the cap and fail, while 256 below succeed.
    EXPECT_NE(Run("WriteBlock(unpack((function() local t = {} for i = 1, 257 do t[i] = i end return t end)()))"),
              "");
    EXPECT_EQ(Run("WriteBlock(unpack((function() local t = {} for i = 1, 256 do t[i] = i end return t end)()))"),
              "");
}

TEST_F(NetworkValuesTests, DamagedBlocksGiveNoValueAndReadNothingPastTheRecord)
{
    ASSERT_EQ(Run("WriteBlock(true, 2.5, 'abc', nil, { className = 'Color', R = 1, G = 1, B = 1, A = 1 })"), "");
    const std::vector<std::uint8_t> block = WrittenBytes();
    // Every proper prefix of a valid block, from empty to one byte short, must read as no values
    // and set the error flag.
    for (std::size_t size = 0; size < block.size(); ++size) {
        StartReading(std::vector<std::uint8_t>(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(size)));
        EXPECT_EQ(Run("assert(select('#', ReadBlock()) == 0)"), "") << "cut at " << size;
        EXPECT_TRUE(reading->HasError()) << "cut at " << size;
    }

    struct Case {
        const char* what;
        std::int32_t count;
        std::size_t tags;
    };
    // Each count is refused right after its 4 bytes, whether it claims far more values than
    // follow, is negative, or is 257 with all 257 tags present.
    const Case cases[] = {
        {"the largest count", 2147483647, 4},
        {"a negative count", -1, 4},
        {"past the cap", 257, 257},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes;
        AppendInt32(bytes, c.count);
        for (std::size_t i = 0; i < c.tags; ++i) {
            AppendString(bytes, "nil");
        }
        StartReading(bytes);
        EXPECT_EQ(Run("assert(select('#', ReadBlock()) == 0)"), "") << c.what;
        EXPECT_TRUE(reading->HasError()) << c.what;
        EXPECT_EQ(reading->GetReadPosition(), 4u) << c.what << ": nothing past the count";
    }

    std::vector<std::uint8_t> empty;
    // A zero count alone is a well-formed empty block.
    AppendInt32(empty, 0);
    StartReading(empty);
    EXPECT_EQ(Run("assert(select('#', ReadBlock()) == 0)"), "");
    EXPECT_FALSE(reading->HasError()) << "a count of 0 is no damage";
}

TEST_F(NetworkValuesTests, AFullBlockGrowsTheStack)
{
    ASSERT_EQ(Run("WriteBlock(unpack((function() local t = {} for i = 1, 256 do t[i] = i end return t end)()))"),
              "");
    StartReading(WrittenBytes());
    // 256 results are more than the free stack slots a C function is guaranteed (LUA_MINSTACK), so
    // pushing them needs the stack grown.
    EXPECT_EQ(Run("local values = { ReadBlock() } assert(#values == 256 and values[256] == 256)"), "");
}

} // namespace
