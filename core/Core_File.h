#pragma once

#include "core/Core_Object.h"
#include "core/Core_SmartPointer.h"

#include <cstdint>
#include <vector>

namespace Core {

// The engine's binary stream: raw bytes through Write and Read, plus object
// references that keep an object graph intact. Every field is little-endian with a
// fixed width whatever the host. A failed read sets a sticky error (HasError) and
// fills the destination with zeros, so a short or hostile stream never reads
// out of bounds.
class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    virtual ~File() = default;

    virtual void Write(const void* bytes, std::uint32_t count) = 0;
    // Reads exactly count bytes; fewer available sets the error and zero-fills.
    virtual void Read(void* destination, std::uint32_t count) = 0;
    virtual void WriteObject(Object* object);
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
    File& operator>>(bool& value);
    File& operator>>(char& value);
    File& operator>>(unsigned char& value);
    File& operator>>(std::int32_t& value);
    File& operator>>(std::uint32_t& value);
    File& operator>>(float& value);
    File& operator>>(double& value);

    template <class T>
    void WriteObject(const SmartPointer<T>& object) { WriteObject(static_cast<Object*>(object.Get())); }

protected:
    void SetError() { error_ = true; }

private:
    struct ObjectEntry {
        std::int32_t id;
        Object* object;
    };
    std::vector<ObjectEntry> objects_;
    std::int32_t lastId_ = 0;
    bool error_ = false;
};

} // namespace Core
