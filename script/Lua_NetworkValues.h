#pragma once

#include "core/Core_String.h"

#include <cstdint>
#include <vector>

struct lua_State;

namespace Core {
class File;
}

// Script values inside network records: the typed-value block a game object's script
// adds to the record its object writes, and takes back, in the same order, from the
// record its object reads.
//
// Block: an int32 count (1 or more), then per value a tag string (int32 length and
// the characters) and its payload, little-endian:
//   "nil"    nothing                    "tbool"  1 byte, non-zero is true
//   "tnum"   8-byte double              "string" a string
//   "ttable" the table's "className" string; then X, Y as doubles for "Point2D"
//            and "Vector2D", R, G, B, A for "Color", nothing for any other class
//   "tfun", "tuser", "tldata"           nothing (a function, a full userdata, a
//            light userdata: they cannot travel and come back as no value)
// A coroutine is written as "nil": it cannot travel either, and a value without a
// tag would make the reader slip.
namespace Lua {

// The most values one block carries; a block that claims more is refused.
constexpr std::int32_t kMaxNetworkValues = 256;

// One value a block gives back.
struct NetworkValue {
    enum class Kind { Nil, Boolean, Number, String, Point, Vector, Color };
    Kind kind = Kind::Nil;
    double numbers[4] = {};
    Core::String text;
};

// Appends the block of the values at stack positions first to last (nothing when
// first > last). More than kMaxNetworkValues values, a table without a string
// "className", or a point, vector or colour table with a field that is not a number
// raise the script's argument error; the values of the call written before the
// failing one stay in the file.
void WriteNetworkValues(lua_State* state, Core::File& file, int first, int last);

// Reads one block into values (emptied first). A count of 0 or less gives no value.
// A count past kMaxNetworkValues or past what the remaining bytes can hold (4 per
// value), and a stream that ends inside the block, fail the stream and give no value
// at all: nothing past the record is read. False when the stream failed.
bool ReadNetworkValues(Core::File& file, std::vector<NetworkValue>& values);

// Pushes the values, points, vectors and colours through the script's constructors
// ("CreatePoint", "CreateVector", "CreateColor"). The stack is grown first; when it
// cannot grow, nothing is pushed. Returns the number pushed.
int PushNetworkValues(lua_State* state, const std::vector<NetworkValue>& values);

} // namespace Lua
