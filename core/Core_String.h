#pragma once

#include "core/Core_ContainerAllocator.h"
#include "core/Core_WString.h"

#include <cstdint>
#include <string>
#include <string_view> // std::hash, without the weight of <functional>

namespace Core {

using BasicString = std::basic_string<char, std::char_traits<char>, ContainerAllocator<char>>;

// The engine's 8-bit string: a standard string whose buffers come from the pool
// allocator, plus the few helpers the engine needs. Positions and lengths are
// unsigned 32-bit; "not found" is -1.
class String : public BasicString {
public:
    static constexpr std::int32_t kNotFound = -1;

    String() { reserve(8); }
    // Null gives the empty string.
    String(const char* text) : BasicString(text != nullptr ? text : "") {}
    String(const char* text, std::uint32_t count) : BasicString(text, count) {}
    String(std::string_view text) : BasicString(text) {}
    String(const std::string& text) : BasicString(text.data(), text.size()) {}
    String(const BasicString& text) : BasicString(text) {}
    String(BasicString&& text) noexcept : BasicString(std::move(text)) {}

    // Decimal text of the value, as printf's "%i" writes it.
    static String FromInt(std::int32_t value);

    std::uint32_t Size() const { return static_cast<std::uint32_t>(size()); }
    char At(std::uint32_t index) const { return (*this)[index]; }
    void Clear() { clear(); }
    std::string ToStd() const { return std::string(data(), size()); }

    String& operator+=(char character);
    String& operator+=(const char* text);
    String& operator+=(const String& text);

    // Case-sensitive; the empty suffix ends every string.
    bool EndsWith(const String& suffix) const;
    std::int32_t FindLastChar(char character) const;
    // Last occurrence that starts at or before the last character.
    std::int32_t FindLast(const String& text) const;
    // Removes count characters at the position; does nothing unless the whole
    // range lies inside the string and count > 0.
    void Erase(std::uint32_t position, std::int32_t count);
    // From the position to the end; empty when the position is past the last character.
    String Right(std::uint32_t position) const;
    // count characters from the position; empty unless the whole range lies inside the string.
    String Substring(std::uint32_t position, std::int32_t count) const;
    // One 16-bit unit per byte, each byte taken as its Latin-1 code (0x80 gives 0x0080).
    WString ToWide() const;
};

String operator+(const String& left, const String& right);
String operator+(const String& left, const char* right);
String operator+(const char* left, const String& right);
String operator+(const String& left, char right);

// The part of a backslash path after its last backslash, or the whole path.
String GetFileName(const String& path);

} // namespace Core

template <>
struct std::hash<Core::String> {
    std::size_t operator()(const Core::String& text) const noexcept
    {
        return std::hash<std::string_view>()(std::string_view(text.data(), text.size()));
    }
};
