#include "script/Lua_Chunk.h"

#include <lua.hpp>

#include <cstring>

namespace Lua {

namespace {

// The 12-byte header lua_dump writes on this platform: signature, version 5.1,
// official format, little-endian, sizes of int (4), size_t (8), instruction (4)
// and number (8), floating-point numbers.
constexpr char kExpectedHeader[] = {'\x1b', 'L', 'u', 'a', '\x51', 0, 1, 4, 8, 4, 8, 0};
constexpr std::size_t kHeaderSize = sizeof(kExpectedHeader);

// Constant tags of the chunk format.
constexpr std::uint8_t kConstantNil = 0;
constexpr std::uint8_t kConstantBoolean = 1;
constexpr std::uint8_t kConstantNumber = 3;
constexpr std::uint8_t kConstantString = 4;

// Walks a chunk and copies what a stripped chunk keeps. A failed read makes every
// later step a no-op (sticky), and the result is then dropped.
class ChunkStripper {
public:
    explicit ChunkStripper(const std::vector<char>& chunk) : chunk_(chunk) {}

    std::vector<char> Strip()
    {
        if (chunk_.size() < kHeaderSize || std::memcmp(chunk_.data(), kExpectedHeader, kHeaderSize) != 0) {
            return {};
        }
        // A stripped chunk is never longer than the chunk: one allocation serves.
        output_.reserve(chunk_.size());
        Copy(kHeaderSize);
        StripFunction(0);
        if (!ok_ || position_ != chunk_.size()) {
            return {};
        }
        return output_;
    }

private:
    // Nested functions deeper than the compiler makes are taken for damage.
    static constexpr int kMaximumDepth = 250;

    void StripFunction(int depth)
    {
        if (depth > kMaximumDepth) {
            ok_ = false;
            return;
        }
        SkipString();
        WriteSize(0); // no source name
        Copy(4 + 4 + 4); // first and last line, upvalue and parameter counts, vararg flag, stack size
        CopyList(4); // the code
        const std::uint32_t constants = CopyCount();
        for (std::uint32_t i = 0; i < constants && ok_; ++i) {
            CopyConstant();
        }
        const std::uint32_t functions = CopyCount();
        for (std::uint32_t i = 0; i < functions && ok_; ++i) {
            StripFunction(depth + 1);
        }
        // Line info, local names (name, start and end), upvalue names: all dropped.
        Skip(static_cast<std::size_t>(ReadCount()) * 4);
        const std::uint32_t locals = ReadCount();
        for (std::uint32_t i = 0; i < locals && ok_; ++i) {
            SkipString();
            Skip(8);
        }
        const std::uint32_t upvalues = ReadCount();
        for (std::uint32_t i = 0; i < upvalues && ok_; ++i) {
            SkipString();
        }
        WriteCount(0);
        WriteCount(0);
        WriteCount(0);
    }

    void CopyConstant()
    {
        const std::size_t tagAt = position_;
        Copy(1);
        if (!ok_) {
            return;
        }
        switch (static_cast<std::uint8_t>(chunk_[tagAt])) {
        case kConstantNil:
            break;
        case kConstantBoolean:
            Copy(1);
            break;
        case kConstantNumber:
            Copy(8);
            break;
        case kConstantString: {
            const std::size_t sizeAt = position_;
            Copy(8);
            Copy(ok_ ? ReadSizeAt(sizeAt) : 0);
            break;
        }
        default:
            ok_ = false;
        }
    }

    // A count (int) followed by that many elements of the given size.
    void CopyList(std::size_t elementSize)
    {
        const std::uint32_t count = CopyCount();
        Copy(static_cast<std::size_t>(count) * elementSize);
    }

    std::uint32_t CopyCount()
    {
        const std::uint32_t count = ReadCount();
        WriteCount(count);
        return count;
    }

    std::uint32_t ReadCount()
    {
        if (!Has(4)) {
            return 0;
        }
        std::uint32_t count = 0;
        std::memcpy(&count, chunk_.data() + position_, 4);
        position_ += 4;
        // Every element takes at least one byte.
        if (count > chunk_.size() - position_) {
            ok_ = false;
            return 0;
        }
        return count;
    }

    std::size_t ReadSizeAt(std::size_t at) const
    {
        std::uint64_t size = 0;
        std::memcpy(&size, chunk_.data() + at, 8);
        return static_cast<std::size_t>(size);
    }

    void SkipString()
    {
        if (!Has(8)) {
            return;
        }
        const std::size_t size = ReadSizeAt(position_);
        position_ += 8;
        Skip(size);
    }

    bool Has(std::size_t size)
    {
        ok_ = ok_ && size <= chunk_.size() - position_;
        return ok_;
    }

    void Skip(std::size_t size)
    {
        if (Has(size)) {
            position_ += size;
        }
    }

    void Copy(std::size_t size)
    {
        if (Has(size)) {
            output_.insert(output_.end(), chunk_.begin() + static_cast<std::ptrdiff_t>(position_),
                           chunk_.begin() + static_cast<std::ptrdiff_t>(position_ + size));
            position_ += size;
        }
    }

    void WriteCount(std::uint32_t count)
    {
        const auto* bytes = reinterpret_cast<const char*>(&count);
        output_.insert(output_.end(), bytes, bytes + 4);
    }

    void WriteSize(std::uint64_t size)
    {
        const auto* bytes = reinterpret_cast<const char*>(&size);
        output_.insert(output_.end(), bytes, bytes + 8);
    }

    const std::vector<char>& chunk_;
    std::size_t position_ = 0;
    bool ok_ = true;
    std::vector<char> output_;
};

int AppendBytes(lua_State*, const void* bytes, std::size_t size, void* chunk)
{
    const auto* first = static_cast<const char*>(bytes);
    auto* target = static_cast<std::vector<char>*>(chunk);
    target->insert(target->end(), first, first + size);
    return 0;
}

} // namespace

std::vector<char> DumpStripped(lua_State* state)
{
    if (!lua_isfunction(state, -1) || lua_iscfunction(state, -1)) {
        return {};
    }
    std::vector<char> chunk;
    lua_dump(state, AppendBytes, &chunk);
    return StripChunk(chunk);
}

std::vector<char> StripChunk(const std::vector<char>& chunk)
{
    return ChunkStripper(chunk).Strip();
}

int LoadChunk(lua_State* state, const std::vector<char>& chunk, const char* chunkName)
{
    // Empty bytes would load as an empty text chunk.
    if (chunk.empty()) {
        lua_pushstring(state, "no compiled chunk");
        return LUA_ERRSYNTAX;
    }
    return luaL_loadbuffer(state, chunk.data(), chunk.size(), chunkName);
}

} // namespace Lua
