/*
 * Implements the stream's fixed-width encoding and its object graph. Every numeric operator goes
 * through one little-endian byte loop, so a float is written as the bits of a uint32 and a double
 * as those of a uint64. WriteObject numbers each object the first time it meets it and afterwards
 * writes only the number. ReadObject maps numbers back to the objects it has made, creating new
 * ones through the class registry, and ResetStream clears both maps along with the error.
 */
#include "core/Core_File.h"

#include "core/Core_ByteOrder.h"
#include "core/Core_ClassRegistry.h"

#include <bit>
#include <cstring>

namespace Core {

namespace {

// Strings are read in pieces so that a stream that cannot tell its remaining
// size still allocates no more than it really delivers.
constexpr std::uint32_t kStringReadPiece = 4096;

template <class Unsigned>
void WriteLittleEndian(File& file, Unsigned value)
{
    unsigned char bytes[sizeof(Unsigned)];
    for (std::size_t index = 0; index < sizeof(Unsigned); ++index) {
        // The byte at index i holds bits 8i to 8i+7, so 0x11223344 is written as 44 33 22 11.
        bytes[index] = static_cast<unsigned char>(value >> (8 * index));
    }
    file.Write(bytes, sizeof(bytes));
}

template <class Unsigned>
Unsigned ReadFromFile(File& file)
{
    std::uint8_t bytes[sizeof(Unsigned)];
    file.Read(bytes, sizeof(bytes));
    // After a failed read the bytes are zeros, so the value read is 0.
    return ReadLittleEndian<Unsigned>(bytes);
}

template <class Byte>
File& WriteByte(File& file, Byte value)
{
    file.Write(&value, 1);
    return file;
}

template <class Byte>
File& ReadByte(File& file, Byte& value)
{
    file.Read(&value, 1);
    return file;
}

} // namespace

File& File::operator<<(bool value) { return WriteByte(*this, static_cast<unsigned char>(value ? 1 : 0)); }
File& File::operator<<(char value) { return WriteByte(*this, value); }
File& File::operator<<(unsigned char value) { return WriteByte(*this, value); }

File& File::operator<<(std::int32_t value)
{
    WriteLittleEndian(*this, static_cast<std::uint32_t>(value));
    return *this;
}

File& File::operator<<(std::uint32_t value)
{
    WriteLittleEndian(*this, value);
    return *this;
}

File& File::operator<<(float value)
{
    WriteLittleEndian(*this, std::bit_cast<std::uint32_t>(value));
    return *this;
}

File& File::operator<<(double value)
{
    WriteLittleEndian(*this, std::bit_cast<std::uint64_t>(value));
    return *this;
}

File& File::operator<<(const String& value)
{
    WriteString(value);
    return *this;
}

File& File::operator>>(bool& value)
{
    unsigned char byte = 0;
    ReadByte(*this, byte);
    // Any nonzero byte reads as true, though only 0 and 1 are ever written.
    value = byte != 0;
    return *this;
}

File& File::operator>>(char& value) { return ReadByte(*this, value); }
File& File::operator>>(unsigned char& value) { return ReadByte(*this, value); }

File& File::operator>>(std::int32_t& value)
{
    value = static_cast<std::int32_t>(ReadFromFile<std::uint32_t>(*this));
    return *this;
}

File& File::operator>>(std::uint32_t& value)
{
    value = ReadFromFile<std::uint32_t>(*this);
    return *this;
}

File& File::operator>>(float& value)
{
    value = std::bit_cast<float>(ReadFromFile<std::uint32_t>(*this));
    return *this;
}

File& File::operator>>(double& value)
{
    value = std::bit_cast<double>(ReadFromFile<std::uint64_t>(*this));
    return *this;
}

File& File::operator>>(String& value)
{
    ReadString(value);
    return *this;
}

void File::WriteString(const String& text)
{
    *this << static_cast<std::int32_t>(text.size());
    if (!text.empty()) {
        Write(text.data(), text.Size());
    }
}

void File::ReadString(String& text)
{
    std::int32_t length = 0;
    if (!ReadCount(length) || length == 0) {
        return;
    }
    String read;
    // A length of 10000 is read in pieces of 4096, 4096 and 1808 bytes. The loop stops at the
    // first failed piece, so a stream with no known size stops allocating as soon as it runs dry.
    for (std::uint32_t left = static_cast<std::uint32_t>(length); left > 0 && !HasError();) {
        const std::uint32_t piece = left < kStringReadPiece ? left : kStringReadPiece;
        const std::size_t start = read.size();
        read.resize(start + piece);
        Read(read.data() + start, piece);
        left -= piece;
    }
    if (!HasError()) {
        // Only a complete read replaces the caller's string.
        text = String(read.c_str());
    }
}

bool File::ReadCount(std::int32_t& count, std::uint32_t bytesPerElement)
{
    *this >> count;
    const bool fits = !HasError() && count >= 0 &&
                      std::uint64_t{static_cast<std::uint32_t>(count)} * bytesPerElement <= GetRemaining();
    if (!fits) {
        count = 0;
        SetError();
    }
    return fits;
}

void File::WriteObject(Object* object)
{
    if (object == nullptr) {
        *this << static_cast<unsigned char>(0);
        return;
    }
    *this << static_cast<unsigned char>(1);
    const String className(object->GetClassName());
    const auto known = writtenIds_.find(object);
    if (known != writtenIds_.end()) {
        *this << className << known->second;
        return;
    }
    // Ids start at 1 in each stream. Writing A, B, A gives ids 1 and 2, then 1 again without A's
    // Save data.
    const std::int32_t id = ++lastId_;
    writtenIds_.emplace(object, id);
    *this << className << id;
    object->Save(*this);
}

Object* File::ReadObject()
{
    unsigned char presence = 0;
    *this >> presence;
    if (presence == 0 || HasError()) {
        return nullptr;
    }
    String className;
    std::int32_t id = 0;
    // A presence byte other than 0 or 1, or an empty class name, fails the stream.
    if (presence != 1 || !ReadClassName(className)) {
        SetError();
        return nullptr;
    }
    *this >> id;
    if (HasError()) {
        return nullptr;
    }
    const auto known = readObjects_.find(id);
    return known != readObjects_.end() ? known->second.Get() : CreateAndLoad(className, id);
}

bool File::ReadClassName(String& name)
{
    ReadString(name);
    return !HasError() && !name.empty();
}

Object* File::CreateAndLoad(const String& className, std::int32_t id)
{
    // Past kMaxObjectDepth nested loads, or for an unregistered name, no object is made and the
    // stream fails.
    Object* object = loadDepth_ < kMaxObjectDepth ? CreateObject(className.c_str()) : nullptr;
    if (object == nullptr) {
        SetError();
        return nullptr;
    }
    // Held before Load runs: a reference back to this id inside its own data, or a
    // reader that drops the object, must still find it alive.
    readObjects_.emplace(id, object);
    ++loadDepth_;
    object->Load(*this);
    --loadDepth_;
    // The object is returned even if its Load failed the stream; callers find out through
    // HasError.
    return object;
}

void File::ResetStream()
{
    writtenIds_.clear();
    readObjects_.clear();
    lastId_ = 0;
    loadDepth_ = 0;
    error_ = false;
}

} // namespace Core
