/*
 * Implements the String helpers on top of std::basic_string: Erase and Substring share the
 * IsRangeInside bounds check, searches turn npos into kNotFound, and the concatenation operators
 * all go through one Concatenate, with a null C string read as empty.
 */
#include "core/Core_String.h"

#include <cstdio>

namespace Core {

namespace {

String Concatenate(std::string_view left, std::string_view right)
{
    String result;
    // Reserving the combined size lets both appends fit in one allocation.
    result.reserve(left.size() + right.size());
    result.append(left).append(right);
    return result;
}

std::string_view View(const String& text)
{
    return std::string_view(text.data(), text.size());
}

// True when [position, position + count) is a non-empty range inside a string of this length.
bool IsRangeInside(std::uint32_t length, std::uint32_t position, std::int32_t count)
{
    // Widening to 64 bits keeps position + count from wrapping: position 4000000000 with count
    // 500000000 sums past 2^32 and is rejected.
    return count > 0 && position < length && std::uint64_t{position} + static_cast<std::uint64_t>(count) <= length;
}

} // namespace

String String::FromInt(std::int32_t value)
{
    char text[16];
    // Sixteen bytes hold the longest value, -2147483648, which is eleven characters plus the
    // terminator.
    const int length = std::snprintf(text, sizeof(text), "%i", static_cast<int>(value));
    return String(text, static_cast<std::uint32_t>(length));
}

String& String::operator+=(char character)
{
    push_back(character);
    return *this;
}

String& String::operator+=(const char* text)
{
    if (text != nullptr) {
        append(text);
    }
    return *this;
}

String& String::operator+=(const String& text)
{
    append(text);
    return *this;
}

bool String::EndsWith(const String& suffix) const
{
    return View(*this).ends_with(View(suffix));
}

std::int32_t String::FindLastChar(char character) const
{
    const size_type found = rfind(character);
    return found == npos ? kNotFound : static_cast<std::int32_t>(found);
}

std::int32_t String::FindLast(const String& text) const
{
    // An empty string reports kNotFound even for an empty needle, which rfind would otherwise find
    // at 0.
    if (empty()) {
        return kNotFound;
    }
    // Starting at size() - 1 excludes a match at size(): in "abc" an empty needle is found at 2,
    // not 3.
    const size_type found = rfind(text, size() - 1);
    return found == npos ? kNotFound : static_cast<std::int32_t>(found);
}

void String::Erase(std::uint32_t position, std::int32_t count)
{
    if (IsRangeInside(Size(), position, count)) {
        erase(position, static_cast<size_type>(count));
    }
}

String String::Right(std::uint32_t position) const
{
    return position < Size() ? String(View(*this).substr(position)) : String();
}

String String::Substring(std::uint32_t position, std::int32_t count) const
{
    if (!IsRangeInside(Size(), position, count)) {
        return String();
    }
    return String(View(*this).substr(position, static_cast<size_type>(count)));
}

WString String::ToWide() const
{
    WString wide;
    wide.reserve(size());
    for (char character : *this) {
        // Going through unsigned char keeps bytes above 0x7F from sign-extending, so 0xE9 becomes
        // 0x00E9.
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(character)));
    }
    return wide;
}

String operator+(const String& left, const String& right)
{
    return Concatenate(View(left), View(right));
}

String operator+(const String& left, const char* right)
{
    return Concatenate(View(left), right != nullptr ? right : "");
}

String operator+(const char* left, const String& right)
{
    return Concatenate(left != nullptr ? left : "", View(right));
}

String operator+(const String& left, char right)
{
    return Concatenate(View(left), std::string_view(&right, 1));
}

String GetFileName(const String& path)
{
    const std::int32_t separator = path.FindLastChar('\\');
    // For "dir\file.txt" the separator is at 3 and Right(4) gives "file.txt"; a trailing backslash
    // yields an empty name.
    return separator == String::kNotFound ? path : path.Right(static_cast<std::uint32_t>(separator) + 1);
}

} // namespace Core
