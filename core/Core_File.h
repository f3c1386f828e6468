#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"
#include "core/Core_String.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Core {

// The engine's binary stream: raw bytes through Write and Read, plus object
// references that keep an object graph intact (each object is written once and
// then referred to by a per-stream id). Every field is little-endian with a fixed
// width whatever the host.
//
// Reading never trusts the stream: a read that cannot be satisfied sets a sticky
// error (HasError) and fills the destination with zeros, and every later read
// does the same without consuming anything. Counts and lengths are checked
// against the bytes that remain, an unknown class name fails the stream, and
// objects nest at most kMaxObjectDepth deep.
class File {
public:
    static constexpr std::int32_t kMaxObjectDepth = 1024;

    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    virtual void Write(const void* bytes, std::uint32_t count) = 0;
    // Reads exactly count bytes; fewer available sets the error and zero-fills.
    virtual void Read(void* destination, std::uint32_t count) = 0;
    // Null, or the object with its class name and id, and its Save data the first time.
    virtual void WriteObject(Object* object);
    // The object read, or null for a null reference or a failure (HasError tells
    // them apart). The stream holds a reference to every object it has made until
    // it is reset or destroyed, so that a later reference to the same id never
    // names an object that a reader has meanwhile discarded; the caller's smart
    // pointer takes a reference of its own.
    virtual Object* ReadObject();

    // True once a read or write failed; it stays set.
    virtual bool HasError() const { return error_; }
    // Bytes that may still be read; streams that cannot tell return UINT32_MAX.
    virtual std::uint32_t GetRemaining() const { return UINT32_MAX; }

    File& operator<<(bool value);
    File& operator<<(char value);
    File& operator<<(unsigned char value);
    File& operator<<(std::int32_t value);
    File& operator<<(std::uint32_t value);
    File& operator<<(float value);
    File& operator<<(double value);
    File& operator<<(const String& value);
    // A literal would otherwise be written as a bool.
    File& operator<<(const char* value) = delete;
    File& operator>>(bool& value);
    File& operator>>(char& value);
    File& operator>>(unsigned char& value);
    File& operator>>(std::int32_t& value);
    File& operator>>(std::uint32_t& value);
    File& operator>>(float& value);
    File& operator>>(double& value);
    File& operator>>(String& value);

    // int32 length, then the characters without terminator.
    void WriteString(const String& text);
    // A length of 0 leaves the string as it was; otherwise it gets the text up to the
    // first zero byte. A negative length or one past the stream's end fails the stream.
    void ReadString(String& text);

    // Fails the stream; also for a reader whose bytes contradict what it has rebuilt.
    void SetError() { error_ = true; }

    // Reads an int32 element count. A negative count, or one whose elements of at
    // least bytesPerElement bytes could not fit in the bytes that remain, fails the
    // stream and gives count 0 and false.
    bool ReadCount(std::int32_t& count, std::uint32_t bytesPerElement = 1);

    void WriteObjectPointer(Object* object) { WriteObject(object); }
    // Reads an object reference into a raw pointer, which stays valid while the
    // stream lives (longer only if someone retains the object); an object of
    // another class fails the stream and gives null. False once the stream has failed.
    template <class T>
    bool ReadObjectPointer(T*& object);

    template <class T>
    void WriteObject(const SmartPointer<T>& object)
    {
        WriteObject(static_cast<Object*>(object.Get()));
    }
    // As ReadObjectPointer; the smart pointer retains the object.
    template <class T>
    bool ReadObject(SmartPointer<T>& object);

protected:
    // Forgets every object written or read, restarts the ids and clears the error.
    void ResetStream();

private:
    bool ReadClassName(String& name);
    Object* CreateAndLoad(const String& className, std::int32_t id);

    std::unordered_map<const Object*, std::int32_t> writtenIds_;
    std::unordered_map<std::int32_t, SmartPointer<Object>> readObjects_;
    std::int32_t lastId_ = 0;
    std::int32_t loadDepth_ = 0;
    bool error_ = false;
};

template <class T>
bool File::ReadObjectPointer(T*& object)
{
    Object* read = ReadObject();
    object = dynamic_cast<T*>(read);
    if (read != nullptr && object == nullptr) {
        SetError(); // the object of the wrong class stays with the stream
    }
    return !HasError();
}

template <class T>
bool File::ReadObject(SmartPointer<T>& object)
{
    T* read = nullptr;
    const bool succeeded = ReadObjectPointer(read);
    object = read;
    return succeeded;
}

// int32 count, then one object reference per element.
template <class T, class Allocator>
void WriteVector(File& file, const std::vector<SmartPointer<T>, Allocator>& objects)
{
    file << static_cast<std::int32_t>(objects.size());
    for (const SmartPointer<T>& object : objects) {
        file.WriteObject(object);
    }
}

// Resizes the vector to the count read, then reads every element. A negative
// count, or one larger than the bytes that remain, fails the stream and leaves
// the vector empty.
template <class T, class Allocator>
bool ReadVector(File& file, std::vector<SmartPointer<T>, Allocator>& objects)
{
    std::int32_t count = 0;
    if (!file.ReadCount(count)) {
        objects.clear();
        return false;
    }
    objects.resize(static_cast<std::size_t>(count));
    for (SmartPointer<T>& object : objects) {
        file.ReadObject(object);
    }
    return !file.HasError();
}

} // namespace Core
